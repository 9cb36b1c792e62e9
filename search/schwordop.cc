#include "search/schwordop.h"

#include "search/schfinderror.h"

ClSchWordOp::ClSchWordOp(ClSchContext* context, ISchIterator* stream, ISchWordSteps* steps)
    : ClSchOperator(context), m_pStream(stream), m_pSteps(steps)
{
    m_pStream->AddRef();
    m_pSteps->AddRef();
}

ClSchWordOp::~ClSchWordOp()
{
    m_pSteps->Release();
    m_pStream->Release();
}

bool ClSchWordOp::Rewind()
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

void ClSchWordOp::Fail()
{
    m_pContext->m_nError = ClFindError::ERR_OBJECT_FAILED;
    End();
}

int ClSchWordOp::Check(ClDocId& pos)
{
    return CheckBy(pos, [this] { return ClSchWordOp::State(); }, [this](ClDocId& at) {
        // Asked where it stands, the object would say it cannot check: the
        // stream takes every position from now on. Anything else the tree
        // works out.
        if (m_current.IsUndef() || m_pContext->Compare(at, m_current) != 0)
            return kNeedsTree;
        m_bFresh = false;
        if (at != m_current)
            m_leafAt = at;
        m_bTakesAll = true;
        return 2;
    });
}

ClDocId ClSchWordOp::NextApart(const ClDocId& from, bool orEqual)
{
    return NextBy(from, orEqual, [this](const ClDocId& at, bool equal) { Step(at, equal); });
}

void ClSchWordOp::Step(ClDocId from, bool orEqual)
{
    // Within the field the operator stands on, the later of its
    // sub-position and the one asked holds: the stream never goes back
    // inside its field.
    if (!m_current.IsUndef() && from.GetArtId() == m_current.GetArtId() &&
        from.GetRefineFieldId() == m_current.GetRefineFieldId() &&
        (from.GetFieldId() & 0xFFFFu) < (m_current.GetFieldId() & 0xFFFFu))
        from = m_current;
    if (!m_leafAt.IsUndef() && !from.IsUndef()) {
        const int order = m_pContext->Compare(from, m_leafAt);
        if (order < 0) {
            if (!Rewind())
                return;
        } else if (orEqual && order == 0) {
            m_current = m_leafAt;
            m_leafAt.SetUndef();
            return;
        }
    }
    if (from.IsUndef() && !Rewind())
        return;
    m_bFresh = false;
    StepFrom(from, orEqual);
}

void ClSchWordOp::Settle(const ClDocId& from, bool orEqual, ClDocId asked, ClDocId pos, HRESULT hr)
{
    // Without precision a stream may answer a part of the document at or
    // before the one given (a word in two parts of a page): it steps on,
    // each step strictly forward, until past it.
    const bool precise = m_pContext->GetPrecision();
    while (!orEqual && SUCCEEDED(hr) && !pos.IsUndef() && asked < pos && !(from < pos)) {
        asked = pos;
        hr = m_pSteps->Step(&pos, FALSE);
    }
    if (FAILED(hr)) {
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
    if (ClDocId::Compare(pos, from, orEqual ? FALSE : precise) < 0 || (!orEqual && !(asked < pos))) {
        Fail();
        return;
    }
    Take(pos);
}
