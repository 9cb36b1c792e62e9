#include "search/schstreamop.h"

#include "search/schfinderror.h"

ClSchStreamOp::ClSchStreamOp(ClSchContext* context, ISchIterator* stream)
    : ClSchOperator(context), m_pStream(stream)
{
    m_pStream->AddRef();
}

ClSchStreamOp::~ClSchStreamOp()
{
    m_pStream->Release();
}

bool ClSchStreamOp::Rewind()
{
    m_current.SetUndef();
    m_bEnded = false;
    if (m_bFresh)
        return true;
    if (FAILED(m_pStream->Reset())) {
        Fail();
        return false;
    }
    m_bFresh = true;
    return true;
}

void ClSchStreamOp::Fail()
{
    m_pContext->m_nError = ClFindError::ERR_OBJECT_FAILED;
    End();
}

void ClSchStreamOp::Step(ClDocId from, bool orEqual)
{
    // Within the field the operator stands on, the later of its
    // sub-position and the one asked holds: the stream never goes back
    // inside its field, and a caller that asks from the field's last
    // sub-position moves it past the field's other entries in one step.
    if (!m_current.IsUndef() && from.GetArtId() == m_current.GetArtId() &&
        from.GetRefineFieldId() == m_current.GetRefineFieldId() &&
        (from.GetFieldId() & 0xFFFFu) < (m_current.GetFieldId() & 0xFFFFu))
        from = m_current;
    if (from.IsUndef() && !Rewind())
        return;
    m_bFresh = false;
    ClDocId pos = from;
    if (FAILED(orEqual ? m_pStream->GetNextOrEqual(&pos) : m_pStream->GetNext(&pos))) {
        Fail();
        return;
    }
    if (pos.IsUndef()) {
        End();
        return;
    }
    // A stream never goes back; at or after a position it may answer the
    // document's whole-document entry. A step past a position that
    // answers the position itself would be asked again for ever.
    if (ClDocId::Compare(pos, from, orEqual ? FALSE : TRUE) < 0 || (!orEqual && !(from < pos))) {
        Fail();
        return;
    }
    m_current = pos;
}
