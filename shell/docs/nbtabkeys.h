// The storage tab view's keys: Ctrl+PageDown selects the next tab and
// Ctrl+PageUp the previous one, both wrapping around the ends. Other keys
// are not the view's: they get the default handling.
#pragma once

#include "platform/win/types.h"

struct SNBTabKey {
    BOOL m_bUsed;   // the key is the view's (its handler answers 1)
    int m_nSelect;  // the tab to select, -1 for none (no tabs)
};

// What key (with Ctrl held or not) does on count tabs whose current one is
// current (-1 for none).
SNBTabKey NBTabKey(int count, int current, UINT key, BOOL ctrl);
