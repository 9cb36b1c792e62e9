#include "search/schstreambaseop.h"

#include "search/schfinderror.h"

ClSchStreamBaseOp::ClSchStreamBaseOp(ClSchContext* context, ISchIterator* stream)
    : ClSchOperator(context), m_pStream(stream)
{
    m_pStream->AddRef();
}

ClSchStreamBaseOp::~ClSchStreamBaseOp()
{
    m_pStream->Release();
}

bool ClSchStreamBaseOp::Rewind()
{
    m_current.SetUndef();
    m_leafAt.SetUndef();
    m_bEnded = false;
    if (m_bFresh)
        return true;
    const HRESULT hr = m_pStream->Reset();
    if (FAILED(hr) && hr != E_NOTIMPL) {
        Fail();
        return false;
    }
    m_bFresh = true;
    return true;
}

void ClSchStreamBaseOp::Fail()
{
    m_pContext->m_nError = ClFindError::ERR_OBJECT_FAILED;
    End();
}

bool ClSchStreamBaseOp::StartStep(ClDocId& from, bool orEqual)
{
    // Within the field the operator stands on, the later of its
    // sub-position and the one asked holds: the stream never goes back
    // inside its field, and a caller that asks from the field's last
    // sub-position moves it past the field's other entries in one step.
    if (!m_current.IsUndef() && from.GetArtId() == m_current.GetArtId() &&
        from.GetRefineFieldId() == m_current.GetRefineFieldId() &&
        (from.GetFieldId() & 0xFFFFu) < (m_current.GetFieldId() & 0xFFFFu))
        from = m_current;
    if (!m_leafAt.IsUndef() && !from.IsUndef()) {
        const int order = m_pContext->Compare(from, m_leafAt);
        if (order < 0) {
            if (!Rewind())
                return false;
        } else if (orEqual && order == 0) {
            m_current = m_leafAt;
            m_leafAt.SetUndef();
            return false;
        }
    }
    if (from.IsUndef() && !Rewind())
        return false;
    m_bFresh = false;
    return true;
}
