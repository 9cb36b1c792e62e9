/*
 * Shows one of several registered form windows in a scrolling pane, together with a document list
 * panel and a message line. Forms are registered by handle through AddWindow, and ShowFormWindow
 * makes one current; m_hCurrent then decides where focus, conditions and clear requests go. Layout
 * is the one place that measures the children, asks m_layout for their rectangles and moves them.
 * Notifications about the search go on to the document, while running state, count and progress go
 * to the panel.
 */
#include "shell/find/nblistmanagerview.h"

#include <algorithm>
#include <cstring>

#include <wx/scrolwin.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uiminmax.h"
#include "platform/ui/uirichruns.h"
#include "platform/ui/uirtf.h"
#include "platform/ui/uiscroll.h"
#include "shell/find/findpanedoc.h"
#include "shell/find/findpanefocus.h"
#include "shell/find/findtabstops.h"
#include "shell/find/orvdoclistpanel.h"

IMPLEMENT_DYNCREATE(CNBListManagerView, CView)

BEGIN_MESSAGE_MAP(CNBListManagerView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotify)
ON_MESSAGE(WM_ORV_NEXTPANE, OnNextPane)
END_MESSAGE_MAP()

namespace {

constexpr UINT kIconId = 0xFFFF;
constexpr UINT kMessageId = 0xFFFE;
constexpr int kScrollStep = 8;

// The pane's window scrolls its children: they keep their places relative
// to the scrolled origin.
class ClListManagerWindow : public wxScrolled<wxWindow>, public ClUiControlId {};

wxScrolled<wxWindow>* ScrolledOf(const CWnd* view)
{
    // Null when the view has no window yet or has one of another kind; Layout then does nothing.
    return dynamic_cast<wxScrolled<wxWindow>*>(view->GetWxWindow());
}

RECT ChildRect(const CWnd* window)
{
    wxWindow* shown = window != nullptr ? window->GetWxWindow() : nullptr;
    if (shown == nullptr)
        return RECT{0, 0, 0, 0};
    // The toolkit gives a corner and a size, while the layout works with edges: x 10, width 100
    // becomes left 10, right 110. The place is relative to the parent and moves with scrolling.
    const wxRect r = shown->GetRect();
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

CNBListManagerView::CNBListManagerView() = default;

CNBListManagerView::~CNBListManagerView() = default;

wxWindow* CNBListManagerView::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                             long toolkitStyle)
{
    auto* window = new ClListManagerWindow();
    // Hidden before it is created, so that the window does not appear before its colour and scroll
    // step are set.
    window->Hide();
    window->Create(parent, toolkitId, at, size, toolkitStyle);
    window->SetScrollRate(kScrollStep, kScrollStep);
    window->SetBackgroundColour(UiColour(GetSysColor(COLOR_BTNFACE)));
    return window;
}

BOOL CNBListManagerView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The scroll bar styles must be in the structure before the base class gets it.
    cs.style |= static_cast<LONG>(WS_HSCROLL | WS_VSCROLL);
    return CView::PreCreateWindow(cs);
}

int CNBListManagerView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // The panel comes first because its font sets the measure for the rest. A failure here answers
    // -1, which makes the creation of the view fail.
    m_pPanel = std::make_unique<ClOrvDocListPanel>();
    if (!m_pPanel->Create(this))
        return -1;
    wxWindow* panel = m_pPanel->GetWxWindow();
    // Four by eight dialog units are one average character's width by one character's height, so
    // the layout's base follows the panel's font. IconSize and MessageHeight below are asked for
    // after SetBase for this reason.
    const wxSize unit = panel->ConvertDialogToPixels(wxSize(4, 8));
    m_layout.SetBase(SIZE{unit.x, unit.y});

    const SIZE icon = m_layout.IconSize();
    // The widths are 0 for now; Layout gives the icon and the message their real rectangles once a
    // form is current.
    m_wndIcon.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, icon.cy}, this, kIconId);
    m_wndMessage.Create(WS_CHILD | WS_BORDER | ES_READONLY, RECT{0, 0, 0, m_layout.MessageHeight()}, this,
                        kMessageId);
    if (wxWindow* message = m_wndMessage.GetWxWindow()) {
        message->SetBackgroundColour(UiColour(GetSysColor(COLOR_INFOBK)));
        message->SetForegroundColour(UiColour(GetSysColor(COLOR_INFOTEXT)));
        message->SetFont(panel->GetFont());
    }
    return 0;
}

void CNBListManagerView::OnDestroy()
{
    // The document is told while the view still has its window and children, before the base class
    // handles the destruction.
    if (ClFindPaneDoc* doc = Doc())
        doc->OnListManagerGone();
    CView::OnDestroy();
}

void CNBListManagerView::OnDraw(CDC*)
{
}

ClFindPaneDoc* CNBListManagerView::Doc() const
{
    return FindPaneDocOf(GetDocument());
}

CWnd* CNBListManagerView::Current() const
{
    // The handle may outlive its window, so it is looked up each time; a form that has been
    // destroyed counts as no form, and callers must expect null.
    return UiFindWindow(m_hCurrent) != nullptr ? CWnd::FromHandle(m_hCurrent) : nullptr;
}

int CNBListManagerView::AddWindow(HWND window, BOOL show)
{
    if (UiFindWindow(window) == nullptr)
        return 0;
    // A handle is kept once, however often it is added; adding it again with show set still brings
    // it to the front. The answer is 1 for any live window.
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
    if (show)
        ShowFormWindow(window);
    return 1;
}

int CNBListManagerView::ShowFormWindow(HWND window)
{
    if (window == nullptr)
        return 0;
    // The form already current is left as it is: no new layout, no scrolling back and no focus
    // change.
    if (window == m_hCurrent)
        return 1;
    // A window must have gone through AddWindow before it can be shown.
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        return 0;
    // The old form is hidden before m_hCurrent changes, since Current() reads that handle.
    if (CWnd* old = Current())
        old->ShowWindow(SW_HIDE);
    m_hCurrent = window;
    // Laid out while still hidden, the form appears at its final place with the pane scrolled back
    // to its origin.
    Layout(TRUE);
    if (CWnd* shown = Current()) {
        shown->ShowWindow(SW_SHOW);
        shown->SetFocus();
    }
    return 1;
}

void CNBListManagerView::SelectCondition(int n)
{
    if (CWnd* current = Current())
        current->SendMessage(WM_ORV_SELECTCONDITION, static_cast<WPARAM>(n), 0);
}

void CNBListManagerView::SetMessage(LPCSTR text)
{
    // Before the panel exists a default font stands in.
    const wxFont font = m_pPanel != nullptr && m_pPanel->GetWxWindow() != nullptr ? m_pPanel->GetWxWindow()->GetFont()
                                                                                    : wxFont();
    if (text == nullptr || *text == '\0') {
        m_strMessage.Empty();
        UiShowPlainText(m_wndMessage, "", font, GetSysColor(COLOR_INFOTEXT));
        m_wndMessage.ShowWindow(SW_HIDE);
        return;
    }
    // The text is kept because Layout later decides from m_strMessage whether the message line is
    // visible.
    m_strMessage = text;
    const char* end = text + std::strlen(text);
    // The same call takes both kinds of text: RTF is shown as formatted runs, the rest as plain
    // text.
    if (UiIsRtf(text, end))
        UiShowRichRuns(m_wndMessage, UiReadRtf(text, end), font, GetSysColor(COLOR_INFOTEXT));
    else
        UiShowPlainText(m_wndMessage, text, font, GetSysColor(COLOR_INFOTEXT));
    m_wndMessage.ShowWindow(SW_SHOW);
}

void CNBListManagerView::SetRunning(int flag)
{
    if (m_pPanel != nullptr)
        m_pPanel->SetRunning(flag);
}

int CNBListManagerView::SetCount(int count)
{
    // Without a panel the count is 0, as the progress target below is null.
    return m_pPanel != nullptr ? m_pPanel->SetCount(count) : 0;
}

ISrvProgressNotify* CNBListManagerView::GetProgressTarget() const
{
    return m_pPanel != nullptr ? m_pPanel->GetProgressTarget() : nullptr;
}

void CNBListManagerView::OnSize(UINT, int, int)
{
    // A size message can come before OnCreate has made the panel; Layout returns early then.
    Layout(FALSE);
}

void CNBListManagerView::OnSetFocus(CWnd*)
{
    Default();
    // The pane keeps no focus for itself while it has a form.
    if (CWnd* current = Current())
        current->SetFocus();
}

void CNBListManagerView::Layout(BOOL reset)
{
    wxScrolled<wxWindow>* scrolled = ScrolledOf(this);
    if (scrolled == nullptr || m_pPanel == nullptr)
        return;
    CWnd* current = Current();
    if (current == nullptr) {
        m_pPanel->ShowWindow(SW_HIDE);
        m_wndIcon.ShowWindow(SW_HIDE);
        m_wndMessage.ShowWindow(SW_HIDE);
        // An empty virtual size leaves nothing to scroll when no form is current.
        scrolled->SetVirtualSize(0, 0);
        return;
    }
    // The form states its minimum size through this message. The structure is zeroed first, so a
    // form that does not fill it in counts as having a minimum of 0 by 0.
    MINMAXINFO limits{};
    current->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // Scrolling shifts the children, so it has to come before their rectangles are read below.
    if (reset)
        scrolled->Scroll(0, 0);
    RECT client;
    GetClientRect(&client);
    const RECT panel = ChildRect(m_pPanel.get());
    ClListManagerLayout::Input input;
    input.m_client = SIZE{client.right - client.left, client.bottom - client.top};
    input.m_form = ChildRect(current);
    input.m_minimum = SIZE{limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
    input.m_panel = SIZE{panel.right - panel.left, panel.bottom - panel.top};
    input.m_bReset = reset;
    const ClListManagerLayout::Result r = m_layout.Arrange(input);

    current->MoveWindow(r.m_form);
    m_pPanel->MoveWindow(r.m_panel);
    m_pPanel->ShowWindow(SW_SHOW);
    m_wndIcon.MoveWindow(r.m_icon);
    m_wndMessage.MoveWindow(r.m_message);
    m_wndMessage.ShowWindow(m_strMessage.IsEmpty() ? SW_HIDE : SW_SHOW);
    // The virtual size follows the arranged extent, not the client area, so a form larger than the
    // pane can be scrolled.
    scrolled->SetVirtualSize(r.m_scroll.cx, r.m_scroll.cy);
}

BOOL CNBListManagerView::PreTranslateMessage(MSG* msg)
{
    // The document gets each message first, and a nonzero answer ends its handling here.
    if (ClFindPaneDoc* doc = Doc()) {
        if (doc->PreTranslateFindMessage(msg) != 0)
            return TRUE;
    }
    return CView::PreTranslateMessage(msg);
}

LRESULT CNBListManagerView::OnUserNotify(WPARAM wParam, LPARAM lParam)
{
    ClFindPaneDoc* doc = Doc();
    if (doc == nullptr)
        return 0;
    if (wParam == ORV_FIND_SHOWLIST) {
        doc->FinishSearch();
    } else if (wParam == ORV_FIND_CLEAR) {
        // With -1 the whole search is cleared through the document; another value goes on
        // unchanged to the current form, and without a form nothing happens. The answer is 1 in
        // either case.
        if (lParam == -1)
            doc->ClearAll();
        else if (CWnd* current = Current())
            current->SendMessage(WM_SFC_USERNOTIFY, ORV_FIND_CLEAR, lParam);
    }
    return 1;
}

LRESULT CNBListManagerView::OnNextPane(WPARAM wParam, LPARAM lParam)
{
    const HWND sender = reinterpret_cast<HWND>(lParam);
    const bool backwards = wParam != 0;
    ClNextPaneSender from = ClNextPaneSender::Other;
    // The null test keeps a message without a sender from matching an empty m_hCurrent; it is
    // treated as coming from elsewhere.
    if (sender != nullptr && sender == m_hCurrent)
        from = ClNextPaneSender::Form;
    else if (m_pPanel != nullptr && sender != nullptr && sender == m_pPanel->m_hWnd)
        from = ClNextPaneSender::Panel;
    const ClNextPaneStep step = ListManagerNextPane(from, backwards);
    if (step.m_bAskFrameFirst) {
        if (CFrameWnd* frame = GetParentFrame()) {
            // The frame gets this view's own handle as the sender in place of the child's. A
            // nonzero answer means the frame dealt with the move, and the focus is not touched
            // here.
            if (const LRESULT answer = frame->SendMessage(WM_ORV_NEXTPANE, wParam, reinterpret_cast<LPARAM>(m_hWnd)))
                return answer;
        }
    }
    CWnd* target = step.m_bToForm ? Current() : m_pPanel.get();
    CWnd* stop = FindPaneTabStop(target, step.m_bLastStop);
    // With no form or no tab stop in the target the focus stays where it was, and 0 tells the
    // sender so.
    if (stop == nullptr)
        return 0;
    stop->SetFocus();
    return 1;
}
