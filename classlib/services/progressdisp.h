// ClSrvDisp: a progress state (range, position, stop flag, text) that turns
// a position into a percentage, with an estimate for work of unknown length,
// and a process-wide data lock that records ownership without ever waiting.
//
// Range 0 means "no progress" (SetPos answers -1 and changes nothing);
// range -1 means "unknown length": every SetPos moves the estimate a step
// towards 100 (estimate = estimate * factor + addend), so after n calls from
// a reset the estimate is 100 * (1 - 0.998^n) and never reaches 100.
// SetPos(-1) means "finished": the position becomes the range and the
// result is 100.
//
// The text is the caller's: only the pointer is kept. Copies copy every
// field. Not thread-safe, except the static lock members, which change
// their data with one atomic exchange each and may be called from any
// thread.
#pragma once

#include "platform/win/types.h"

class ClSrvDisp {
public:
    explicit ClSrvDisp(int range = 0);
    ClSrvDisp(const ClSrvDisp&) = default;
    ClSrvDisp& operator=(const ClSrvDisp&) = default;

    virtual void SetRange(int range);
    // The percentage done (Algorithms in the header comment); -1 without a range.
    virtual int SetPos(int position);
    virtual ~ClSrvDisp() = default;

    // Factor 0.998, addend 0.2, estimate 0, then SetRange(range) and
    // SetPos(0); text null, stop flag 0.
    void Reset(int range);
    int IncPos(int delta) { return SetPos(m_nPos + delta); }
    int GetRange() const { return m_nRange; }
    int GetPos() const { return m_nPos; }
    int bStopFlag() const { return m_bStop; }
    void SetStopFlag(int flag) { m_bStop = flag; }
    LPCSTR GetText() const { return m_pszText; }
    // Keeps the pointer (not a copy) and returns the previous one.
    LPCSTR SetText(LPCSTR text);
    double GetEstimate() const { return m_dEstimate; }

    // --- The process-wide data lock ---------------------------------------

    // The calling thread's id for LockData.
    static constexpr DWORD kCallingThread = 0xFFFFFFFF;

    // Sets the global lock on (true) or off; true when it was on before.
    static bool GlobalLockData(bool lock);
    // Makes threadId (kCallingThread: the caller; 0: nobody) the owner and
    // returns the previous owner. With check set and a non-zero thread id,
    // an owner other than threadId makes it return 0xFFFFFFFF and change
    // nothing.
    static DWORD LockData(DWORD threadId, bool check);
    static bool IsGlobalDataLocked();
    // Globally locked, or some thread owns the lock.
    static bool IsDataLocked();
    // Globally locked, or a thread other than the caller owns the lock.
    static bool IsDataThreadLocked();
    // The id LockData records for the calling thread (never 0 or 0xFFFFFFFF).
    static DWORD CallingThreadId();

    static int m_bGlobalDataLock;  // 1: globally locked
    static DWORD m_hDataThreadID;  // the owning thread, 0: none

private:
    double m_dFactor = 0.998;
    double m_dAddend = 0.2;
    double m_dEstimate = 0;  // the percentage estimated for an unknown range
    int m_nRange = 0;        // 0: no progress; -1: unknown length
    int m_nPos = 0;
    int m_bStop = 0;
    LPCSTR m_pszText = nullptr;
};
