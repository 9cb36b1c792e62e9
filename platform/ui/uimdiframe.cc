/*
 * Implements an MDI main frame and its child frames over a tabbed notebook whose pages are the
 * children's windows. A page change, whether made by the user or by code, ends in SyncActive,
 * which compares the shown page with the recorded active child, tells both children and switches
 * the menu. A child joins the book once its window exists and leaves it while that window is being
 * destroyed. Frames refer to each other by window handle and look the object up at each use, so no
 * pointer between them has to be kept valid.
 */
#include "platform/ui/uimdiframe.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwinapp.h"
#include "platform/ui/uiwindows.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_DESTROY()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateWindowTile)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateWindowTile)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_DESTROY()
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {

// The book of pages. A split puts a page in a tab row of its own beside
// the others; its share of the book is the split size while one is set
// (tiling), else the toolkit's.
class ClUiMdiBook : public wxAuiNotebook {
public:
    explicit ClUiMdiBook(wxWindow* parent)
        : wxAuiNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_EXTERNAL_MOVE |
                            wxAUI_NB_SCROLL_BUTTONS)
    {
    }
    // Pixel size for new splits, set only while MDITile runs. The default size has a width of 0,
    // which leaves the choice to the toolkit.
    wxSize m_splitSize;

protected:
    wxSize CalculateNewSplitSize() override
    {
        return m_splitSize.x > 0 ? m_splitSize : wxAuiNotebook::CalculateNewSplitSize();
    }
};

// The cast gives null for a window that is not the book, and callers treat null as having no pages
// to work on.
ClUiMdiBook* Book(HWND client)
{
    return dynamic_cast<ClUiMdiBook*>(UiFindWindow(client));
}

}  // namespace

// --- The main frame ----------------------------------------------------------

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    auto* book = new ClUiMdiBook(GetWxWindow());
    m_hWndMDIClient = UiHandle(book);
    const HWND self = m_hWnd;
    // The handler captures the handle instead of the frame and looks the frame up at each event,
    // so an event that comes when the frame object is gone does nothing.
    book->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [self](wxAuiNotebookEvent& event) {
        event.Skip();
        if (auto* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(self)))
            frame->SyncActive();
    });
    return TRUE;
}

// Reads the recorded handle, not the book's selection, so between a page change and SyncActive it
// still gives the previous child.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(m_hWndActiveChild));
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    wxWindow* window = child != nullptr ? child->GetWxWindow() : nullptr;
    if (book == nullptr || window == nullptr)
        return;
    const int page = book->GetPageIndex(window);
    if (page == wxNOT_FOUND)
        return;
    // ChangeSelection sends no page-changed event, unlike a click on a tab, so SyncActive has to
    // be called here.
    book->ChangeSelection(static_cast<size_t>(page));
    SyncActive();
}

void CMDIFrameWnd::MDITile(int how)
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    const size_t count = book != nullptr ? book->GetPageCount() : 0;
    if (count == 0)
        return;
    // Remembered before the pages move, since removing and adding them can change the selection
    // and with it the recorded active child.
    CMDIChildWnd* active = MDIGetActive();
    // All pages in one row first, in their order, whatever earlier splits
    // or the user's drags made; then every page but the first gets a row of
    // its own beside the last, an equal share of the book each.
    std::vector<std::pair<wxWindow*, wxString>> pages;
    // Runs backwards so that the indexes still to be visited stay valid as pages go, while
    // inserting at the front keeps the original order. RemovePage takes the page out without
    // destroying its window.
    for (size_t i = count; i-- > 0;) {
        pages.insert(pages.begin(), {book->GetPage(i), book->GetPageText(i)});
        book->RemovePage(i);
    }
    for (const auto& [window, text] : pages)
        book->AddPage(window, text, false);
    const wxSize size = book->GetClientSize();
    const int share = static_cast<int>(count);
    // Four pages in a client area of 1200 by 800 give 300 by 200. The lower bound of 1 matters for
    // tiny windows: a width of 0 would make CalculateNewSplitSize ignore the share.
    book->m_splitSize = wxSize(std::max(1, size.x / share), std::max(1, size.y / share));
    for (size_t i = 1; i < count; ++i)
        book->Split(i, how == MDITILE_HORIZONTAL ? wxBOTTOM : wxRIGHT);
    // Cleared so that a later split, such as a tab the user drags out, gets the toolkit's size
    // again.
    book->m_splitSize = wxSize();
    // Selects the remembered page again; without one, whichever page the book now shows becomes
    // the active child.
    if (active != nullptr)
        MDIActivate(active);
    else
        SyncActive();
}

void CMDIFrameWnd::OnWindowTileHorz()
{
    MDITile(MDITILE_HORIZONTAL);
}

void CMDIFrameWnd::OnWindowTileVert()
{
    MDITile(MDITILE_VERTICAL);
}

void CMDIFrameWnd::OnUpdateWindowTile(CCmdUI* ui)
{
    ui->Enable(MDIGetActive() != nullptr);
}

void CMDIFrameWnd::MDINext()
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    if (book == nullptr || book->GetPageCount() == 0)
        return;
    // With three pages, selection 2 gives (2 + 1) % 3 = 0. With nothing selected, wxNOT_FOUND is
    // -1 and the result is page 0.
    const int next = (book->GetSelection() + 1) % static_cast<int>(book->GetPageCount());
    book->ChangeSelection(static_cast<size_t>(next));
    SyncActive();
}

int CMDIFrameWnd::GetMDIChildCount() const
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    return book != nullptr ? static_cast<int>(book->GetPageCount()) : 0;
}

void CMDIFrameWnd::SyncActive()
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    const int page = book != nullptr ? book->GetSelection() : wxNOT_FOUND;
    const HWND shown = page != wxNOT_FOUND ? UiHandle(book->GetPage(static_cast<size_t>(page))) : nullptr;
    // An unchanged page notifies nobody, so extra calls, for example from both the page event and
    // MDIActivate, tell the children only once.
    if (shown == m_hWndActiveChild) {
        // The last child going leaves no child active: the frame's own menu returns.
        UpdateFrameMenu();
        return;
    }
    auto* previous = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(m_hWndActiveChild));
    auto* next = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(shown));
    // Recorded before the children are told: MDIGetActive already gives the new child inside their
    // handlers, and a nested call for the same page stops at the comparison above.
    m_hWndActiveChild = shown;
    if (previous != nullptr)
        previous->OnMDIActivate(FALSE, next, previous);
    if (next != nullptr)
        next->OnMDIActivate(TRUE, next, previous);
    UpdateFrameMenu();
}

BOOL CMDIFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDResource = resourceId;
    // Fills the menu cache before the window is created. DefaultMenu would otherwise insert an
    // empty entry for this id, which MenuOf would take as already read. The id must be set first,
    // since DefaultMenu looks it up.
    MenuOf(resourceId);
    if (!CFrameWnd::LoadFrame(resourceId, style, parent, context))
        return FALSE;
    UpdateFrameMenu(TRUE);
    return TRUE;
}

// An id without resources is cached as an empty entry, so it is looked up only once. References
// into a std::map stay valid when other ids are added, so a returned menu can be held across
// further calls.
const ClUiFrameMenu& CMDIFrameWnd::MenuOf(UINT resourceId)
{
    auto found = m_menus.find(resourceId);
    if (found == m_menus.end()) {
        found = m_menus.emplace(resourceId, ClUiFrameMenu()).first;
        UiLoadFrameMenu(nullptr, resourceId, &found->second);
    }
    return found->second;
}

void CMDIFrameWnd::RefreshMenu()
{
    UpdateFrameMenu(TRUE);
}

void CMDIFrameWnd::UpdateFrameMenu(BOOL force)
{
    auto* frame = dynamic_cast<wxFrame*>(GetWxWindow());
    if (frame == nullptr)
        return;
    CMDIChildWnd* child = MDIGetActive();
    UINT id = child != nullptr ? child->GetResourceId() : m_nIDResource;
    // A child of a kind without a menu keeps the frame's own.
    if (MenuOf(id).m_bar.empty())
        id = m_nIDResource;
    // Switching between children with the same resource id keeps the bar as it is. RefreshMenu has
    // to force the rebuild, because there the contents changed while the id did not.
    if (id == m_nMenuShown && !force)
        return;
    m_nMenuShown = id;
    // Called only while the bar is being built; an invalid bitmap means the command has no
    // picture.
    const std::function<wxBitmap(UINT)> picture = [this](UINT command) {
        wxBitmap bitmap;
        return GetMenuPicture(command, &bitmap) ? bitmap : wxBitmap();
    };
    // SetMenuBar detaches the bar it replaces without deleting it, so the old one has to be
    // disposed of here.
    wxMenuBar* old = frame->GetMenuBar();
    frame->SetMenuBar(UiBuildMenuBar(MenuOf(id).m_bar, m_hWnd, picture));
    // The old bar may be the one whose command is being handled now.
    if (old != nullptr && wxTheApp != nullptr)
        wxTheApp->ScheduleForDestruction(old);
    else
        delete old;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return CFrameWnd::PreTranslateMessage(msg);
    // GetKeyState is negative while a key is down, so Ctrl+Shift+S is looked up as the key S with
    // FCONTROL | FSHIFT.
    const BYTE modifiers = static_cast<BYTE>((GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0) |
                                             (GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0) |
                                             (GetKeyState(VK_MENU) < 0 ? FALT : 0));
    // The shown menu's keys first, then the frame's own.
    const UINT key = static_cast<UINT>(msg->wParam);
    UINT command = UiFindAccelerator(MenuOf(m_nMenuShown).m_accel, key, modifiers);
    if (command == 0)
        command = UiFindAccelerator(MenuOf(m_nIDResource).m_accel, key, modifiers);
    if (command == 0)
        return CFrameWnd::PreTranslateMessage(msg);
    // This is the same message a menu item sends, so a handler cannot tell a key from a menu
    // choice. Returning TRUE keeps the key from the focused window.
    SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return TRUE;
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    wxWindow* window = child->GetWxWindow();
    if (book == nullptr || window == nullptr)
        return;
    // The book shows a page only when its window is shown.
    window->Show();
    // Added without being selected; MDIActivate then selects the page and tells both the old and
    // the new child.
    book->AddPage(window, UiText(child->GetWindowText()), false);
    MDIActivate(child);
}

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child)
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    wxWindow* window = child->GetWxWindow();
    if (book == nullptr || window == nullptr)
        return;
    const int page = book->GetPageIndex(window);
    // Only the page goes. The window is already being destroyed, as this is called from the
    // child's OnDestroy.
    if (page != wxNOT_FOUND)
        book->RemovePage(static_cast<size_t>(page));
    // The going child is not told; the page shown now becomes active.
    if (m_hWndActiveChild == child->m_hWnd)
        m_hWndActiveChild = nullptr;
    SyncActive();
}

void CMDIFrameWnd::SetPageText(CMDIChildWnd* child, LPCSTR text)
{
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    wxWindow* window = child->GetWxWindow();
    if (book == nullptr || window == nullptr)
        return;
    if (const int page = book->GetPageIndex(window); page != wxNOT_FOUND)
        book->SetPageText(static_cast<size_t>(page), UiText(text != nullptr ? text : ""));
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMDIChildWnd* child = MDIGetActive(); child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::RecalcLayout(BOOL)
{
    // Moving the bars or the book can ask for a new layout, and the flag turns such nested calls
    // away.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    // The bars take their room; the book of pages gets the rest.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    // With reposQuery nothing is moved; the call only reports the rectangle the bars leave free.
    RECT rest{0, 0, 0, 0};
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rest);
    // Bars larger than the frame can leave a negative rest: left 0 and right -10 become an empty
    // width of 0 before the book is moved.
    if (rest.right < rest.left)
        rest.right = rest.left;
    if (rest.bottom < rest.top)
        rest.bottom = rest.top;
    if (m_hWndMDIClient != nullptr)
        UiMoveWindow(m_hWndMDIClient, &rest, TRUE);
    m_bInRecalcLayout = FALSE;
}

void CMDIFrameWnd::OnDestroy()
{
    // The children go after this: none of them looks for its page any more.
    m_hWndMDIClient = nullptr;
    m_hWndActiveChild = nullptr;
    CFrameWnd::OnDestroy();
}

LRESULT CMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    ClUiMdiBook* book = Book(m_hWndMDIClient);
    if (book == nullptr)
        return 0;
    // The handles are copied first because an update handler may close or reorder pages. Each one
    // is looked up again before its message is sent, so a child that has gone meanwhile is
    // skipped.
    std::vector<HWND> children;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        children.push_back(UiHandle(book->GetPage(i)));
    for (HWND child : children) {
        if (CWnd::FromHandlePermanent(child) != nullptr)
            UiSendMessage(child, WM_IDLEUPDATECMDUI, wParam, lParam);
    }
    return 0;
}

// --- The child frames ----------------------------------------------------------

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD, CWnd* parent, CCreateContext* context)
{
    m_nIDResource = resourceId;
    auto* frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, parent != nullptr ? parent : AfxGetMainWnd());
    wxWindow* client = frame != nullptr ? UiFindWindow(frame->m_hWndMDIClient) : nullptr;
    if (client == nullptr) {
        // The object deletes itself on failure, so a caller that gets FALSE must not touch it
        // again.
        delete this;
        return FALSE;
    }
    // Set before CreateEx so that GetMDIFrame already works for messages that arrive during
    // creation.
    m_hWndMDIFrame = frame->m_hWnd;
    const wxSize size = client->GetClientSize();
    // A refused creation has deleted the frame already.
    if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, size.x, size.y, frame->m_hWndMDIClient, 0,
                  context))
        return FALSE;
    // A title set during creation found no page to label; AddChild now reads it from the window.
    frame->AddChild(this);
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(m_hWndMDIFrame));
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*)
{
    // OnActivateView takes the view gaining activation, then the one losing it. Only this child's
    // own view is passed, and the other place stays null.
    if (CView* view = GetActiveView())
        view->OnActivateView(activate, activate ? view : nullptr, activate ? nullptr : view);
}

void CMDIChildWnd::OnDestroy()
{
    // The document closes with its last window: find whether a view of it
    // lives outside this frame.
    CView* view = GetActiveView();
    // Without an active view, the window in the first pane is used if it is a view; otherwise no
    // document is closed.
    if (view == nullptr)
        view = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)));
    CDocument* document = view != nullptr ? view->GetDocument() : nullptr;
    wxWindow* self = GetWxWindow();
    if (document != nullptr && self != nullptr) {
        // The pointer doubles as the verdict: a view whose window lies outside this frame sets it
        // to null and the document stays open. With views in frames A and B, destroying A finds
        // the one in B and closes nothing. Views without a window do not count.
        for (POSITION pos = document->GetFirstViewPosition(); pos != nullptr;) {
            CView* other = document->GetNextView(pos);
            wxWindow* window = other != nullptr ? other->GetWxWindow() : nullptr;
            if (window != nullptr && !self->IsDescendant(window))
                document = nullptr;
            if (document == nullptr)
                break;
        }
    }
    // Decided now, while the views still have their windows, and carried out in PostNcDestroy.
    m_pDocumentToClose = document;
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->RemoveChild(this);
    CFrameWnd::OnDestroy();
}

void CMDIChildWnd::PostNcDestroy()
{
    // Copied to a local because the member is gone after the base call.
    CDocument* document = m_pDocumentToClose;
    CFrameWnd::PostNcDestroy();  // deletes this
    if (document != nullptr)
        document->OnCloseDocument();
}

LRESULT CMDIChildWnd::OnSetText(WPARAM, LPARAM lParam)
{
    // The default handling runs first and supplies the result; the tab then gets the same text.
    const LRESULT result = Default();
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->SetPageText(this, reinterpret_cast<LPCSTR>(lParam));
    return result;
}
