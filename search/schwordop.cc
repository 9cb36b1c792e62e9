#include "search/schwordop.h"

ClSchWordOp::ClSchWordOp(ClSchContext* context, ISchIterator* stream, ISchWordSteps* steps)
    : ClSchStreamBaseOp(context, stream), m_pSteps(steps)
{
    m_pSteps->AddRef();
}

ClSchWordOp::~ClSchWordOp()
{
    m_pSteps->Release();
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
    if (StartStep(from, orEqual))
        StepFrom(from, orEqual, [this] { return m_pContext->GetPrecision(); });
}

void ClSchWordOp::Settle(const ClDocId& from, bool orEqual, ClDocId asked, ClDocId pos, HRESULT hr)
{
    if (KeepsRules(from, orEqual, asked, pos, hr, [this](ClDocId& at) { return m_pSteps->Step(&at, FALSE); }))
        Take(pos, m_pContext->GetPrecision());
}
