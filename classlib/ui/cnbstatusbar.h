// CNBStatusBar: the main window's status bar, with a wait animation and a
// progress bar in its first pane.
//
// Panes: 107 pixels, a stretching one, CAPS and NUM. Two modes, shown by
// the bits kWaiting and kProgress:
// - Waiting (StartWait, nested: a list of wait texts, the newest first):
//   the animation (id 110, the kit's video 29195) plays in pane 0 and
//   pane 1 shows the newest wait text. The last EndWait stops it.
// - Progress (ProgressStart with bounds that differ, until ProgressClose):
//   the bar (id 111) shows in pane 0 over any waiting, pane 1 the
//   progress text (or, without one, the newest wait text). The bar's
//   16-bit range holds (upper - lower) / scale with
//   scale = (upper - lower) / 65535 + 1, computed in 64 bits.
// The state lives in the object, so it works (and is tested) without a
// window; the display follows every change (NBStatusDisplayFor).
#pragma once

#include <list>

#include "platform/ui/uianimate.h"
#include "platform/ui/uiprogress.h"
#include "platform/ui/uistatusbar.h"

constexpr UINT kNBAnimateId = 110;
constexpr UINT kNBProgressId = 111;
constexpr UINT kNBWaitVideo = 29195;
constexpr int kNBFirstPaneWidth = 107;

// What the bar shows for a mode: whether the animation and the progress
// bar are shown, and pane 1's text when the mode sets it.
struct NBStatusDisplay {
    bool m_animation;
    bool m_progress;
    bool m_setsPane1;
    CString m_pane1;
};
NBStatusDisplay NBStatusDisplayFor(UINT mode, const CString& progressText, const std::list<CString>& waits);

class CNBStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CNBStatusBar)

public:
    enum { kWaiting = 1, kProgress = 2 };

    CNBStatusBar();

    BOOL StartWait(char* text);
    BOOL EndWait();
    BOOL IsWait() const { return !m_listWait.empty(); }

    void ProgressStart(LONG lower, LONG upper, char* text);
    LONG ProgressSetPos(LONG pos);
    LONG ProgressOffsetPos(LONG delta);
    void ProgressClose() { ProgressStart(0, 0, nullptr); }
    BOOL IsProgress() const { return m_nLower != m_nUpper; }

    UINT GetMode() const { return m_nMode; }
    LONG GetScale() const { return m_nScale; }
    LONG GetProgressPos() const { return m_nPos; }
    void GetProgressRange(LONG& lower, LONG& upper) const;
    CProgressCtrl& GetProgressBar() { return m_wndProgress; }
    CAnimateCtrl& GetAnimation() { return m_wndAnimate; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetText(LPCSTR text);
    // Makes the display follow the mode.
    void Show();

    DECLARE_MESSAGE_MAP()

private:
    void SetUpPanes();
    void PlaceInPane0(CWnd& control);

    CAnimateCtrl m_wndAnimate;
    CProgressCtrl m_wndProgress;
    std::list<CString> m_listWait;
    CString m_strProgressText;
    LONG m_nLower = 0;
    LONG m_nUpper = 0;
    LONG m_nScale = 1;
    LONG m_nPos = 0;
    UINT m_nMode = 0;
};
