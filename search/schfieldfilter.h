// ClSchFieldFilter: a search object's own check as a test of the fields
// its find gives (ClFind::SetFieldFilter): Passes answers as the object's
// check answers at that position, a match or not, without the call through
// the object's interface. A walk that checks the object at the position
// its step answered (search/schpassingop.h) puts each answer through the
// test instead and steps on past those that fail, so that it takes the
// rest as a stream that cannot check, without asking.
//
// Not owned by the find: the object that sets it outlives the find's use
// of it. GUI thread only.
#pragma once

#include "common/model/docid.h"

class ClSchFieldFilter {
public:
    // Whether the object's check takes pos (a defined position), with pos
    // where the check leaves it (an object may put its own sub-position
    // there).
    virtual bool Passes(ClDocId& pos) = 0;

protected:
    ~ClSchFieldFilter() = default;
};
