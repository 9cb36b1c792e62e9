// DB_NUMBER: the numbers store (reference book kind 2, "RefNum"), whose
// folders are document numbers. A classifier whose substring search
// matches number patterns: a pattern matches a name that begins with it;
// "*" followed by a text matches a name in which a word (or, for a text
// that begins with neither a letter nor a digit, any such character)
// begins with the text; letter case is ignored.
//
// Lifetime: as every store. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/dbrefbook.h"

class DB_NUMBER : public DB_REF_BOOK {
public:
    DB_NUMBER() = default;

    const char* GetDbName() override { return "RefNum"; }
    // True when the base test (a progress counter's stop) answers, or the
    // folder's name matches the pattern; flags only go to the base test.
    // A name that cannot be read: 7056, false.
    int FindSubstrInName(uint32_t folder, const char* pattern, uint32_t flags) override;

protected:
    const char* GetDefaultTitle() override;
};

// Whether name matches the number pattern (see DB_NUMBER).
bool NumberPatternMatches(const char* name, const char* pattern);
