/*
 * Keeps an array of tabs, each with an optional window, and shows the current tab's window in the
 * content rectangle. Changes of size, font or style go through LayoutTabs, which measures the
 * tabs, stores the geometry in m_layout and moves the child windows; painting and hit tests then
 * read that stored layout, so it must be renewed when the tabs change. Clicks and posted requests
 * meet in SetCurBookMark, which checks the index. A drag over the tabs first waits on a timer run
 * through m_switch.
 */
#include "classlib/ui/cnbtabview.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "classlib/ui/cnbtabpaint.h"
#include "classlib/ui/cnbvtab.h"
#include "classlib/ui/kitresources.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNCREATE(CNBTabView, ClSfcTabViewRoot)

BEGIN_MESSAGE_MAP(CNBTabView, ClSfcTabViewRoot)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_COMMAND(kTabNextButtonId, OnNext)
ON_COMMAND(kTabPrevButtonId, OnPrev)
ORV_ON_WM(WM_NB_SETCURBOOKMARK, return self->OnPostedSetCurBookMark(w, l);)
ORV_ON_WM(WM_NB_SETFRAMETITLE, return self->OnSetFrameTitleText(w, l);)
END_MESSAGE_MAP()

namespace {

// The kit's scroll button pictures.
constexpr UINT kNextNormal = 29190, kNextPressed = 29191, kNextDisabled = 29189;
constexpr UINT kPrevNormal = 29192, kPrevPressed = 29193, kPrevDisabled = 29194;

constexpr int kInitialCapacity = 8;

}  // namespace

CNBTabView::CNBTabView() : m_pTabs(new CNBVTab*[kInitialCapacity]), m_nTabCapacity(kInitialCapacity) {}

CNBTabView::~CNBTabView()
{
    // No layout is wanted here, as the view is going away. The tabs must go before m_pTabs, the
    // array that holds their pointers, is deleted.
    ResetTabs(FALSE);
    m_dropTarget.Revoke();
    delete m_pNextButton;
    delete m_pPrevButton;
    delete[] m_pTabs;
}

// Empties the view but keeps the array and its capacity for later tabs. The tabs themselves are
// deleted only when m_bOwnTabs is set; otherwise they stay with whoever owns them. With layout
// set, a new layout is made only if there were tabs to remove.
void CNBTabView::ResetTabs(BOOL layout)
{
    const int had = m_nTabCount;
    if (m_bOwnTabs) {
        for (int i = 0; i < m_nTabCount; ++i)
            delete m_pTabs[i];
    }
    m_nTabCount = 0;
    m_nFirstVisible = 0;
    m_nVisibleCount = 0;
    m_nCurTab = -1;
    // Dropped together with the tabs, so that a later layout or switch does not touch a window
    // that belonged to one of them.
    m_pCurWnd = nullptr;
    if (layout && had > 0)
        LayoutTabs();
}

void CNBTabView::AppendTab(CNBVTab* tab)
{
    if (m_nTabCount == m_nTabCapacity) {
        // Grows by half plus 2, so the capacity goes 8, 14, 23. The extra 2 makes even a capacity
        // of 0 or 1 grow.
        const int capacity = m_nTabCapacity * 3 / 2 + 2;
        auto** grown = new CNBVTab*[capacity];
        std::memcpy(grown, m_pTabs, sizeof(CNBVTab*) * m_nTabCount);
        delete[] m_pTabs;
        m_pTabs = grown;
        m_nTabCapacity = capacity;
    }
    m_pTabs[m_nTabCount++] = tab;
}

// Returns the new number of tabs, not an index: the first tab added gives 1 and is reached as
// index 0.
int CNBTabView::AddTab(LPCSTR title)
{
    AppendTab(new CNBVTab(this, title));
    LayoutTabs();
    return m_nTabCount;
}

int CNBTabView::AddTab(LPCSTR title, int bitmapId, CObject* object, void* data)
{
    auto* tab = new CNBVTab(this, title);
    tab->m_pObject = object;
    tab->m_pData = data;
    AppendTab(tab);
    // An id of 0 means a tab without a picture.
    if (bitmapId != 0) {
        CBitmap picture;
        picture.LoadBitmap(static_cast<UINT>(bitmapId));
        tab->SetPicture(&picture, nullptr);
    }
    return m_nTabCount;
}

CNBVTab* CNBTabView::GetTab(int index) const
{
    return index >= 0 && index < m_nTabCount ? m_pTabs[index] : nullptr;
}

// Returns FALSE for an index out of range, and for the current tab unless force is set; force runs
// the whole switch again for the same tab.
BOOL CNBTabView::SetCurBookMark(int index, BOOL force)
{
    if (index < 0 || index >= m_nTabCount)
        return FALSE;
    if (index == m_nCurTab && !force)
        return FALSE;
    // Called before anything is changed, so m_nCurTab still names the old tab while it runs.
    OnSelChange(index);
    // OnSelChange may have changed the tabs.
    CNBVTab* tab = GetTab(index);
    if (tab == nullptr)
        return FALSE;
    m_nCurTab = index;
    // A tab without a window only hides the previous one, which leaves the painted content
    // rectangle in view.
    if (tab->m_pWnd != nullptr) {
        SetActiveSubWindow(tab->m_pWnd);
    } else if (m_pCurWnd != nullptr) {
        m_pCurWnd->ShowWindow(SW_HIDE);
        m_pCurWnd = nullptr;
    }
    if (CDocument* document = GetDocument())
        document->SetTitle(tab->m_strFrameTitle);
    // The current tab is drawn differently, so the picture must be renewed. No erase is needed,
    // since OnDraw covers the client area, and UpdateWindow paints at once instead of waiting for
    // the message queue.
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

// Gives the window to the tab. From then on the view may delete it, as happens here to the tab's
// earlier window when another replaces it.
BOOL CNBTabView::SetWindowInTab(int index, CWnd* window)
{
    CNBVTab* tab = GetTab(index);
    if (tab == nullptr || window == nullptr)
        return FALSE;
    // Passing the window the tab already has must not delete it; it is then only placed and shown
    // or hidden again.
    if (tab->m_pWnd != window) {
        // Cleared before the delete, because SetActiveSubWindow would otherwise hide a window that
        // no longer exists.
        if (m_pCurWnd == tab->m_pWnd)
            m_pCurWnd = nullptr;
        delete tab->m_pWnd;
        tab->m_pWnd = window;
    }
    window->MoveWindow(m_rcContent, FALSE);
    if (index == m_nCurTab)
        SetActiveSubWindow(window);
    else
        window->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CNBTabView::SetActiveSubWindow(CWnd* window)
{
    if (window == nullptr)
        return FALSE;
    if (window == m_pCurWnd)
        return TRUE;
    // The new window is shown and given the focus before the old one is hidden, so the focus has
    // already left the old window and the content area is not bared in between.
    window->MoveWindow(m_rcContent, TRUE);
    window->ShowWindow(SW_SHOW);
    window->SetFocus();
    if (m_pCurWnd != nullptr)
        m_pCurWnd->ShowWindow(SW_HIDE);
    m_pCurWnd = window;
    return TRUE;
}

int CNBTabView::HitTest(POINT* point, RECT* out) const
{
    return point != nullptr ? CNBHitTestTabs(m_layout, m_dwStyle, *point, out) : -1;
}

// Returns before the switch is made; that happens when the message is handled. An index of -1
// survives the casts to WPARAM and back and is then refused by the range check.
void CNBTabView::PostSetCurBookMark(int index, int force)
{
    PostMessage(WM_NB_SETCURBOOKMARK, static_cast<WPARAM>(index), force);
}

LRESULT CNBTabView::OnPostedSetCurBookMark(WPARAM wParam, LPARAM lParam)
{
    // The tabs may have changed since it was posted: the range check decides.
    SetCurBookMark(static_cast<int>(wParam), static_cast<BOOL>(lParam));
    return 1;
}

// wParam is the handle of a tab's window and lParam the text, which must still be valid when the
// message is handled. Null or empty text clears the tab's stored title and leaves the document's
// title alone. A handle that matches no tab changes nothing, yet the result is still 1.
LRESULT CNBTabView::OnSetFrameTitleText(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        return 0;
    const auto window = reinterpret_cast<HWND>(wParam);
    for (int i = 0; i < m_nTabCount; ++i) {
        CNBVTab* tab = m_pTabs[i];
        if (tab->m_pWnd == nullptr || tab->m_pWnd->m_hWnd != window)
            continue;
        tab->m_strFrameTitle.Empty();
        const auto text = reinterpret_cast<LPCSTR>(lParam);
        if (text != nullptr && *text != '\0') {
            tab->m_strFrameTitle = text;
            if (CDocument* document = GetDocument())
                document->SetTitle(text);
        }
        break;
    }
    return 1;
}

BOOL CNBTabView::SetTabFont(CFont* font)
{
    if (font == nullptr || !m_fontTab.CopyFrom(*font))
        return FALSE;
    // Text widths and tab heights depend on the font, so the old layout no longer fits.
    LayoutTabs();
    return TRUE;
}

// Replaces the whole style word. To change one flag, pass the other flags along with it; the
// returned value is the style before the call.
DWORD CNBTabView::SetStyle(DWORD style)
{
    const DWORD previous = m_dwStyle;
    m_dwStyle = style;
    LayoutTabs();
    return previous;
}

DWORD CNBTabView::SetExtStyle(DWORD style, BOOL redraw)
{
    const DWORD previous = m_dwStyle;
    m_dwStyle = style;
    // Without redraw only the style word changes, and m_layout keeps the geometry of the earlier
    // style until the next LayoutTabs.
    if (redraw) {
        Invalidate(TRUE);
        LayoutTabs();
    }
    return previous;
}

void CNBTabView::ShowProgressBar(BOOL show)
{
    m_wndProgress.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

ISrvProgressNotify* CNBTabView::GetProgressNotify()
{
    // Points into a member of this view, so it must not be used after the view is gone.
    return &m_wndProgress.m_xProgressNotify;
}

// Both MeasureTabs and OnDraw take the font from here, which keeps the measured widths in step
// with the drawn titles.
wxFont CNBTabView::TabFont() const
{
    if (!m_fontTab.IsEmpty())
        return m_fontTab.GetToolkitFont();
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

CNBTabLayoutIn CNBTabView::MeasureTabs() const
{
    CNBTabLayoutIn in;
    GetClientRect(&in.m_rcClient);
    in.m_dwStyle = m_dwStyle;
    in.m_nFirstVisible = m_nFirstVisible;
    in.m_tabs.resize(static_cast<size_t>(m_nTabCount));
    wxWindow* window = GetWxWindow();
    std::unique_ptr<wxClientDC> dc;
    // Without a toolkit window there is nothing to measure text with, so the font height and text
    // widths stay 0 while icon and picture sizes are still passed on.
    if (window != nullptr) {
        dc = std::make_unique<wxClientDC>(window);
        dc->SetFont(TabFont());
        in.m_nFontHeight = dc->GetCharHeight();
    }
    for (int i = 0; i < m_nTabCount; ++i) {
        const CNBVTab* tab = m_pTabs[i];
        CNBTabMeasure& measure = in.m_tabs[static_cast<size_t>(i)];
        if (dc != nullptr)
            measure.m_nTextWidth = dc->GetTextExtent(UiText(tab->m_strTitle)).x;
        measure.m_nIconWidth = tab->m_nIconWidth;
        measure.m_nIconHeight = tab->m_nIconHeight;
        measure.m_nPictureWidth = tab->m_nPictureWidth;
        measure.m_nPictureHeight = tab->m_nPictureHeight;
    }
    return in;
}

// Must run after changes to the tabs, style, font or size. The results are copied into the tabs
// and members first, so these are set even before the window exists; only the part after the
// window check touches child windows.
void CNBTabView::LayoutTabs()
{
    m_layout = CNBLayoutTabs(MeasureTabs());
    for (int i = 0; i < m_nTabCount; ++i) {
        const CNBTabSize& size = m_layout.m_tabs[static_cast<size_t>(i)];
        m_pTabs[i]->m_nTabWidth = size.m_nWidth;
        m_pTabs[i]->m_nTabHeight = size.m_nHeight;
        m_pTabs[i]->m_bTruncated = size.m_bTruncated;
    }
    // Read back because the layout has the last word on which tab comes first; OnNext and OnPrev
    // only propose a value.
    m_nFirstVisible = m_layout.m_nFirstVisible;
    m_nVisibleCount = m_layout.m_nVisibleCount;
    m_rcContent = m_layout.m_rcContent;
    m_rcStrip = m_layout.m_rcStrip;
    if (GetWxWindow() == nullptr)
        return;
    // Only the shown window is moved. The others get the current rectangle in SetActiveSubWindow
    // when their turn comes.
    if (m_pCurWnd != nullptr)
        m_pCurWnd->MoveWindow(m_rcContent, TRUE);
    PlaceButtons();
    if ((m_dwStyle & kTabStyleStatusBar) != 0) {
        m_wndStatusBar.MoveWindow(m_layout.m_rcStatusBar, TRUE);
        m_wndProgress.MoveWindow(m_layout.m_rcProgress, TRUE);
        m_wndStatusBar.ShowWindow(SW_SHOWNA);
    } else {
        m_wndStatusBar.ShowWindow(SW_HIDE);
    }
    // The whole view is one off-screen picture; the strip and the content
    // frame change together.
    Invalidate(FALSE);
}

CBitmapButton* CNBTabView::MakeButton(UINT id, UINT normal, UINT pressed, UINT disabled)
{
    auto* button = new CBitmapButton;
    // Must live until LoadBitmaps has run, since it makes the kit's module the source of the
    // pictures.
    SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
    if (!button->Create(nullptr, WS_CHILD | BS_OWNERDRAW, RECT{0, 0, 20, 25}, this, id)) {
        delete button;
        return nullptr;
    }
    // The third picture is for the focused state, which looks the same as the normal one.
    button->LoadBitmaps(normal, pressed, normal, disabled);
    return button;
}

// The buttons are made the first time tabs overflow, then hidden and reused rather than deleted.
// If making one fails its pointer stays null, and the next layout that needs it tries again.
void CNBTabView::PlaceButtons()
{
    if (!m_layout.m_bButtons) {
        if (m_pNextButton != nullptr)
            m_pNextButton->ShowWindow(SW_HIDE);
        if (m_pPrevButton != nullptr)
            m_pPrevButton->ShowWindow(SW_HIDE);
        return;
    }
    if (m_pNextButton == nullptr)
        m_pNextButton = MakeButton(kTabNextButtonId, kNextNormal, kNextPressed, kNextDisabled);
    if (m_pPrevButton == nullptr)
        m_pPrevButton = MakeButton(kTabPrevButtonId, kPrevNormal, kPrevPressed, kPrevDisabled);
    if (m_pNextButton != nullptr) {
        m_pNextButton->MoveWindow(m_layout.m_rcNext, TRUE);
        m_pNextButton->EnableWindow(m_layout.m_bNextEnabled);
        m_pNextButton->ShowWindow(SW_SHOW);
    }
    if (m_pPrevButton != nullptr) {
        m_pPrevButton->MoveWindow(m_layout.m_rcPrev, TRUE);
        m_pPrevButton->EnableWindow(m_layout.m_bPrevEnabled);
        m_pPrevButton->ShowWindow(SW_SHOW);
    }
}

void CNBTabView::OnNext()
{
    // Moves on by one tab while some are hidden after the last visible one. With 6 tabs and 3
    // visible, a first index of 2 becomes 3, and then 3 + 3 = 6 stops it.
    if (m_nFirstVisible + m_nVisibleCount < m_nTabCount) {
        ++m_nFirstVisible;
        LayoutTabs();
    }
}

void CNBTabView::OnPrev()
{
    if (m_nFirstVisible > 0) {
        --m_nFirstVisible;
        LayoutTabs();
    }
}

BOOL CNBTabView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!ClSfcTabViewRoot::PreCreateWindow(cs))
        return FALSE;
    // WS_CLIPCHILDREN keeps the blit in OnDraw from painting over the tab's window, the buttons
    // and the status bar. The client edge is removed because the view draws its own frame.
    cs.style |= static_cast<LONG>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

// The status bar has to exist before the progress bar, which is its child. Returning -1 makes the
// creation of the view fail.
int CNBTabView::OnCreate(LPCREATESTRUCT cs)
{
    if (ClSfcTabViewRoot::OnCreate(cs) == -1)
        return -1;
    m_wndToolTip.Create(this);
    m_wndToolTip.Activate(TRUE);
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, AFX_IDW_STATUS_BAR))
        return -1;
    const UINT indicator = ID_SEPARATOR;
    m_wndStatusBar.SetIndicators(&indicator, 1);
    m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    RECT bar;
    m_wndStatusBar.GetClientRect(&bar);
    // Centres a strip 10 pixels high: a bar from 0 to 22 gives top 6 and bottom 16. A bar of 10 or
    // less is used whole.
    if (bar.bottom - bar.top > 10) {
        bar.top += (bar.bottom - bar.top - 10) / 2;
        bar.bottom = bar.top + 10;
    }
    if (!m_wndProgress.Create(0, bar, &m_wndStatusBar, kTabProgressId))
        return -1;
    m_fontProgress.CreateFrom(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Smaller());
    if (wxWindow* progress = m_wndProgress.GetWxWindow())
        progress->SetFont(m_fontProgress.GetToolkitFont());
    // Both bars are created whatever the style says and merely hidden here, so LayoutTabs can show
    // the status bar if the style gains the flag later.
    if ((m_dwStyle & kTabStyleStatusBar) == 0) {
        m_wndStatusBar.ShowWindow(SW_HIDE);
        m_wndProgress.ShowWindow(SW_HIDE);
    }
    m_dropTarget.Register(this);
    return 0;
}

void CNBTabView::OnDestroy()
{
    // Done while the window still exists, as the timers belong to it.
    KillTimer(kTabTimerSwitch);
    KillTimer(kTabTimerPos);
    ClSfcTabViewRoot::OnDestroy();
}

void CNBTabView::OnSize(UINT type, int cx, int cy)
{
    ClSfcTabViewRoot::OnSize(type, cx, cy);
    LayoutTabs();
}

void CNBTabView::OnLButtonDown(UINT, POINT point)
{
    const int hit = HitTest(&point, nullptr);
    // A click on the current tab does nothing, so it neither repeats OnSelChange nor moves the
    // focus.
    if (hit >= 0 && hit != m_nCurTab)
        SetCurBookMark(hit, TRUE);
    Default();
}

void CNBTabView::OnMouseMove(UINT, POINT point)
{
    TOOLINFO tool{};
    tool.cbSize = sizeof(tool);
    if (OnToolHitTest(CPoint(point), &tool) >= 0)
        m_wndToolTip.SetCurrentTool(&tool);
    else
        m_wndToolTip.SetCurrentTool(nullptr);
    Default();
}

// Reports only tabs whose title was narrowed, since the others can be read in full. Ids are the
// index plus 1, so tab 0 gives 1, and -1 means no tool.
int CNBTabView::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    RECT rect;
    const int hit = HitTest(&point, &rect);
    if (hit < 0 || !m_pTabs[hit]->m_bTruncated)
        return -1;
    if (info != nullptr) {
        info->hwnd = m_hWnd;
        info->uId = static_cast<UINT_PTR>(hit) + 1;
        info->rect = rect;
        info->lpszText = ::strdup(m_pTabs[hit]->m_strTitle);
    }
    return hit + 1;
}

void CNBTabView::OnTimer(UINT_PTR id)
{
    if (id == kTabTimerSwitch) {
        m_switch.OnTimer();
        return;
    }
    if (id == kTabTimerPos) {
        // The timer keeps ticking while the left button is held. The first tick after its release
        // puts the current window in the content rectangle and ends the timer.
        if (!wxGetMouseState().LeftIsDown()) {
            if (m_pCurWnd != nullptr)
                m_pCurWnd->MoveWindow(m_rcContent, TRUE);
            KillTimer(kTabTimerPos);
            m_nPosUpdate = 0;
        }
        return;
    }
    ClSfcTabViewRoot::OnTimer(id);
}

void CNBTabView::StartSwitchTimer()
{
    // The timer would repeat every second, but m_switch stops it at the first tick.
    SetTimer(kTabTimerSwitch, kTabSwitchDelayMs);
}

void CNBTabView::StopSwitchTimer()
{
    KillTimer(kTabTimerSwitch);
}

int CNBTabView::TabUnderCursor()
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return -1;
    // Uses the cursor's position at this moment, not the last drag point, and converts it because
    // the layout is in client coordinates.
    const wxPoint at = window->ScreenToClient(wxGetMousePosition());
    POINT point{at.x, at.y};
    return HitTest(&point, nullptr);
}

DROPEFFECT CNBTabView::OnDrag(COleDataObject*, DWORD keyState, CPoint point)
{
    const int hit = HitTest(&point, nullptr);
    // Off the tabs the hit is -1, which cancels a waiting switch. Over the current tab no call is
    // made: a switch waiting for tab 3 is then dropped when the timer fires, because
    // TabUnderCursor returns another index.
    if (hit != m_nCurTab)
        DelaySetCurBookMark(hit);
    if (hit < 0)
        return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CNBTabView::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDrag(data, keyState, point);
}

DROPEFFECT CNBTabView::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDrag(data, keyState, point);
}

void CNBTabView::OnDragLeave()
{
    DelaySetCurBookMark(-1);
}

void CNBTabView::OnDraw(CDC* dc)
{
    wxWindow* window = GetWxWindow();
    // The device context handle is really a pointer to the toolkit's wxDC.
    auto* target = reinterpret_cast<wxDC*>(dc->GetSafeHdc());
    if (window == nullptr || target == nullptr)
        return;
    const wxSize size = window->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // One entry for each tab, hidden ones included, because CNBPaintTabs indexes this list by tab
    // number.
    std::vector<CNBTabPaintTab> tabs(static_cast<size_t>(m_nTabCount));
    for (int i = 0; i < m_nTabCount; ++i) {
        const CNBVTab* tab = m_pTabs[i];
        CNBTabPaintTab& paint = tabs[static_cast<size_t>(i)];
        paint.m_title = UiText(tab->m_strTitle);
        paint.m_picture = tab->m_bmpPicture.GetToolkitBitmap();
        paint.m_hIcon = tab->m_hIcon;
    }
    wxBitmap buffer(size.x, size.y);
    wxMemoryDC memory(buffer);
    CNBPaintTabs(memory, size, m_layout, m_dwStyle, m_nCurTab, tabs, TabFont());
    // Only what the toolkit asks to repaint reaches the screen.
    wxCoord x = 0, y = 0, width = 0, height = 0;
    target->GetClippingBox(&x, &y, &width, &height);
    // An empty box is taken to mean that no clipping is set, so the whole picture is copied.
    if (width <= 0 || height <= 0) {
        x = y = 0;
        width = size.x;
        height = size.y;
    }
    // Source and target use the same coordinates, as the buffer is as large as the client area.
    target->Blit(x, y, width, height, &memory, x, y);
}
