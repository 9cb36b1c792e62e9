#include "search/schpassingop.h"

#include "search/find.h"
#include "search/schfieldfilter.h"

ClSchFieldFilter* ClSchPassingOp::FilterOf(ISchIterator* stream)
{
    ClFind* nested = nullptr;
    if (FAILED(stream->GetFind(&nested)) || !nested || !nested->DeliversFields())
        return nullptr;
    return nested->GetFieldFilter();
}

ClSchPassingOp::ClSchPassingOp(ClSchContext* context, ISchIterator* stream, ClSchFieldFilter* filter)
    : ClSchStreamOp(context, stream), m_pFilter(filter)
{
    m_bTakesAll = true;
}

ClDocId ClSchPassingOp::Next(const ClDocId& from, bool orEqual)
{
    ClDocId at = orEqual ? NextOfFields<true>(from) : NextOfFields<false>(from);
    (void)PassOn(at);
    return at;
}

bool ClSchPassingOp::PassOn(ClDocId& at)
{
    if (!at.IsUndef() && Passes(at))
        return at == m_current;
    // A check that met damage or a stop ends the walk that asked it; so does
    // a step that answers after one (the walk takes nothing then).
    while (!at.IsUndef() && !m_pContext->ShouldStop()) {
        const ClDocId failed = at;
        at = NextOfFields<false>(failed);
        if (at.IsUndef() || Passes(at))
            break;
    }
    return false;
}

bool ClSchPassingOp::Passes(ClDocId& at)
{
    // What the general leaf's check keeps of an answer the object gave.
    const bool passes = m_pFilter->Passes(at);
    m_pContext->MeetPosition(at);
    if (at != m_current)
        m_leafAt = at;
    return passes;
}
