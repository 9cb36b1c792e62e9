// ISchWordSteps: an optional interface of an ordered stream (ISchIterator)
// whose object cannot check a position (its Check always answers
// E_NOTIMPL) and evaluates nothing inside itself (GetFind gives null), as
// a word of a text query. The evaluator then steps it through Step alone,
// a call that leaves out what a published method costs on entry, and
// answers its checks itself. Reset stays ISchIterator's.
//
// The id is an inline constant, as those of the other search-object
// interfaces (contracts/schinterfaces.h).
#pragma once

#include "contracts/schinterfaces.h"

// {6A2F1C37-94E0-4B8D-A1C5-3D07E2B95F41}
inline constexpr IID IID_ISchWordSteps = {0x6A2F1C37, 0x94E0, 0x4B8D, {0xA1, 0xC5, 0x3D, 0x07, 0xE2, 0xB9, 0x5F, 0x41}};

struct ISchWordSteps : public IUnknown {
    // 3: as ISchIterator's GetNextOrEqual (orEqual) or GetNext, with the
    // same answers.
    STDMETHOD(Step)(ClDocId* pos, BOOL orEqual) = 0;
};
