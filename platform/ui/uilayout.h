// The layout of a frame's bars: RepositionBars sends WM_SIZEPARENT with
// this record to each bar, which takes its room from rect (and adds its
// size to sizeTotal); what is left goes to the frame's client pane.
#pragma once

#include "platform/win/types.h"

struct AFX_SIZEPARENTPARAMS {
    void* hDWP;      // unused: bars move at once
    RECT rect;       // the room still free
    SIZE sizeTotal;  // the room the bars took
    BOOL bStretch;   // bars stretch to the whole width or height
    BOOL bQuery;     // only asking: bars take room without moving
};
