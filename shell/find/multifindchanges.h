// ClOrvMultiFindChanges: when the multi-base search starts again. Typing
// in the find or exclude box is gathered by a 300 ms timer (id 100) that
// every edit starts anew; when it fires, each box edited meanwhile is split
// into tokens ("shell/find/querytokens.h") and only a changed token list asks
// for a new search. Without a timer the edit is handled at once. The
// proximity trackbar asks for one when a notification other than thumb
// tracking (codes 0-7 except 5) brings a new position.
//
// Window-free: the timer and the boxes' texts come through the seams
// given; both must outlive the object. GUI thread only.
#pragma once

#include <functional>

#include "platform/framework/cstring.h"
#include "shell/find/querytokens.h"

// The dialog's timer.
class IOrvMultiFindTimer {
public:
    virtual ~IOrvMultiFindTimer() = default;
    // Starts (or restarts) timer id; FALSE when it cannot be made.
    virtual BOOL SetTimer(UINT id, UINT elapseMs) = 0;
    virtual void KillTimer(UINT id) = 0;
};

class ClOrvMultiFindChanges {
public:
    enum { kFindBox = 0, kExcludeBox = 1 };
    static constexpr UINT kTimerId = 100;
    static constexpr UINT kDelayMs = 300;
    static constexpr int kStartProximity = 6;
    static constexpr UINT kThumbTrack = 5;  // TB_THUMBTRACK
    static constexpr UINT kLastScrollCode = 7;

    // text(box) reads a box's current text.
    ClOrvMultiFindChanges(IOrvMultiFindTimer* timer, std::function<CString(int box)> text);

    // An edit of a box; true when it was handled at once (no timer) and
    // the search is to start again.
    bool OnEditChange(int box);
    // The timer fired; true when the search is to start again.
    bool OnTimer();
    // A trackbar notification with its code and the bar's position; true
    // when the search is to start again (the position is then kept).
    bool OnTrackbar(UINT code, int position);
    // Drops a pending timer (the dialog closing).
    void Stop();

    int Proximity() const { return m_nProximity; }
    void SetProximity(int proximity) { m_nProximity = proximity; }
    bool IsTimerPending() const { return m_nTimer != 0; }
    const ClQueryTokens& Tokens(int box) const { return m_tokens[box]; }

private:
    IOrvMultiFindTimer* m_pTimer;
    std::function<CString(int)> m_text;
    ClQueryTokens m_tokens[2];
    int m_changed[2] = {0, 0};
    UINT m_nTimer = 0;
    int m_nProximity = kStartProximity;
};
