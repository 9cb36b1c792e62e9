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

#include <array>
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

    // Up to kCoordPack2GroupSize next coordinates into out, at most to the
    // end of a second-form group (the first form reads one at a time): how
    // many, never 0 while the list gives more. 0 at the end (*stop 0) or
    // where the list is malformed (*stop -1); every coordinate before the
    // damage is given first, as by Next.
    DWORD NextSome(DWORD* out, int* stop)
    {
        if (m_form == Form::kFirst) {
            *stop = NextFirst(out);
            return *stop > 0 ? 1 : 0;
        }
        if (m_left == 0) {
            *stop = OpenGroup();
            if (*stop <= 0)
                return 0;
        }
        // In locals: the group decodes in registers.
        const BYTE* p = m_p;
        DWORD value = m_value;
        unsigned left = m_left;
        DWORD n = 0;
        while (left > 0) {
            const unsigned size = (m_sizes >> (2 * (left - 1))) & 3;  // bytes - 1
            if (m_limit - p <= static_cast<ptrdiff_t>(size))
                break;
            DWORD delta = p[0];
            if (size > 0) {
                delta |= static_cast<DWORD>(p[1]) << 8;
                if (size > 1) {
                    delta |= static_cast<DWORD>(p[2]) << 16;
                    if (size > 2)
                        delta |= static_cast<DWORD>(p[3]) << 24;
                }
            }
            p += size + 1;
            value += delta;
            out[n++] = value;
            --left;
        }
        m_p = p;
        m_value = value;
        m_left = static_cast<BYTE>(left);
        // A delta cut short is met by the next read, as Next meets it.
        *stop = n > 0 ? 1 : Malformed();
        return n;
    }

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
        if (m_left == 0) {
            const int r = OpenGroup();
            if (r <= 0)
                return r;
        }
        --m_left;
        const unsigned size = (m_sizes >> (2 * m_left)) & 3;  // bytes - 1
        if (m_limit - m_p <= static_cast<ptrdiff_t>(size))
            return Malformed();
        // One, two, three or four little-endian bytes; most deltas take one.
        DWORD delta = m_p[0];
        if (size > 0) {
            delta |= static_cast<DWORD>(m_p[1]) << 8;
            if (size > 1) {
                delta |= static_cast<DWORD>(m_p[2]) << 16;
                if (size > 2)
                    delta |= static_cast<DWORD>(m_p[3]) << 24;
            }
        }
        m_p += size + 1;
        m_value += delta;
        *value = m_value;
        return 1;
    }

    // Reads the next group's A (and B): 1, or 0 after the last group, -1
    // where it is malformed.
    int OpenGroup()
    {
        if (m_bad)
            return -1;
        if (!m_more)
            return 0;
        if (m_p == m_limit)
            return Malformed();
        BYTE a = *m_p++;
        BYTE b = 0;
        if (a == kCoordPack2FlagsEscape) {
            if (m_limit - m_p < 2)
                return Malformed();
            b = *m_p++;
            a = *m_p++;
            if (a == 0)
                return Malformed();
        }
        // The highest set bit of A marks the group's end; the bits below
        // it, from high to low, size its deltas: each delta's size code
        // (its bit in A, and in B above it) lands two bits apart, the first
        // delta's highest.
        m_left = static_cast<BYTE>(std::bit_width(static_cast<unsigned>(a)) - 1);
        const unsigned mask = (1u << m_left) - 1;
        m_sizes = static_cast<WORD>(kSpread[a & mask] | kSpread[b & mask] << 1);
        m_more = (a & kCoordPack2MoreBit) != 0;
        // A group of no deltas is the list's last.
        return m_left > 0 ? 1 : 0;
    }

    // Bit i of an index at bit 2i.
    static constexpr auto kSpread = [] {
        std::array<WORD, 128> spread{};
        for (unsigned v = 0; v < spread.size(); ++v)
            for (unsigned i = 0; i < 7; ++i)
                spread[v] |= static_cast<WORD>(((v >> i) & 1) << (2 * i));
        return spread;
    }();

    int Malformed()
    {
        m_bad = true;
        m_left = 0;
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
    DWORD m_value = 0;    // the last coordinate read
    WORD m_sizes = 0;     // the open group's size codes, two bits a delta, the next one's at 2 * (m_left - 1)
    BYTE m_left = 0;      // deltas left in the open group
    bool m_more = false;  // another group follows
    Form m_form = Form::kFirst;
    bool m_bad = false;
};
