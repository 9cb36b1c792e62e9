/*
 * Gathers edits and trackbar moves and answers each with whether the search must start again; an
 * edit marks its box and arms the timer, whose handler compares the marked boxes' tokens with
 * those kept.
 */
#include "shell/find/multifindchanges.h"

ClOrvMultiFindChanges::ClOrvMultiFindChanges(IOrvMultiFindTimer* timer, std::function<CString(int box)> text)
    : m_pTimer(timer), m_text(std::move(text))
{
}

bool ClOrvMultiFindChanges::OnEditChange(int box)
{
    if (box != kFindBox && box != kExcludeBox)
        return false;
    Stop();
    m_changed[box] = 1;
    if (m_pTimer->SetTimer(kTimerId, kDelayMs)) {
        m_nTimer = kTimerId;
        return false;
    }
    return OnTimer();
}

bool ClOrvMultiFindChanges::OnTimer()
{
    // Killing the timer first makes one pause in typing give one comparison.
    Stop();
    bool changed = false;
    for (int box = kFindBox; box <= kExcludeBox; ++box) {
        if (!m_changed[box])
            continue;
        m_changed[box] = 0;
        ClQueryTokens tokens;
        tokens.Split(m_text(box));
        if (tokens != m_tokens[box]) {
            m_tokens[box] = tokens;
            changed = true;
        }
    }
    return changed;
}

bool ClOrvMultiFindChanges::OnTrackbar(UINT code, int position)
{
    // Starting from 6, code 4 at position 9 answers true; a repeat at 9 answers false.
    if (code > kLastScrollCode || code == kThumbTrack || position == m_nProximity)
        return false;
    m_nProximity = position;
    return true;
}

void ClOrvMultiFindChanges::Stop()
{
    if (m_nTimer != 0)
        m_pTimer->KillTimer(m_nTimer);
    m_nTimer = 0;
}
