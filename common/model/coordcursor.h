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

    // Reads on to the first coordinate not below x, each coordinate read
    // having to rise above the one before: *last is the coordinate read
    // last and *read how many were read (none yet: the first rises above
    // nothing), both kept up to date. 1 with *last not below x; 0 after the
    // last coordinate; -1 where the list is malformed (and from then on) or
    // a coordinate does not rise (its holder reads no further).
    int NextNotBelow(DWORD x, DWORD* last, DWORD* read)
    {
        return m_form == Form::kSecond ? SkipSecond(x, last, read) : SkipFirst(x, last, read);
    }

    // Where the cursor stands: after the last byte read.
    const BYTE* Position() const { return m_p; }

    // The second form's reading state held apart from the cursor, for a
    // reader of two lists who keeps both states in locals: a member is
    // reread after every byte read, which may alias it.
    struct Second {
        const BYTE* m_p;
        const BYTE* m_limit;
        DWORD m_value;   // the last coordinate read
        int m_bit;       // the next delta's bit in A and B; -1: none left in the group
        unsigned m_a;    // A's high bit: another group follows (see TakeSecond)
        unsigned m_b;
    };
    // The state TakeSecond copies from a cursor of the second form just
    // started at [begin, limit).
    static Second StartSecond(const BYTE* begin, const BYTE* limit)
    {
        return Second{begin, limit, 0, -1, kCoordPack2MoreBit, 0};
    }
    // Copies the state into *state: true for a cursor of the second form
    // that met no damage, whose reads SkipSecondIn may then go on with.
    bool TakeSecond(Second* state) const
    {
        // Whether another group follows is A's high bit (OpenGroup reads it
        // there), which a state keeps alone: one value less to hold. Before
        // the first group, with A not read yet, the bit is set.
        const unsigned a = m_more ? m_a | kCoordPack2MoreBit : m_a & ~unsigned{kCoordPack2MoreBit};
        *state = Second{m_p, m_limit, m_value, m_bit, a, m_b};
        return m_form == Form::kSecond && !m_bad;
    }
    // NextNotBelow's reads of the second form over such a state: the same
    // answers, and -1 where the list is malformed (the state is then read
    // no further).
    [[gnu::always_inline]] static int SkipSecondIn(Second& state, DWORD x, DWORD* last, DWORD* read)
    {
        const BYTE* p = state.m_p;
        const BYTE* const limit = state.m_limit;
        int bit = state.m_bit;
        DWORD value = state.m_value;
        DWORD count = *read;
        unsigned a = state.m_a;
        unsigned b = state.m_b;
        int result = 1;
        for (;;) {
            if (bit < 0) {
                if (!(a & kCoordPack2MoreBit)) {
                    result = 0;
                    break;
                }
                bool more;
                if (!OpenGroup(p, limit, a, b, bit, more)) {
                    result = -1;
                    break;
                }
                continue;
            }
            DWORD delta;
            if (!TakeDelta(p, limit, a, b, bit, &delta)) {
                result = -1;
                break;
            }
            const DWORD next = value + delta;
            // Past the first coordinate a delta of 0, or one that wraps,
            // does not rise.
            if (count != 0 && next <= value) {
                result = -1;
                break;
            }
            value = next;
            ++count;
            if (value >= x)
                break;
        }
        state = Second{p, limit, value, bit, a, b};
        if (count != *read) {
            *read = count;
            *last = value;
        }
        return result;
    }

private:
    int SkipFirst(DWORD x, DWORD* last, DWORD* read)
    {
        DWORD next = 0;
        for (;;) {
            const int r = NextFirst(&next);
            if (r <= 0)
                return r;
            if (*read != 0 && next <= *last)
                return Malformed();
            *last = next;
            ++*read;
            if (next >= x)
                return 1;
        }
    }

    int SkipSecond(DWORD x, DWORD* last, DWORD* read)
    {
        if (m_bad)
            return -1;
        Second state;
        (void)TakeSecond(&state);
        const int result = SkipSecondIn(state, x, last, read);
        m_p = state.m_p;
        m_bit = state.m_bit;
        m_value = state.m_value;
        m_a = static_cast<BYTE>(state.m_a);
        m_b = static_cast<BYTE>(state.m_b);
        m_more = (state.m_a & kCoordPack2MoreBit) != 0;
        return result < 0 ? Malformed() : result;
    }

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
            if (!OpenGroup(m_p, m_limit, m_a, m_b, m_bit, m_more))
                return Malformed();
        }
        DWORD delta;
        if (!TakeDelta(m_p, m_limit, m_a, m_b, m_bit, &delta))
            return Malformed();
        m_value += delta;
        *value = m_value;
        return 1;
    }

    // Opens the group of deltas at p: its flags A (and B, after an escape),
    // the bit of its first delta in them and whether another group
    // follows. False where the list is malformed. Flags: the cursor's bytes
    // or a reader's locals.
    template <class Flags>
    [[gnu::always_inline]] static bool OpenGroup(const BYTE*& p, const BYTE* limit, Flags& a, Flags& b, int& bit,
                                                 bool& more)
    {
        if (p == limit)
            return false;
        a = *p++;
        b = 0;
        if (a == kCoordPack2FlagsEscape) {
            if (limit - p < 2)
                return false;
            b = *p++;
            a = *p++;
            if (a == 0)
                return false;
        }
        // The highest set bit of A marks the group's end; the bits below
        // it, from high to low, size its deltas.
        bit = static_cast<int>(std::bit_width(static_cast<unsigned>(a))) - 2;
        more = (a & kCoordPack2MoreBit) != 0;
        return true;
    }

    // Reads the open group's delta at bit into *delta and moves on to the
    // next bit; false when the list ends before the delta does.
    template <class Flags>
    [[gnu::always_inline]] static bool TakeDelta(const BYTE*& p, const BYTE* limit, Flags a, Flags b, int& bit,
                                                 DWORD* delta)
    {
        const int bytes = 1 + ((a >> bit) & 1) + 2 * ((b >> bit) & 1);
        if (limit - p < bytes)
            return false;
        *delta = LoadDelta(p, bytes);
        p += bytes;
        --bit;
        return true;
    }

    // A delta of one, two, three or four little-endian bytes at p.
    static DWORD LoadDelta(const BYTE* p, int bytes)
    {
        DWORD delta = p[0];
        if (bytes > 1) {
            delta |= static_cast<DWORD>(p[1]) << 8;
            if (bytes > 2) {
                delta |= static_cast<DWORD>(p[2]) << 16;
                if (bytes > 3)
                    delta |= static_cast<DWORD>(p[3]) << 24;
            }
        }
        return delta;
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
