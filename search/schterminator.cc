#include "search/schterminator.h"

#include "search/schcontext.h"
#include "search/schfinderror.h"

bool ClSchTerminator::Terminate()
{
    m_pContext->m_bTerminate = true;
    if (!m_pContext->m_bStopped) {
        m_pContext->m_nError = ClFindError::ERR_TERMINATED;
        m_pContext->m_bTerminate = false;
        return true;
    }
    // A step has already stopped on the request. With an error recorded
    // that error stands; without one the request stays pending for the
    // next step to see (nothing waits here: every call comes from one thread).
    return false;
}
