// ClFndSynObj: the leaf of a synonym expression. A word is named by high
// part 0 and the low part of its id; a hierarchy item by a non-zero high
// part. Only whether the high part is 0 survives packing (see
// "engine/wordindex/fndsyntree.h"), so an unpacked item always has high part 1.
#pragma once

#include <vector>

#include "common/model/fndlogicobj.h"

class ClFndSynObj : public ClFndLogicObj {
public:
    explicit ClFndSynObj(bool exact = false) : m_exact(exact ? 1 : 0) {}
    ClFndSynObj(WORD high, DWORD low, bool exact) : m_high(high), m_low(low), m_exact(exact ? 1 : 0) {}
    ClFndSynObj(const ClFndSynObj&) = default;
    ClFndSynObj& operator=(const ClFndSynObj&) = default;

    // Equal when high and low parts are; the exact flag is not compared.
    bool operator==(const ClFndLogicObj& other) const { return IsEqual(other) != 0; }
    int IsEqual(const ClFndLogicObj& other) const override;
    uint64_t GetKey() const override { return uint64_t{m_high} << 32 | m_low; }

    // Appends the low part (4 bytes, little-endian).
    void AddToPack(std::vector<BYTE>* buffer) const;
    // Reads the low part at *cursor (the caller checked 4 bytes remain) and
    // advances it; high part 1 when high is set, else 0; exact flag 0.
    static ClFndSynObj* UnPack(const BYTE** cursor, bool high);

    WORD m_high = 0;
    DWORD m_low = 0;
    BYTE m_exact = 0;
};
