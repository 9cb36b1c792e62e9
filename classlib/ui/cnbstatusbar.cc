/*
 * Shows nested waits and a progress range in a status bar, with the state held in a mode word, a
 * list of wait texts and the progress fields. The wait and progress calls change that state and
 * then call Show, which asks NBStatusDisplayFor what should be visible and applies it to pane 1
 * and the two child controls. Resizing and an incoming idle message also lead to Show, because
 * both can disturb what it set up.
 */
#include "classlib/ui/cnbstatusbar.h"

#include <wx/window.h>

#include "classlib/services/sfcwin.h"
#include "classlib/ui/kitresources.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNAMIC(CNBStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CNBStatusBar, CStatusBar)
ON_WM_CREATE()
ON_WM_SIZE()
ORV_ON_WM(WM_SETTEXT, return self->OnSetText(reinterpret_cast<LPCSTR>(l));)
END_MESSAGE_MAP()

NBStatusDisplay NBStatusDisplayFor(UINT mode, const CString& progressText, const std::list<CString>& waits)
{
    if (mode & CNBStatusBar::kProgress) {
        // The bit and the list must both say waiting, so front() is not reached with an empty
        // list.
        const bool waiting = (mode & CNBStatusBar::kWaiting) && !waits.empty();
        const CString text = !progressText.IsEmpty() ? progressText : waiting ? waits.front() : CString();
        return {false, true, true, text};
    }
    if ((mode & CNBStatusBar::kWaiting) && !waits.empty())
        return {true, false, true, waits.front()};
    return {false, false, false, CString()};
}

CNBStatusBar::CNBStatusBar()
{
    SetUpPanes();
}

void CNBStatusBar::SetUpPanes()
{
    static const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    SetIndicators(indicators, 4);
    SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, kNBFirstPaneWidth);
    SetPaneInfo(1, ID_SEPARATOR, SBPS_STRETCH, 0);
}

int CNBStatusBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CStatusBar::OnCreate(cs) == -1)
        return -1;
    SetUpPanes();  // again, for the indicators' widths in the bar's font
    const RECT none{0, 0, 0, 0};
    if (!m_wndAnimate.Create(ACS_CENTER | ACS_TRANSPARENT, none, this, kNBAnimateId))
        return -1;
    {
        SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
        m_wndAnimate.Open(kNBWaitVideo);
    }
    if (!m_wndProgress.Create(0, none, this, kNBProgressId))
        return -1;
    // Brings up a wait or progress that was started before the window existed.
    Show();
    return 0;
}

BOOL CNBStatusBar::StartWait(char* text)
{
    m_listWait.push_front(CString(text != nullptr ? text : ""));
    // Plays from frame 0 to the last frame and repeats until stopped; a nested wait starts it
    // over.
    m_wndAnimate.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
    m_nMode |= kWaiting;
    Show();
    return TRUE;
}

BOOL CNBStatusBar::EndWait()
{
    if (m_listWait.empty()) {
        Show();
        return FALSE;
    }
    m_listWait.pop_front();
    if (m_listWait.empty()) {
        m_nMode &= ~kWaiting;
        m_wndAnimate.Stop();
        // Cleared here because the idle display leaves pane 1 alone, so the last wait text would
        // stay. If progress is running, Show puts its text in again.
        SetPaneText(1, "");
        Show();
        return FALSE;
    }
    Show();
    return TRUE;
}

void CNBStatusBar::ProgressStart(LONG lower, LONG upper, char* text)
{
    if (lower == upper) {
        m_nMode &= ~kProgress;
        m_strProgressText.Empty();
        m_nLower = m_nUpper = 0;
        m_nScale = 1;
        m_nPos = 0;
        m_wndProgress.SetRange(0, 0);
        SetPaneText(1, "");
    } else {
        m_strProgressText = text != nullptr ? text : "";
        m_nLower = lower < upper ? lower : upper;
        m_nUpper = lower < upper ? upper : lower;
        m_nPos = m_nLower;
        m_nMode |= kProgress;
        const int64_t span = static_cast<int64_t>(m_nUpper) - m_nLower;
        // Adding 1 keeps the scale above zero, since ProgressSetPos divides by it. A span of 65535
        // gives scale 2 and range 32767, and a position 1000 above the lower bound then puts the
        // bar at 500.
        m_nScale = static_cast<LONG>(span / 65535 + 1);
        m_wndProgress.SetRange(0, static_cast<short>(span / m_nScale));
        m_wndProgress.SetPos(0);
    }
    Show();
}

LONG CNBStatusBar::ProgressSetPos(LONG pos)
{
    if (!(m_nMode & kProgress))
        return 0;
    const LONG previous = m_nPos;
    // The control counts from 0, not from the lower bound: with bounds 10 and 20, a pos of 50 is
    // held at 20 and the bar is set to 10.
    m_nPos = pos < m_nLower ? m_nLower : pos > m_nUpper ? m_nUpper : pos;
    m_wndProgress.SetPos(static_cast<int>((static_cast<int64_t>(m_nPos) - m_nLower) / m_nScale));
    return previous;
}

LONG CNBStatusBar::ProgressOffsetPos(LONG delta)
{
    // Added in 64 bits and held to the range of LONG, so a large delta stops at a bound instead of
    // wrapping round.
    const int64_t target = static_cast<int64_t>(m_nPos) + delta;
    return ProgressSetPos(static_cast<LONG>(target < INT32_MIN ? INT32_MIN : target > INT32_MAX ? INT32_MAX : target));
}

void CNBStatusBar::GetProgressRange(LONG& lower, LONG& upper) const
{
    lower = m_nLower;
    upper = m_nUpper;
}

LRESULT CNBStatusBar::OnSetText(LPCSTR text)
{
    SetPaneText(1, text);
    SetPaneText(0, "");
    // The idle message has just replaced the text of a running wait or progress, so Show puts that
    // back. Other messages stay until the next Show.
    if (m_nMode != 0 && text != nullptr && CString(text) == kUiIdleMessage)
        Show();
    return TRUE;
}

void CNBStatusBar::OnSize(UINT type, int cx, int cy)
{
    CStatusBar::OnSize(type, cx, cy);
    // Pane 0's rectangle may have changed with the size, so the visible control is placed again.
    Show();
}

void CNBStatusBar::PlaceInPane0(CWnd& control)
{
    wxWindow* window = control.GetWxWindow();
    if (window == nullptr)
        return;
    RECT pane;
    GetItemRect(0, &pane);
    const wxRect at = window->GetRect();
    if (at != wxRect(pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top))
        control.MoveWindow(pane);
}

void CNBStatusBar::Show()
{
    const NBStatusDisplay display = NBStatusDisplayFor(m_nMode, m_strProgressText, m_listWait);
    if (display.m_setsPane1)
        SetPaneText(1, display.m_pane1);
    // Controls are placed before they are shown, so they do not appear at an old position first.
    if (display.m_progress)
        PlaceInPane0(m_wndProgress);
    if (display.m_animation)
        PlaceInPane0(m_wndAnimate);
    m_wndProgress.ShowWindow(display.m_progress ? SW_SHOW : SW_HIDE);
    m_wndAnimate.ShowWindow(display.m_animation ? SW_SHOW : SW_HIDE);
}
