/*
 * Holds the progress state between the worker's thread and the dialog under one mutex. Each setter
 * changes m_state and calls Changed, which posts a repaint request only if none is outstanding;
 * TakeState copies the state and allows the next request. Three position changes before the dialog
 * takes the state thus cost one message, and it sees the last.
 */
#include "classlib/ui/sfcprogresslink.h"

#include "platform/framework/winmsg.h"

void ClSfcProgressLink::Changed()
{
    // Before Attach no request is recorded, so early changes simply wait in m_state.
    if (m_bAttached && !m_bRepaintAsked && m_post) {
        m_bRepaintAsked = true;
        m_post(m_nRepaintMessage, 0, 0);
    }
}

void ClSfcProgressLink::SetProgressRange(int bar, int lower, int upper)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bDetached)
        return;
    m_state.m_bars[Index(bar)].SetRange(lower, upper);
    Changed();
}

int ClSfcProgressLink::SetProgressPos(int bar, int pos)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bDetached)
        return -1;
    const int previous = m_state.m_bars[Index(bar)].SetPos(pos);
    Changed();
    return previous;
}

void ClSfcProgressLink::OutText(int line, const char* text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bDetached)
        return;
    m_state.m_lines[Index(line)] = text != nullptr ? text : "";
    Changed();
}

void ClSfcProgressLink::SetWindowText(const char* text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bDetached)
        return;
    m_state.m_caption = text != nullptr ? text : "";
    m_state.m_hasCaption = true;
    Changed();
}

BOOL ClSfcProgressLink::IsCanceled() const
{
    // The atomic flag needs no lock; m_bDetached does.
    if (m_bCancelled)
        return TRUE;
    std::lock_guard<std::mutex> hold(m_lock);
    return m_bDetached;
}

void ClSfcProgressLink::PostResult(UINT result)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bAttached && m_post)
        m_post(WM_SFC_USERNOTIFY, result, 0);
}

void ClSfcProgressLink::Attach(Post post, UINT repaintMessage)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bDetached)
        return;
    m_post = std::move(post);
    m_nRepaintMessage = repaintMessage;
    m_bAttached = true;
    m_bRepaintAsked = false;
}

void ClSfcProgressLink::Detach()
{
    // Posts run under this same lock, so once Detach returns none is in progress and none can
    // start.
    std::lock_guard<std::mutex> hold(m_lock);
    m_bDetached = true;
    m_bAttached = false;
    m_post = nullptr;
}

bool ClSfcProgressLink::IsAttached() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_bAttached;
}

ClSfcProgressLink::State ClSfcProgressLink::TakeState()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Cleared under the lock that guards the copy: a later change always asks for a new message,
    // so none is lost.
    m_bRepaintAsked = false;
    return m_state;
}
