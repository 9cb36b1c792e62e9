/*
 * Builds nested windows in OnCreate (inner frame, splitter, two panes) and fills them on each
 * initial update. OnInitialUpdate either keeps the folder tree or releases it and asks MakeTree
 * for a new one, then updates the tab view. A selection in the tree comes back through OnNotify to
 * OnFolderChosen, which sends the tab view a navigation parameter. Two flags shut out selections
 * that arrive while the tree starts or while such a navigation is running. The tab operations are
 * plain forwards that answer 0, -1, FALSE, null or E_FAIL while there is no tab view.
 */
#include "shell/docs/ovidirview.h"

#include <memory>

#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "common/gui/orvicomtree.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/docs/ovifolderchoice.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/docs/ovitabobjects.h"
#include "contracts/tavinterfaces.h"

IMPLEMENT_DYNCREATE(ClOviDirView, ClSfcTabViewRoot)

BEGIN_MESSAGE_MAP(ClOviDirView, ClSfcTabViewRoot)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kSplitterStyle = 0x50800000;
constexpr DWORD kTreeStyle = 0x50000000;

}  // namespace

ClOviDirView::~ClOviDirView()
{
    // The panes went with the window; only the references are left.
    m_pTreeView = nullptr;
    ReleaseTree();
}

int ClOviDirView::GetTabCount()
{
    return m_pTabView != nullptr ? m_pTabView->GetTabCount() : 0;
}

int ClOviDirView::GetCurTabNum()
{
    return m_pTabView != nullptr ? m_pTabView->GetCurTabNum() : -1;
}

void ClOviDirView::ResetTabs(BOOL layout)
{
    if (m_pTabView != nullptr)
        m_pTabView->ResetTabs(layout);
}

BOOL ClOviDirView::SetCurBookMark(int index, BOOL force)
{
    return m_pTabView != nullptr ? m_pTabView->SetCurBookMark(index, force) : FALSE;
}

int ClOviDirView::GetTabID()
{
    return m_pTabView != nullptr ? m_pTabView->GetTabID() : -1;
}

void* ClOviDirView::GetGuiHandle(int index)
{
    return m_pTabView != nullptr ? m_pTabView->GetGuiHandle(index) : nullptr;
}

long ClOviDirView::UpdateTab(int index, DWORD flags)
{
    return m_pTabView != nullptr ? m_pTabView->UpdateTab(index, flags) : E_FAIL;
}

int ClOviDirView::GetTabPos(int index, int kind)
{
    return m_pTabView != nullptr ? m_pTabView->GetTabPos(index, kind) : -1;
}

BOOL ClOviDirView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The inner frame's active pane comes first; the tab view stands in while the frame has none.
    CView* pane = m_pFrame != nullptr ? m_pFrame->GetActiveView() : nullptr;
    if (pane == nullptr)
        pane = m_pTabView;
    // The test against this view keeps a command from calling this method again without end.
    if (pane != nullptr && pane != this && pane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return ClSfcTabViewRoot::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL ClOviDirView::OnTreeIdle()
{
    return m_pTree != nullptr ? m_pTree->OnIdle(1) : FALSE;
}

int ClOviDirView::OnCreate(LPCREATESTRUCT cs)
{
    if (ClSfcTabViewRoot::OnCreate(cs) == -1)
        return -1;
    RECT client;
    GetClientRect(&client);
    // Not given the document: the window's own frame is the one that closes it.
    auto* frame = new ClFrameWnd;
    frame->SetNotifyParent(TRUE);
    if (!frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this))
        return -1;
    // Stored only once the frame has its window, so that a size or focus message arriving earlier
    // finds null and gets the plain handling.
    m_pFrame = frame;
    if (!m_wndSplitter.CreateStatic(m_pFrame, 1, 2, kSplitterStyle, kSplitterId))
        return -1;
    // Both panes are created on this view's document, with the inner frame as their frame.
    CCreateContext context;
    context.m_pCurrentDoc = GetDocument();
    context.m_pCurrentFrame = m_pFrame;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(ClSfcComView), SIZE{0, 0}, &context) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CNBStorageTabView), SIZE{0, 0}, &context))
        return -1;
    m_pTreeView = dynamic_cast<ClSfcComView*>(m_wndSplitter.GetPane(0, 0));
    m_pTabView = dynamic_cast<CNBStorageTabView*>(m_wndSplitter.GetPane(0, 1));
    // The tree's column stays hidden until an initial update has made a tree; until then the tab
    // view has the whole width.
    m_wndSplitter.HideColumn(0);
    m_wndSplitter.SetActivePane(0, 1);
    m_pFrame->SetActiveView(m_pTabView);
    if (m_pTabView != nullptr) {
        // The search goes upward from this view, so it finds the window's outer frame and not the
        // inner one, which is a child.
        CFrameWnd* parent = GetParentFrame();
        m_pTabView->SetParentFrameWindow(parent != nullptr ? parent->GetSafeHwnd() : nullptr);
    }
    return 0;
}

void ClOviDirView::OnDestroy()
{
    // The tree must go before the pane pointer is cleared, since ReleaseTree destroys the tree's
    // window through that pane.
    ReleaseTree();
    m_pTreeView = nullptr;
    m_pTabView = nullptr;
    m_pFrame = nullptr;
    ClSfcTabViewRoot::OnDestroy();
}

void ClOviDirView::OnSize(UINT type, int cx, int cy)
{
    ClSfcTabViewRoot::OnSize(type, cx, cy);
    if (m_pFrame == nullptr)
        return;
    // The splitter gets the view's exact size and the frame a slightly larger one: in a view of
    // 800 by 600 the frame is 803 by 603, starting at -1, -1.
    m_wndSplitter.MoveWindow(0, 0, cx, cy);
    m_wndSplitter.RecalcLayout();
    // The inner frame's edges lie outside the view.
    m_pFrame->MoveWindow(-1, -1, cx + 3, cy + 3);
}

void ClOviDirView::OnSetFocus(CWnd* oldWnd)
{
    if (m_pFrame != nullptr) {
        m_pFrame->SetFocus();
        return;
    }
    ClSfcTabViewRoot::OnSetFocus(oldWnd);
}

void ClOviDirView::ReleaseTree()
{
    // The tree's window is destroyed while the object behind it is still held. The pane itself
    // stays, so MakeTree can create the next tree in it.
    if (m_pTreeView != nullptr)
        m_pTreeView->DestroyGui();
    ComRelease(m_pFolderView);
    ComRelease(m_pComTree);
    ComRelease(m_pTree);
}

BOOL ClOviDirView::MakeTree()
{
    auto* doc = dynamic_cast<ClOviTabDoc*>(GetDocument());
    if (doc == nullptr || m_pTreeView == nullptr)
        return FALSE;
    ClComHeld<IUnknown> parent = OviTabObject(doc->GetObjects(), -1);
    ClComHeld<ISrvGuiObj> tree = OviQuery<ISrvGuiObj>(parent.get(), IID_ISrvGuiObj);
    ClComHeld<OrvIComTree> comTree = OviQuery<OrvIComTree>(parent.get(), IID_OrvIComTree);
    // Both interfaces are needed: one drives the tree's window and updates, the other gives its
    // folder view. If either is missing, the held references are dropped on return and the members
    // stay as they were.
    if (!tree || !comTree)
        return FALSE;
    // The references pass from the holders to the members, and ReleaseTree gives them back.
    m_pTree = tree.release();
    m_pComTree = comTree.release();
    RECT pane;
    m_pTreeView->GetClientRect(&pane);
    m_pTreeView->CreateGui(nullptr, nullptr, kTreeStyle, pane, &m_wndSplitter,
                           static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 0)), m_pTree, nullptr, nullptr);
    m_bUpdating = TRUE;
    const LONG failed = m_pTree->InitialUpdate(reinterpret_cast<BYTE*>(doc->GetParam()), 0);
    m_bUpdating = FALSE;
    // The folder view gets a reference of its own here, to match the release in ReleaseTree.
    m_pFolderView = m_pComTree->GetIFolderView();
    if (m_pFolderView != nullptr)
        m_pFolderView->AddRef();
    // A tree whose update failed is still held in the members, although the answer is FALSE; the
    // next ReleaseTree lets it go.
    return failed == 0;
}

void ClOviDirView::ShowTree()
{
    m_wndSplitter.UnhideColumn(0);
    m_wndSplitter.SetTracker(m_dSplitShare);
    m_wndSplitter.RecalcLayout();
}

void ClOviDirView::HideTree()
{
    m_bTreeShown = FALSE;
    // The share is read before the column is hidden, while the splitter still shows both columns,
    // and ShowTree sets it again.
    m_dSplitShare = m_wndSplitter.GetTracker();
    m_wndSplitter.HideColumn(0);
    m_wndSplitter.RecalcLayout();
}

void ClOviDirView::OnInitialUpdate()
{
    ClSfcTabViewRoot::OnInitialUpdate();
    auto* doc = dynamic_cast<ClOviTabDoc*>(GetDocument());
    ClOrvParam* param = doc != nullptr ? doc->GetParam() : nullptr;
    // A parameter that holds an object marks a navigation out of the tree. Making the tree anew
    // then would throw away the one the user is working in.
    if (param != nullptr && param->GetObj() != nullptr) {
        // The navigation came from this window's own tree, which stays.
        param->SetObj(nullptr);
        ShowTree();
    } else {
        ReleaseTree();
        if (MakeTree()) {
            m_bTreeShown = TRUE;
            ShowTree();
        } else if (m_bTreeShown) {
            // Only a tree that was shown is hidden. Otherwise the column is hidden already, and
            // reading the tracker would overwrite the share kept for the next tree.
            HideTree();
        }
    }
    // The tab view is updated last, after the columns have their places.
    if (m_pTabView != nullptr)
        m_pTabView->OnInitialUpdate();
}

BOOL ClOviDirView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Other notifications, from other controls or with other codes, go to the base class.
    if (header == nullptr || header->idFrom != kSplitterId || header->code != ORVTN_SELCHANGING)
        return ClSfcTabViewRoot::OnNotify(wParam, lParam, result);
    // The tree selects the document's folder while it starts: not a choice.
    if (m_bUpdating) {
        *result = 0;
        return TRUE;
    }
    const auto* record = reinterpret_cast<const ORVTREENOTIFY*>(header);
    *result = OnFolderChosen(record->dwFolder) ? 0 : 1;
    return TRUE;
}

ClOrvDocParam* ClOviDirView::MakeFolderParam(TavFolderView* folders, DWORD folder, ClOrvParam* docParam,
                                            ClNfDataBase* base, int tab)
{
    return ClOviFolderChoice(docParam, base, tab, m_pTree).Make(folders, folder);
}

BOOL ClOviDirView::OnFolderChosen(DWORD folder)
{
    auto* doc = dynamic_cast<ClOviTabDoc*>(GetDocument());
    ClOrvParam* param = doc != nullptr ? doc->GetParam() : nullptr;
    ClNfDataBase* base = doc != nullptr ? doc->GetDb() : nullptr;
    // A choice made while an earlier one is still being sent is turned down here, so navigations
    // do not nest. Without an open base there is nothing to look the folder up in.
    if (m_bNavigating || m_pTree == nullptr || m_pFolderView == nullptr || param == nullptr || base == nullptr ||
        !base->IsOpenDb())
        return FALSE;
    // The tab view's tab id goes into the choice, or -1 without a tab view. The holder deletes the
    // parameter on each way out.
    std::unique_ptr<ClOrvDocParam> made(
        MakeFolderParam(m_pFolderView, folder, param, base, m_pTabView != nullptr ? m_pTabView->GetTabID() : -1));
    if (!made || m_pTabView == nullptr)
        return FALSE;
    // Sent, so the parameter stays this view's.
    m_bNavigating = TRUE;
    // The send returns only when the navigation has been handled, so the flag covers its whole
    // course and the parameter outlives it.
    const LRESULT handled =
        m_pTabView->SendMessage(WM_SFC_USERCOMMAND, SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(made.get()));
    m_bNavigating = FALSE;
    return handled != 0;
}
