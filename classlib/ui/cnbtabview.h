// CNBTabView: a view that shows one of several child windows at a time,
// with a strip of tabs along its bottom edge (or down its left or right
// side) to switch between them, a status bar with a progress bar beside
// the tabs (style kTabStyleStatusBar), and switching by holding a drag
// over a tab for a second.
//
// Tabs. The view owns its tabs (CNBVTab) and each tab owns its window.
// The tab array starts with room for 8 and grows to capacity * 3 / 2 + 2
// when full. The geometry is CNBLayoutTabs' ("classlib/ui/cnbtablayout.h"),
// run after adding tabs, on resizing, on style and font changes and on
// scrolling; the view keeps its results (strip, content rectangle, each
// tab's size and truncation, the visible window over the tabs).
//
// Switching (SetCurBookMark): refused for an index outside the tabs, and
// for the current tab unless forced; otherwise OnSelChange runs first,
// then the tab's window is shown and the document takes the tab's frame
// title. A click on another tab switches with force. Message 0x4E0
// (PostSetCurBookMark) switches later through the same checks; message
// 0x4E1 gives the tab that holds a window a new frame title.
//
// Painting is double-buffered: the whole client area is drawn off screen
// (CNBTabPainter, "classlib/ui/cnbtabpaint.h") and copied once.
//
// A derived view that keeps data per tab overrides DelTabExtInfo and calls
// ResetTabs in its own destructor: by the time this destructor resets the
// tabs, the derived part is gone and the override is not reached.
#pragma once

#include "classlib/services/progressnotify.h"
#include "classlib/ui/cnbtablayout.h"
#include "classlib/ui/cnbtabswitch.h"
#include "classlib/ui/clprogressctrl.h"
#include "classlib/ui/clstatusbar.h"
#include "classlib/ui/sfctabviewroot.h"
#include "platform/ui/uibmpbutton.h"
#include "platform/ui/uidroptarget.h"
#include "platform/ui/uigdi.h"
#include "platform/ui/uitooltip.h"

class CNBVTab;

constexpr UINT WM_NB_SETCURBOOKMARK = 0x4E0;
constexpr UINT WM_NB_SETFRAMETITLE = 0x4E1;
constexpr UINT kTabNextButtonId = 98;
constexpr UINT kTabPrevButtonId = 99;
constexpr UINT kTabProgressId = 100;

class CNBTabView : public ClSfcTabViewRoot, private ClTabSwitchDelay::IHost {
    DECLARE_DYNCREATE(CNBTabView)

public:
    CNBTabView();
    ~CNBTabView() override;

    int GetTabCount() override { return m_nTabCount; }
    int GetCurTabNum() override { return m_nCurTab; }
    // Deletes every tab (when the view owns them) and forgets the current
    // tab and window; with layout, lays out again when there were tabs.
    void ResetTabs(BOOL layout) override;
    BOOL SetCurBookMark(int index, BOOL force) override;
    int GetTabID() override { return -1; }
    void* GetGuiHandle(int) override { return nullptr; }
    long UpdateTab(int, DWORD) override { return E_NOTIMPL; }
    int GetTabPos(int, int) override { return -1; }
    // Called as a tab is deleted, for views that keep data per tab.
    virtual void DelTabExtInfo(CNBVTab*) {}
    // A drag over the view: NONE off the tabs, COPY with Ctrl, else MOVE;
    // a tab other than the current one is switched to after a second.
    virtual DROPEFFECT OnDrag(COleDataObject* data, DWORD keyState, CPoint point);
    // Called by SetCurBookMark before the current tab changes.
    virtual void OnSelChange(int) {}

    void OnDraw(CDC* dc) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The tab under point when it is truncated: its rectangle, id index + 1
    // and a copy of the title (malloc'ed); -1 for no tool.
    virtual int OnToolHitTest(CPoint point, TOOLINFO* info) const;

    // The drop target's callbacks (ClUiDropForwarder).
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    void OnDragLeave();
    BOOL OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
    DROPEFFECT OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) { return kDropUseOnDrop; }
    DROPEFFECT OnDragScroll(DWORD, CPoint) { return DROPEFFECT_NONE; }

    // Appends a tab; lays out; the new count.
    int AddTab(LPCSTR title);
    // Appends a tab with the caller's object and data; with a bitmap id
    // the bitmap of the current resource module becomes its picture (which
    // lays out), without one nothing is laid out. The new count.
    int AddTab(LPCSTR title, int bitmapId, CObject* object, void* data);
    CNBVTab* GetTab(int index) const;
    CNBVTab* GetCurTab() const { return GetTab(m_nCurTab); }
    CWnd* GetCurSubWnd() const { return m_pCurWnd; }
    void GetSubClientRect(RECT* rect) const { *rect = m_rcContent; }
    // The tab takes window and its ownership; the window goes onto the
    // content rectangle, shown when the tab is current. FALSE for a bad
    // index or a null window.
    BOOL SetWindowInTab(int index, CWnd* window);
    // Shows window on the content rectangle with the focus, hiding the
    // previous one; TRUE when it already was current, FALSE for null.
    BOOL SetActiveSubWindow(CWnd* window);
    // The tab under point with its rectangle, -1 for none.
    int HitTest(POINT* point, RECT* out) const;
    void PostSetCurBookMark(int index, int force);
    void DelaySetCurBookMark(int index) { m_switch.Delay(index); }
    int GetPendingSwitch() const { return m_switch.GetPending(); }
    // The tab font becomes a copy of font and the view lays out; FALSE
    // (the old font stays) for an unusable font.
    BOOL SetTabFont(CFont* font);
    DWORD SetStyle(DWORD style);
    DWORD SetExtStyle(DWORD style, BOOL redraw);
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExtStyle() const { return m_dwStyle; }
    void ShowProgressBar(BOOL show);
    // Without a new reference.
    ISrvProgressNotify* GetProgressNotify();

    // Lays the tabs out for the client area now.
    void LayoutTabs();
    const CNBTabLayout& GetLayout() const { return m_layout; }
    int GetTabCapacity() const { return m_nTabCapacity; }
    int GetFirstVisibleTab() const { return m_nFirstVisible; }
    int GetVisibleTabCount() const { return m_nVisibleCount; }
    ClStatusBar& GetStatusBar() { return m_wndStatusBar; }
    ClProgressCtrl& GetProgressBar() { return m_wndProgress; }
    CBitmapButton* GetNextButton() const { return m_pNextButton; }
    CBitmapButton* GetPrevButton() const { return m_pPrevButton; }
    const CToolTipCtrl& GetToolTip() const { return m_wndToolTip; }

    // 0x4E1: the tab holding the window wParam gets the frame title lParam.
    LRESULT OnSetFrameTitleText(WPARAM wParam, LPARAM lParam);
    LRESULT OnPostedSetCurBookMark(WPARAM wParam, LPARAM lParam);
    // The drag switch timer fired (window-free callers drive it directly).
    void OnSwitchTimer() { m_switch.OnTimer(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, POINT point);
    afx_msg void OnMouseMove(UINT flags, POINT point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnNext();
    afx_msg void OnPrev();

    DECLARE_MESSAGE_MAP()

private:
    // ClTabSwitchDelay::IHost
    void StartSwitchTimer() override;
    void StopSwitchTimer() override;
    int TabUnderCursor() override;
    BOOL SwitchTab(int index) override { return SetCurBookMark(index, TRUE); }

    void AppendTab(CNBVTab* tab);
    CNBTabLayoutIn MeasureTabs() const;
    void PlaceButtons();
    CBitmapButton* MakeButton(UINT id, UINT normal, UINT pressed, UINT disabled);
    // The tab font, or the desktop's default GUI font while none is set.
    wxFont TabFont() const;

    DWORD m_dwStyle = kTabStyleDefault;
    ClStatusBar m_wndStatusBar;
    CNBVTab** m_pTabs = nullptr;
    int m_nTabCount = 0;
    int m_nTabCapacity = 0;
    BOOL m_bOwnTabs = TRUE;
    int m_nCurTab = -1;
    int m_nFirstVisible = 0;
    int m_nVisibleCount = 0;
    RECT m_rcContent{0, 0, 0, 0};
    RECT m_rcStrip{0, 0, 0, 0};
    CNBTabLayout m_layout;
    CFont m_fontTab;
    CToolTipCtrl m_wndToolTip;
    CBitmapButton* m_pNextButton = nullptr;
    CBitmapButton* m_pPrevButton = nullptr;
    CWnd* m_pCurWnd = nullptr;
    int32_t m_nPosUpdate = 0;
    ClTabSwitchDelay m_switch{this};
    CFont m_fontProgress;
    ClProgressCtrl m_wndProgress;
    ClUiDropForwarder<CNBTabView> m_dropTarget{this};
};
