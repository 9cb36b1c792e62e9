/*
 * Takes one find object's progress calls over COM and turns them into reports to the shared
 * search. A range goes to the search under this sink's index; a change of position is stored first
 * and then passed on through Show. The state lives in the outer object, which the methods of the
 * nested interface part reach through pThis.
 */
#include "shell/find/orvfindprogresssink.h"

#include "shell/find/multifindsearch.h"

BEGIN_INTERFACE_MAP(ClOrvFindProgressSink, CCmdTarget)
INTERFACE_PART(ClOrvFindProgressSink, IID_ISrvProgressNotify, ProgressNotify)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFindProgressSink, ProgressNotify)

ClOrvFindProgressSink::ClOrvFindProgressSink(ClOrvMultiFindSearch* search, int index)
    : m_pSearch(search), m_nIndex(index)
{
}

void ClOrvFindProgressSink::Show()
{
    // The index is not passed along, so the search itself has to know which base is running.
    m_pSearch->ShowBasePos(m_nPos);
}

HRESULT ClOrvFindProgressSink::XProgressNotify::SetRange(int lower, int upper)
{
    METHOD_PROLOGUE(ClOrvFindProgressSink, ProgressNotify)
    pThis->m_nLower = lower;
    pThis->m_nUpper = upper;
    // Only the upper bound is reported: for a range of 10 to 50 the search gets 50.
    pThis->m_pSearch->SetBaseRange(pThis->m_nIndex, upper);
    return S_OK;
}

HRESULT ClOrvFindProgressSink::XProgressNotify::GetRange(int* lower, int* upper)
{
    METHOD_PROLOGUE(ClOrvFindProgressSink, ProgressNotify)
    if (lower != nullptr)
        *lower = pThis->m_nLower;
    if (upper != nullptr)
        *upper = pThis->m_nUpper;
    return S_OK;
}

int ClOrvFindProgressSink::XProgressNotify::GetPos()
{
    METHOD_PROLOGUE(ClOrvFindProgressSink, ProgressNotify)
    return pThis->m_nPos;
}

HRESULT ClOrvFindProgressSink::XProgressNotify::SetPos(int position)
{
    METHOD_PROLOGUE(ClOrvFindProgressSink, ProgressNotify)
    pThis->m_nPos = position;
    pThis->Show();
    return S_OK;
}

HRESULT ClOrvFindProgressSink::XProgressNotify::OffsetPos(int increment)
{
    METHOD_PROLOGUE(ClOrvFindProgressSink, ProgressNotify)
    pThis->m_nPos += increment;
    pThis->Show();
    return S_OK;
}

HRESULT ClOrvFindProgressSink::XProgressNotify::SetStep(int step)
{
    METHOD_PROLOGUE(ClOrvFindProgressSink, ProgressNotify)
    pThis->m_nStep = step;
    return S_OK;
}

// From position 0 with the initial step of 1, three calls report 1, 2 and 3.
HRESULT ClOrvFindProgressSink::XProgressNotify::StepIt()
{
    METHOD_PROLOGUE(ClOrvFindProgressSink, ProgressNotify)
    pThis->m_nPos += pThis->m_nStep;
    pThis->Show();
    return S_OK;
}

HRESULT ClOrvFindProgressSink::XProgressNotify::SetText(LPCSTR, int)
{
    return 0;
}

HRESULT ClOrvFindProgressSink::XProgressNotify::Close(int)
{
    return 0;
}
