// The row search shared by every shift tree of the process: the last
// search text and its options, and the rule by which a row matches.
//
// A row matches when the whole search text occurs in the row text (an
// empty search text matches nothing): bytes compared exactly with the
// match-case option, else with the code page's case rule (A-Z and А-Я);
// with the whole-word option the match may not touch a letter or digit on
// either side.
//
// The shared search (GUI thread only): no text until the first search; a
// search keeps a copy of its text; every shift-tree window discards it when
// it is destroyed. "From the start" is used by one search and then dropped,
// so that the next search goes on from the row found.
#pragma once

#include <string>

#include "guiobjects/orvifindtarget.h"

// What a shift tree offers: upwards, match case, whole word, from the start.
constexpr DWORD kShiftFindCaps = ORV_FIND_UP | ORV_FIND_MATCHCASE | ORV_FIND_WHOLEWORD | ORV_FIND_FROMSTART;

// FindNext's results.
enum : int { kShiftNotFound = 0, kShiftFound = 1, kShiftAtEnd = 2 };

struct CNBShiftSearch {
    bool m_hasText = false;
    std::string m_text;
    DWORD m_options = 0;

    static CNBShiftSearch& Shared();
    void Set(const char* text, DWORD options);
    void Discard();
};

bool ShiftRowMatches(const std::string& row, const std::string& text, DWORD options);
