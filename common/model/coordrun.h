// ClCoordRun: the ascending positions of one packed coordinate list
// (layouts in coordpack.h), read through a ClCoordCursor only as far as a
// reader asks: each ask is for the first position not below a bound that
// never falls, so a reader who needs a list's first positions decodes no
// more of it.
//
// A position that does not rise above the one before is damage, as is a
// malformed list; either ends the run where an ask meets it, and only
// then: damage beyond what is asked stays unseen. A run that ended is
// Damaged() or merely Ended(); its holder judges an ended run that gave no
// position. It reads the bytes unguarded: over mapped views run it inside
// a guarded read ("common/model/inpage.h"); a copy is a saved position.
#pragma once

#include "common/model/coordcursor.h"
#include "platform/win/types.h"

class ClCoordRun {
public:
    static constexpr DWORD kNone = 0xFFFFFFFF;  // never a position

    // An ended run, with no position.
    ClCoordRun() = default;

    // Before the list that the cursor returned is then started on, in
    // place: a run started at every check copies no cursor.
    ClCoordCursor* Start()
    {
        m_at = 0;
        m_count = 0;
        m_state = State::kReading;
        return &m_cursor;
    }
    // Ended, with no position, and nothing to read (what the cursor holds
    // is never read again).
    void Clear()
    {
        m_count = 0;
        m_state = State::kEnded;
    }

    // The first position not below x, x not below the bound asked before;
    // kNone once the run ended (a position of 0xFFFFFFFF reads as kNone
    // too, and no position can follow it).
    DWORD NotBelow(DWORD x) { return Holds(x) ? m_at : ReadOn(x); }
    // Whether the position read last (kNone once ended) answers an ask of
    // x without reading on.
    bool Holds(DWORD x) const { return m_count != 0 && m_at >= x; }
    DWORD Last() const { return m_at; }

    bool Ended() const { return m_state != State::kReading; }
    bool Damaged() const { return m_state == State::kDamaged; }
    // The positions read so far.
    DWORD Count() const { return m_count; }

private:
    enum class State : BYTE { kReading, kEnded, kDamaged };

    DWORD ReadOn(DWORD x)
    {
        DWORD next = 0;
        while (m_state == State::kReading) {
            const int r = m_cursor.Next(&next);
            if (r <= 0 || (m_count != 0 && next <= m_at)) {
                m_state = r == 0 ? State::kEnded : State::kDamaged;
                // Later asks of a run that gave a position end at once.
                m_at = kNone;
                break;
            }
            m_at = next;
            ++m_count;
            if (next >= x)
                return next;
        }
        return kNone;
    }

    ClCoordCursor m_cursor;
    DWORD m_at = 0;     // the last position read (kNone once ended), when m_count is not 0
    DWORD m_count = 0;
    State m_state = State::kEnded;
};
