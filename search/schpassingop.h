// ClSchPassingOp: the leaf of a text object whose find carries the
// object's check as a filter (ClFind::GetFieldFilter), where it is the
// whole query of a walk over the base. Such a walk checks the object at
// the position its step answered, and steps it on from there after a no;
// this leaf puts each answer through the filter instead and steps on past
// those that fail, the same steps from the same positions with the same
// state, so that it gives only positions the check takes, as the check
// leaves them. It is then taken as a stream whose object cannot check:
// the walk asks no check of it, and an AND of it and the base takes every
// position the two meet on.
//
// Everything else is the general leaf's (search/schstreamop.h).
#pragma once

#include "search/schstreamop.h"

class ClSchFieldFilter;

class ClSchPassingOp final : public ClSchStreamOp {
public:
    // The filter of stream's find when the stream steps as its find and the
    // find carries one; else null.
    static ClSchFieldFilter* FilterOf(ISchIterator* stream);

    // filter: FilterOf(stream), not null.
    ClSchPassingOp(ClSchContext* context, ISchIterator* stream, ClSchFieldFilter* filter);

    ClDocId Next(const ClDocId& from, bool orEqual) override;
    // Next's steps past failed checks from at, a step's answer: at becomes
    // the first answer the filter passes, the end, or the answer that
    // failed when the evaluation must stop. True when at passed at once,
    // where the leaf stands (no check position of its own kept).
    bool PassOn(ClDocId& at);

private:
    // The filter's answer at at, a step's answer, with the leaf left as
    // the object's check there leaves it: at where the check puts it, and
    // the leaf's check position there when that is not the leaf's own.
    bool Passes(ClDocId& at);

    ClSchFieldFilter* m_pFilter;  // the find's
};
