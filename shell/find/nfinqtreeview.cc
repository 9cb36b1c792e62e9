/*
 * Hosts the inquiry tree and connects it with the search document. Creation makes the tree
 * control, sizing stretches it over the view, and the first update that finds it empty has the
 * rules object fill it. Selection changes and the Delete key go to the same rules object together
 * with the document, which is looked up at each event. Tab travels through the frame, which
 * decides whether the focus leaves.
 */
#include "shell/find/nfinqtreeview.h"

#include "platform/ui/uikeys.h"
#include "shell/find/findpanedoc.h"
#include "shell/app/guiresources.h"

IMPLEMENT_DYNCREATE(ClNfInqTreeView, CView)

BEGIN_MESSAGE_MAP(ClNfInqTreeView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_NOTIFY(TVN_SELCHANGED, ClNfInqTreeView::IDC_TREE, OnSelChanged)
ON_NOTIFY(NM_KEYDOWN, ClNfInqTreeView::IDC_TREE, OnTreeKeyDown)
ON_MESSAGE(WM_ORV_NEXTPANE, OnNextPane)
END_MESSAGE_MAP()

namespace {

// The style has no WS_VISIBLE, hence the ShowWindow after creation. TVS_SHOWSELALWAYS keeps the
// selected item marked while the focus is in another pane.
constexpr DWORD kTreeStyle = WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr UINT kIndent = 10;

}  // namespace

ClNfInqTreeView::ClNfInqTreeView() : m_rules(m_wndTree) {}

ClNfInqTreeView::~ClNfInqTreeView()
{
    SrvImageList_Release(&m_hImages);
}

int ClNfInqTreeView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // Created with an empty rectangle; OnSize gives the tree its real size.
    if (!m_wndTree.Create(kTreeStyle, RECT{0, 0, 0, 0}, this, IDC_TREE))
        return -1;
    m_wndTree.ShowWindow(SW_SHOW);
    m_wndTree.SetIndent(kIndent);
    m_hImages = GuiImageList(IDB_IMAGES, kImageWidth);
    if (m_hImages != nullptr)
        m_wndTree.SetImageList(m_hImages, TVSIL_NORMAL);
    return 0;
}

void ClNfInqTreeView::OnSize(UINT, int cx, int cy)
{
    m_wndTree.MoveWindow(0, 0, cx, cy);
}

void ClNfInqTreeView::OnSetFocus(CWnd*)
{
    m_wndTree.SetFocus();
}

void ClNfInqTreeView::OnDraw(CDC*)
{
}

void ClNfInqTreeView::OnUpdate(CView*, LPARAM, CObject*)
{
    // Filled once, on the initial update; later changes come item by item.
    if (m_wndTree.GetCount() != 0)
        return;
    ClFindPaneDoc* doc = FindPaneDocOf(GetDocument());
    if (doc != nullptr)
        m_rules.Fill(doc->GetInquiry(), doc);
}

int ClNfInqTreeView::UpdateItem(TInquiryItem* item)
{
    return m_rules.UpdateItem(item);
}

void ClNfInqTreeView::OnSelChanged(NMHDR* header, LRESULT* result)
{
    const auto* record = reinterpret_cast<const NMTREEVIEW*>(header);
    m_rules.OnSelChanged(record->itemNew.hItem, FindPaneDocOf(GetDocument()));
    *result = 0;
}

void ClNfInqTreeView::OnTreeKeyDown(NMHDR* header, LRESULT* result)
{
    const auto* key = reinterpret_cast<const NMKEY*>(header);
    *result = key->nVKey == VK_DELETE ? m_rules.OnDeleteKey(FindPaneDocOf(GetDocument())) : 0;
}

BOOL ClNfInqTreeView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        if (CFrameWnd* frame = GetParentFrame()) {
            const WPARAM backwards = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
            // Tab is swallowed when the frame answers nonzero; otherwise it takes the base view's
            // normal course.
            if (frame->SendMessage(WM_ORV_NEXTPANE, backwards, reinterpret_cast<LPARAM>(m_hWnd)) != 0)
                return TRUE;
        }
    }
    return CView::PreTranslateMessage(msg);
}

// lParam tells the direction. The tree's own handle means the focus wants to leave, so the request
// goes on to the frame under the view's handle; any other sender is asking to enter.
LRESULT ClNfInqTreeView::OnNextPane(WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) == m_wndTree.m_hWnd) {
        CFrameWnd* frame = GetParentFrame();
        return frame != nullptr ? frame->SendMessage(WM_ORV_NEXTPANE, wParam, reinterpret_cast<LPARAM>(m_hWnd)) : 0;
    }
    m_wndTree.SetFocus();
    return 1;
}
