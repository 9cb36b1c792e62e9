/*
 * Turns positions into percentages and keeps a process-wide lock in two static words. SetPos
 * divides by the range, or steps a running estimate when the range is -1, so the range must be set
 * first. The lock calls swap or test the words atomically and return at once; callers judge from
 * the result.
 */
#include "classlib/services/progressdisp.h"

#include <unistd.h>

#include <atomic>
#include <climits>

int ClSrvDisp::m_bGlobalDataLock = 0;
DWORD ClSrvDisp::m_hDataThreadID = 0;

ClSrvDisp::ClSrvDisp(int range)
{
    Reset(range);
}

void ClSrvDisp::Reset(int range)
{
    // SetRange must precede SetPos, which reads the range. With range -1, SetPos(0) already moves
    // the estimate from 0 to 0.2.
    m_dFactor = 0.998;
    m_dAddend = 0.2;
    m_dEstimate = 0;
    SetRange(range);
    SetPos(0);
    m_pszText = nullptr;
    m_bStop = 0;
}

void ClSrvDisp::SetRange(int range)
{
    m_nRange = range;
}

int ClSrvDisp::SetPos(int position)
{
    if (m_nRange == 0)
        return -1;
    // Tested before the range, so -1 also finishes a run of unknown length.
    if (position == -1) {
        m_nPos = m_nRange;
        m_dEstimate = 100.0;
        return 100;
    }
    m_nPos = position;
    if (m_nRange == -1) {
        // The estimate settles where a step changes nothing: 0.2 / (1 - 0.998) = 100.
        m_dEstimate = m_dEstimate * m_dFactor + m_dAddend;
        return static_cast<int>(m_dEstimate);
    }
    // In 64 bits: position * 100 overflows an int from 21474837 on.
    long long percent = static_cast<long long>(position) * 100 / m_nRange;
    if (percent > INT_MAX)
        return INT_MAX;
    if (percent < INT_MIN)
        return INT_MIN;
    return static_cast<int>(percent);
}

LPCSTR ClSrvDisp::SetText(LPCSTR text)
{
    LPCSTR previous = m_pszText;
    m_pszText = text;
    return previous;
}

DWORD ClSrvDisp::CallingThreadId()
{
    return static_cast<DWORD>(gettid());
}

bool ClSrvDisp::GlobalLockData(bool lock)
{
    return std::atomic_ref<int>(m_bGlobalDataLock).exchange(lock ? 1 : 0) == 1;
}

DWORD ClSrvDisp::LockData(DWORD threadId, bool check)
{
    if (threadId == kCallingThread)
        threadId = CallingThreadId();
    std::atomic_ref<DWORD> owner(m_hDataThreadID);
    if (!check || threadId == 0)
        return owner.exchange(threadId);
    // Take the lock only when it is free or already ours, in one step.
    DWORD previous = 0;
    // A failed exchange loads the current owner into previous. With owner 7, thread 7 gets 7 back
    // and thread 9 gets 0xFFFFFFFF.
    if (owner.compare_exchange_strong(previous, threadId) || previous == threadId)
        return previous;
    return 0xFFFFFFFF;
}

bool ClSrvDisp::IsGlobalDataLocked()
{
    return std::atomic_ref<int>(m_bGlobalDataLock).load() == 1;
}

bool ClSrvDisp::IsDataLocked()
{
    return IsGlobalDataLocked() || std::atomic_ref<DWORD>(m_hDataThreadID).load() != 0;
}

bool ClSrvDisp::IsDataThreadLocked()
{
    if (IsGlobalDataLocked())
        return true;
    DWORD owner = std::atomic_ref<DWORD>(m_hDataThreadID).load();
    return owner != 0 && owner != CallingThreadId();
}
