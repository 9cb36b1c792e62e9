// ClCoordCursor: reads a packed coordinate list of either form (layouts in
// coordpack.h) one coordinate at a time, so that a reader who needs only
// the first few coordinates of a list decodes no more of it. The unpackers
// decode whole lists with it.
//
// It reads only [begin, limit) and checks each field before it reads it:
// a list that runs past limit, or a second-form group without its marker,
// is malformed where the cursor meets it and not before. It reads the
// bytes unguarded: over mapped views run it inside a guarded read
// ("common/model/inpage.h"); a copy of a cursor is a saved position, so a
// read that may be run again works on a copy and keeps it when done.
#pragma once

#include <bit>
#include <cstddef>

#include "common/model/coordpack.h"
#include "platform/win/lebytes.h"
#include "platform/win/types.h"

class ClCoordCursor {
public:
    enum class Form : BYTE { kFirst, kSecond };

    ClCoordCursor() = default;
    ClCoordCursor(Form form, const BYTE* begin, const BYTE* limit) { Start(form, begin, limit); }

    // Before the list of that form at [begin, limit).
    void Start(Form form, const BYTE* begin, const BYTE* limit)
    {
        *this = ClCoordCursor();
        m_form = form;
        m_p = begin;
        m_limit = limit;
        if (form == Form::kSecond) {
            m_more = true;
            return;
        }
        if (m_limit - m_p < static_cast<ptrdiff_t>(kCoordPackWordSize)) {
            m_bad = true;
            return;
        }
        m_blocks = LeLoad16(m_p);
        m_p += kCoordPackWordSize;
    }

    // The next coordinate into *value: 1; 0 after the last; -1 where the
    // list is malformed (and from then on).
    int Next(DWORD* value) { return m_form == Form::kSecond ? NextSecond(value) : NextFirst(value); }

    // Where the cursor stands: after the last byte read.
    const BYTE* Position() const { return m_p; }

private:
    int NextFirst(DWORD* value)
    {
        while (m_inBlock == 0) {
            if (m_bad)
                return -1;
            if (m_block == m_blocks)
                return 0;
            if (m_limit - m_p < static_cast<ptrdiff_t>(kCoordPackWordSize))
                return Malformed();
            m_inBlock = LeLoad16(m_p);
            m_p += kCoordPackWordSize;
            m_high = m_block++ << 16;
        }
        if (m_limit - m_p < static_cast<ptrdiff_t>(kCoordPackWordSize))
            return Malformed();
        *value = m_high | LeLoad16(m_p);
        m_p += kCoordPackWordSize;
        --m_inBlock;
        return 1;
    }

    int NextSecond(DWORD* value)
    {
        while (m_bit < 0) {
            if (m_bad)
                return -1;
            if (!m_more)
                return 0;
            if (m_p == m_limit)
                return Malformed();
            m_a = *m_p++;
            m_b = 0;
            if (m_a == kCoordPack2FlagsEscape) {
                if (m_limit - m_p < 2)
                    return Malformed();
                m_b = *m_p++;
                m_a = *m_p++;
                if (m_a == 0)
                    return Malformed();
            }
            // The highest set bit of A marks the group's end; the bits below
            // it, from high to low, size its deltas.
            m_bit = static_cast<int>(std::bit_width(static_cast<unsigned>(m_a))) - 2;
            m_more = (m_a & kCoordPack2MoreBit) != 0;
        }
        const int bytes = 1 + ((m_a >> m_bit) & 1) + 2 * ((m_b >> m_bit) & 1);
        if (m_limit - m_p < bytes)
            return Malformed();
        // One, two, three or four little-endian bytes.
        DWORD delta = m_p[0];
        if (bytes > 1) {
            delta |= static_cast<DWORD>(m_p[1]) << 8;
            if (bytes > 2) {
                delta |= static_cast<DWORD>(m_p[2]) << 16;
                if (bytes > 3)
                    delta |= static_cast<DWORD>(m_p[3]) << 24;
            }
        }
        m_p += bytes;
        --m_bit;
        m_value += delta;
        *value = m_value;
        return 1;
    }

    int Malformed()
    {
        m_bad = true;
        m_bit = -1;
        m_inBlock = 0;
        return -1;
    }

    const BYTE* m_p = nullptr;
    const BYTE* m_limit = nullptr;
    // The first form: blocks of 65,536 coordinates.
    DWORD m_blocks = 0;   // in the list
    DWORD m_block = 0;    // the next block to open
    DWORD m_inBlock = 0;  // coordinates left in the open one
    DWORD m_high = 0;     // the open block's upper 16 bits
    // The second form: groups of deltas.
    int m_bit = -1;       // the next delta's bit in A and B; -1: none left in the group
    DWORD m_value = 0;    // the last coordinate read
    BYTE m_a = 0;
    BYTE m_b = 0;
    bool m_more = false;  // another group follows
    Form m_form = Form::kFirst;
    bool m_bad = false;
};
