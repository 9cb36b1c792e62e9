// ClOrvComTree: creation, start-up, notifications, nodes and their lazy
// loading, folder names and selection.
#include "common/gui/orvcomtree.h"

#include <wx/treectrl.h>

#include "classlib/services/sfcwin.h"
#include "platform/com/combase.h"
#include "platform/com/ocidl.h"
#include "platform/com/unknwn.h"
#include "platform/ui/uictrlnotify.h"

// Shows a folder hierarchy in a tree control, each folder node keeping its folder number as item
// data and getting its children only when they are needed. Init, CreateViews and InitialUpdate run
// in that order: the attribute object that reads names is made first, then the window, then the
// folder view is connected and the root inserted. A node with subfolders starts with a placeholder
// child, which FillPlaceholder replaces by real nodes after a posted message or during a search.
// Names are read by making a folder current in the view and asking the attribute object, so both
// share the view's current folder. Notifications to the parent pass through SendNotifyMessageA,
// which stays quiet while the redraw state is off, except for ORVTN_LEAVING.
IMPLEMENT_DYNCREATE(ClOrvComTree, ClSfcComTree)

BEGIN_MESSAGE_MAP(ClOrvComTree, ClSfcComTree)
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(TVN_SELCHANGING, OnSelChanging)
ON_MESSAGE(ClOrvComTree::kFillNode, OnFillNodeTree)
ON_MESSAGE(ClOrvComTree::kSetFolder, OnSetFolder)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDown)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ClOrvComTree::kCopyFolders, OnCopyFolders)
ON_UPDATE_COMMAND_UI(ClOrvComTree::kCopyFolders, OnUpdateCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
ON_COMMAND(ClOrvComTree::kPasteFolders, OnPasteFolders)
ON_UPDATE_COMMAND_UI(ClOrvComTree::kPasteFolders, OnUpdatePaste)
ON_COMMAND(ClOrvComTree::kRenameCommand, OnRenameItem)
ON_UPDATE_COMMAND_UI(ClOrvComTree::kRenameCommand, OnUpdateRename)
ON_COMMAND(ClOrvComTree::kDeleteCommand, OnDeleteItem)
ON_UPDATE_COMMAND_UI(ClOrvComTree::kDeleteCommand, OnUpdateRename)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClOrvComTree, ClSfcComTree)
    INTERFACE_PART(ClOrvComTree, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvComTree, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClOrvComTree, IID_OrvIComTree, ComTree)
    INTERFACE_PART(ClOrvComTree, IID_TavListEvents, ListEvents)
    INTERFACE_PART(ClOrvComTree, IID_ISfcLocalSearch, LocalSearch)
END_INTERFACE_MAP()

namespace {

// Label of a node whose name can't be read, so that the folder still shows up in the tree. The
// root is stricter: without a name InitialUpdate fails.
const char kNoName[] = "######";

}  // namespace

ClOrvComTree::ClOrvComTree() = default;

ClOrvComTree::~ClOrvComTree()
{
    ReleaseAll();
}

// The event connection goes first, so that no list event arrives while the other members are being
// released. Unadvise needs the cookie, which is therefore cleared only afterwards.
void ClOrvComTree::ReleaseAll()
{
    if (m_pEventPoint) {
        m_pEventPoint->Unadvise(m_dwEventCookie);
        ComRelease(m_pEventPoint);
        m_dwEventCookie = 0;
    }
    // The control must let go of the image list before the list is released.
    SetImageList(nullptr, TVSIL_NORMAL);
    SrvImageList_Release(&m_hImages);
    ComRelease(m_pAttrName);
    ComRelease(m_pCopyPaste);
    ComRelease(m_pFolderView);
}

// --- Start-up ---------------------------------------------------------------

long ClOrvComTree::Init(BYTE* const data, int)
{
    // The bytes are really an interface pointer, and the length is not used.
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    LPCSTR mode = nullptr;
    // Mode is optional: a missing or empty value leaves the tree style as it is.
    if (SUCCEEDED(ini->GetKeyValue("Mode", &mode, "")) && mode && *mode)
        SetTreeStyle(SfcReadNumber(mode));
    // CreateInstance writes over the member, so a reference held from an earlier Init has to be
    // given up first.
    ComRelease(m_pAttrName);
    if (FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                   reinterpret_cast<void**>(&m_pAttrName), "_Attrib", nullptr, 0)))
        m_pAttrName = nullptr;
    // Only the attribute object decides the result, since no folder name can be read without it.
    return m_pAttrName ? S_OK : E_FAIL;
}

HWND ClOrvComTree::CreateViews(CREATESTRUCT* cs)
{
    if (!cs)
        return nullptr;
    // The structure gives a corner and a size, the rectangle two corners: x 10 with cx 200 becomes
    // left 10, right 210.
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    const DWORD style = static_cast<DWORD>(cs->style) | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
    // For a child window the hMenu field carries the control id.
    if (!Create(style, rect, CWnd::FromHandle(cs->hwndParent), static_cast<UINT>(cs->hMenu)))
        return nullptr;
    return m_hWnd;
}

long ClOrvComTree::InitialUpdate(BYTE* const data, int len)
{
    if (FAILED(ClSfcComTree::InitialUpdate(data, len)))
        return E_FAIL;
    // The host is asked for the folder view and given the tree's window handle as the argument
    // bytes. A host that supplies none is no failure in itself, because SetIFolderView may have
    // set a view before.
    if (auto* host = reinterpret_cast<ISrvGetInterface*>(data)) {
        TavFolderView* view = nullptr;
        HWND window = m_hWnd;
        if (SUCCEEDED(host->GetInterface(IID_TavFolderView, reinterpret_cast<void**>(&view),
                                         reinterpret_cast<LPBYTE>(window), sizeof window, nullptr)) &&
            view) {
            ComRelease(m_pFolderView);
            // The reference received from the host is kept as it is, without another AddRef.
            m_pFolderView = view;
        }
    }
    if (!m_pFolderView || !m_pAttrName)
        return E_FAIL;

    // A repeated call must end the old connection first, or its cookie would be overwritten and
    // could no longer be used to end it.
    if (m_pEventPoint) {
        m_pEventPoint->Unadvise(m_dwEventCookie);
        ComRelease(m_pEventPoint);
    }
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(m_pFolderView->QueryInterface(IID_IConnectionPointContainer,
                                                reinterpret_cast<void**>(&container))) &&
        container) {
        // The tree also starts without list events. When Advise fails the point is given up, so a
        // held point stands for a live connection, which is what the Unadvise calls elsewhere rely
        // on.
        if (SUCCEEDED(container->FindConnectionPoint(IID_TavListEvents, &m_pEventPoint)) && m_pEventPoint &&
            FAILED(m_pEventPoint->Advise(&m_xListEvents, &m_dwEventCookie)))
            ComRelease(m_pEventPoint);
        container->Release();
    }

    TavCurObj* current = nullptr;
    if (FAILED(m_pFolderView->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current))) || !current)
        return E_FAIL;
    // Ties the attribute object to the view's current object; this is why ReadFolderName can
    // choose the folder through the view and then read the text from the attribute.
    const HRESULT bound = m_pAttrName->SetCurObj(current);
    current->Release();
    if (FAILED(bound))
        return E_FAIL;

    // 0 is no folder throughout this class, so a view without a root can't be shown.
    const DWORD root = m_pFolderView->GetRootFolder();
    if (!root)
        return E_FAIL;

    HIMAGELIST images = nullptr;
    if (FAILED(m_pFolderView->GetImageList(&images)))
        images = nullptr;
    TakeImageList(images);

    const char* name = ReadFolderName(root);
    if (!name)
        return E_FAIL;
    const CString rootName(name);

    // The same access bit that CanChangeFolders tests, so labels become editable only where
    // folders may be changed.
    if (m_pFolderView->GetAccess() & 0x2)
        AllowLabelEditing();

    // The expanded state makes InsertItemToTree open the root at once, which brings its
    // placeholder into view and so starts the loading of the first level.
    const HTREEITEM node = InsertItemToTree(TVI_ROOT, rootName, root, TVIS_EXPANDED, TVIS_EXPANDED);
    // The base class is named because this class's own SelectItem takes a folder number instead of
    // a node.
    CTreeCtrl::SelectItem(node);

    // Copy and paste are optional: a view without that interface leaves the pointer null and the
    // start still succeeds.
    ComRelease(m_pCopyPaste);
    if (FAILED(m_pFolderView->QueryInterface(IID_OrvCopyPaste, reinterpret_cast<void**>(&m_pCopyPaste))))
        m_pCopyPaste = nullptr;
    return S_OK;
}

// Takes ownership of images, which may be null. The control is switched over before the old list
// is released, so it never draws from a released one.
void ClOrvComTree::TakeImageList(HIMAGELIST images)
{
    SetImageList(images, TVSIL_NORMAL);
    SrvImageList_Release(&m_hImages);
    m_hImages = images;
}

// The permission is recorded in three places: the member, the window style, and the flag of the wx
// control that does the editing, if that window exists already.
void ClOrvComTree::AllowLabelEditing()
{
    m_bEditLabels = TRUE;
    ModifyStyle(0, TVS_EDITLABELS);
    if (wxGenericTreeCtrl* tree = GetTreeWindow())
        tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() | wxTR_EDIT_LABELS);
}

BOOL ClOrvComTree::DestroyGui()
{
    // Disconnected before the window goes, so that a late list event can't reach a destroyed tree.
    if (m_pEventPoint) {
        m_pEventPoint->Unadvise(m_dwEventCookie);
        ComRelease(m_pEventPoint);
        m_dwEventCookie = 0;
    }
    DestroyWindow();
    return TRUE;
}

// The parent hears of both changes, with 1 or 0 in lParam, but only if a node is selected, because
// the notification is made out for the caret node.
void ClOrvComTree::OnActivate(BOOL active)
{
    if (active)
        m_bEditArmed = FALSE;
    SendNotifyMessageA(ORVTN_ACTIVATE, ORV_TREE_CARET, active ? 1 : 0);
}

void ClOrvComTree::SetIFolderView(TavFolderView* view)
{
    if (!view)
        return;
    // AddRef comes before the release, so passing in the view already held can't drop its last
    // reference. SetIAttrName keeps the same order.
    view->AddRef();
    ComRelease(m_pFolderView);
    m_pFolderView = view;
}

void ClOrvComTree::SetIAttrName(TavAttr* attribute)
{
    if (!attribute)
        return;
    attribute->AddRef();
    ComRelease(m_pAttrName);
    m_pAttrName = attribute;
}

// mask names the old bits to keep, not the ones to change. With old 0x5, mask 0x4 and bits 0x2 the
// new style is 0x6, and the answer is 0x5.
DWORD ClOrvComTree::SetMode(DWORD mask, DWORD bits)
{
    const DWORD old = GetTreeStyle();
    SetTreeStyle(bits | (mask & old));
    return old;
}

// --- Notifications ------------------------------------------------------------

LRESULT ClOrvComTree::SendToContainer(NMHDR* header)
{
    return UiNotifyParent(this, header, header->code);
}

BOOL ClOrvComTree::PostToTree(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessage(message, wParam, lParam);
}

LRESULT ClOrvComTree::SendNotifyMessageA(UINT code, HTREEITEM node, LPARAM param)
{
    if (node == ORV_TREE_CARET)
        node = GetSelectedItem();
    // The answer 0 also stands for a notification that was not sent. ORVTN_LEAVING gets through
    // even when the redraw state is off, so the parent still learns that a folder is being left
    // during SelectItem.
    if (!node || (!GetRedrawState() && code != ORVTN_LEAVING))
        return 0;
    ORVTREENOTIFY record{};
    record.hdr.code = code;
    record.hItem = node;
    record.dwFolder = static_cast<DWORD>(CTreeCtrl::GetItemData(node));
    record.lParam = param;
    return SendToContainer(&record.hdr);
}

void ClOrvComTree::OnListChanged()
{
    SendNotifyMessageA(ORVTN_CHANGED, ORV_TREE_CARET, 0);
}

void ClOrvComTree::OnDataObjectReleased()
{
    // The data object of a cut is gone, so the node loses its cut look.
    if (m_hCutItem) {
        SetItemState(m_hCutItem, 0, TVIS_CUT);
        m_hCutItem = nullptr;
    }
}

// --- Nodes --------------------------------------------------------------------

HTREEITEM ClOrvComTree::Resolve(HTREEITEM node)
{
    if (node == ORV_TREE_CARET)
        return GetSelectedItem();
    if (node == TVI_ROOT)
        return GetRootItem();
    return Items().IsAlive(node) ? node : nullptr;
}

bool ClOrvComTree::IsPlaceholder(HTREEITEM node)
{
    return node && Items().IsAlive(node) && CTreeCtrl::GetItemData(node) == kPlaceholder;
}

DWORD ClOrvComTree::GetFolder(HTREEITEM node)
{
    node = Resolve(node);
    return node ? static_cast<DWORD>(CTreeCtrl::GetItemData(node)) : 0;
}

DWORD ClOrvComTree::GetRootFolder()
{
    return GetFolder(GetRootItem());
}

BOOL ClOrvComTree::CurItemIsRoot()
{
    const HTREEITEM selected = GetCurItem();
    return selected && selected == GetRootItem();
}

HTREEITEM ClOrvComTree::GetParentItem(HTREEITEM node)
{
    node = Resolve(node);
    return node ? CTreeCtrl::GetParentItem(node) : nullptr;
}

DWORD ClOrvComTree::GetParentFolder(HTREEITEM node)
{
    HTREEITEM parent = GetParentItem(node);
    return parent ? GetFolder(parent) : 0;
}

HTREEITEM ClOrvComTree::GetHilightedItem()
{
    // The context node wins over the drop target, and that over the selection. A context node that
    // has been deleted is passed over.
    if (m_hContextItem && Items().IsAlive(m_hContextItem))
        return m_hContextItem;
    if (HTREEITEM drop = GetDropHilightItem())
        return drop;
    return GetSelectedItem();
}

BOOL ClOrvComTree::HasSelection()
{
    return GetHilightedItem() != nullptr;
}

BOOL ClOrvComTree::IsRootChild(HTREEITEM node)
{
    return node && Items().IsAlive(node) && CTreeCtrl::GetParentItem(node) == GetRootItem();
}

BOOL ClOrvComTree::CanChangeItem(HTREEITEM node)
{
    return node && Items().IsAlive(node) && node != GetRootItem();
}

bool ClOrvComTree::CanChangeFolders()
{
    return m_pFolderView && (m_pFolderView->GetAccess() & 0x2);
}

// Tells whether the folder of node already appears among its ancestors, as happens when a folder
// contains itself through others. On a path of folders 5, 7, 5 the lower 5 meets 7, then 5, and
// the answer is true. FindItem uses this to stop its descent.
bool ClOrvComTree::FolderOnPath(HTREEITEM node)
{
    const DWORD_PTR folder = CTreeCtrl::GetItemData(node);
    for (HTREEITEM up = CTreeCtrl::GetParentItem(node); up; up = CTreeCtrl::GetParentItem(up)) {
        if (CTreeCtrl::GetItemData(up) == folder)
            return true;
    }
    return false;
}

HTREEITEM ClOrvComTree::InsertItemToTree(HTREEITEM parent, LPCSTR text, DWORD folder, UINT stateMask, UINT state)
{
    if (!m_pFolderView)
        return nullptr;
    const bool hasSubFolders = m_pFolderView->HasSubFolders(folder) != 0;
    if (const int mark = m_pFolderView->GetOverlayIndex(folder)) {
        // The overlay index sits in bits 8 to 11 of the state: mark 2 becomes 0x200.
        state |= static_cast<UINT>(mark) << 8;
        stateMask |= TVIS_OVERLAYMASK;
    }
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    TVITEM& item = insert.item;
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    item.pszText = const_cast<LPSTR>(text ? text : "");
    item.lParam = static_cast<LPARAM>(folder);
    // Both images are left to OnGetDispInfo, which can choose by whether the node is open at that
    // moment.
    item.iImage = I_IMAGECALLBACK;
    item.iSelectedImage = I_IMAGECALLBACK;
    item.state = state;
    item.stateMask = stateMask;
    item.cChildren = hasSubFolders ? 1 : 0;
    const HTREEITEM node = InsertItem(&insert);
    if (!node)
        return nullptr;
    // The placeholder gives the node something to open. Its child count is left to a callback, so
    // the control asks for it when the placeholder is to be shown, and that request starts the
    // loading.
    if (hasSubFolders) {
        TVINSERTSTRUCT placeholder{};
        placeholder.hParent = node;
        placeholder.hInsertAfter = TVI_LAST;
        placeholder.item.mask = TVIF_PARAM | TVIF_CHILDREN;
        placeholder.item.lParam = static_cast<LPARAM>(kPlaceholder);
        placeholder.item.cChildren = I_CHILDRENCALLBACK;
        InsertItem(&placeholder);
    }
    // The control takes expansion apart from the other states.
    if (stateMask & state & TVIS_EXPANDED)
        Expand(node, TVE_EXPAND);
    // Checked once more, so that the caller doesn't get the handle of a node that went away during
    // the insertion or the expanding.
    return Items().IsAlive(node) ? node : nullptr;
}

void ClOrvComTree::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    TVITEM& item = info->item;
    const DWORD_PTR data = static_cast<DWORD_PTR>(item.lParam);
    if (!m_pFolderView || data == 0)
        return;
    // With the redraw state off the request is left unanswered and nothing is posted.
    if ((item.mask & TVIF_CHILDREN) && GetRedrawState()) {
        // Only placeholders ask: the loading runs later, outside this request.
        item.cChildren = 0;
        // Makes the control store the 0 and not ask again, which keeps it to one posted message
        // for this placeholder.
        item.mask |= TVIF_DI_SETITEM;
        PostToTree(kFillNode, reinterpret_cast<WPARAM>(item.hItem), item.lParam);
    }
    const DWORD folder = static_cast<DWORD>(data);
    const BOOL open = (item.state & TVIS_EXPANDED) ? TRUE : FALSE;
    if (item.mask & TVIF_IMAGE)
        item.iImage = m_pFolderView->GetFolderImageIndex(folder, open, FALSE);
    if (item.mask & TVIF_SELECTEDIMAGE)
        item.iSelectedImage = m_pFolderView->GetFolderImageIndex(folder, open, TRUE);
    if (item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        if (const int mark = m_pFolderView->GetOverlayIndex(folder))
            Items().SetState(item.hItem, static_cast<UINT>(mark) << 8, TVIS_OVERLAYMASK);
    }
}

LRESULT ClOrvComTree::OnFillNodeTree(WPARAM wParam, LPARAM)
{
    HTREEITEM placeholder = reinterpret_cast<HTREEITEM>(wParam);
    if (placeholder == ORV_TREE_CARET)
        placeholder = GetSelectedItem();
    // A node deleted since the post is no longer alive and reads as no placeholder.
    if (!IsPlaceholder(placeholder))
        return 0;
    // The painting stops while the children are exchanged, and the earlier state is put back
    // rather than simply turned on, in case the caller had already stopped it.
    const BOOL redraw = SetWindowRedraw(FALSE);
    FillPlaceholder(CTreeCtrl::GetParentItem(placeholder));
    SetWindowRedraw(redraw);
    return 0;
}

// Does nothing for a node that is already loaded or has no children, so FindItem can call it on
// whichever node it visits.
void ClOrvComTree::FillPlaceholder(HTREEITEM node)
{
    const HTREEITEM first = CTreeCtrl::GetChildItem(node);
    if (!IsPlaceholder(first))
        return;
    // The control closes a node that loses its last child.
    const bool open = GetItemState(node, TVIS_EXPANDED) != 0;
    // The open state was read above because this deletion may close the node; it is opened again
    // only if real children arrived.
    CTreeCtrl::DeleteItem(first);
    InsertSubItems(node);
    if (open && CTreeCtrl::GetChildItem(node))
        Expand(node, TVE_EXPAND);
}

void ClOrvComTree::InsertSubItems(HTREEITEM node)
{
    if (!m_pFolderView || !Items().IsAlive(node))
        return;
    DBA_ARRAY folders;
    // A failed request counts as an empty folder.
    if (FAILED(m_pFolderView->GetSubFolders(GetFolder(node), &folders, 1)))
        folders.RemoveAll();
    for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
        const DWORD folder = folders[i];
        if (folder) {
            const CString name(GetFolderName(folder));
            InsertItemToTree(node, name, folder, 0, 0);
        }
    }
    // Replaces the guess made from HasSubFolders by the size of the list just read; an empty list
    // gives 0 and takes the expand button away.
    TVITEM count{};
    count.mask = TVIF_CHILDREN;
    count.hItem = node;
    count.cChildren = static_cast<int>(folders.GetSize());
    SetItem(&count);
    LinesUpdate(node, FALSE);
    SetLinesUpdate();
}

void ClOrvComTree::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    // The root is opened once, when it is inserted, and never closed.
    const TVITEM& item = reinterpret_cast<NMTREEVIEW*>(header)->itemNew;
    *result = item.hItem == GetRootItem() && (item.state & TVIS_EXPANDEDONCE) ? 1 : 0;
}

// --- Folder names -------------------------------------------------------------

const char* ClOrvComTree::ReadFolderName(DWORD folder)
{
    // The view stays on this folder afterwards, so code that needs another current folder must set
    // it itself, as OnSelChanged does.
    if (!folder || !m_pFolderView || !m_pAttrName || FAILED(m_pFolderView->SetCurrentFolder(folder)))
        return nullptr;
    return m_pAttrName->GetValueText(';');
}

// The answer points into m_strName and lasts only until the next call, which is why callers copy
// it into a CString before doing anything else.
const char* ClOrvComTree::GetFolderName(DWORD folder)
{
    const char* name = ReadFolderName(folder);
    m_strName = name ? name : kNoName;
    return m_strName;
}

BOOL ClOrvComTree::SetFolderName(const char* text, DWORD folder)
{
    if (!folder || !m_pFolderView || !m_pAttrName || FAILED(m_pFolderView->SetCurrentFolder(folder)))
        return FALSE;
    // The text is flushed only if it was accepted, and both steps must succeed for TRUE.
    return SUCCEEDED(m_pAttrName->SetValueText(text)) && SUCCEEDED(m_pAttrName->Flush());
}

void ClOrvComTree::UpdateTreeItem(HTREEITEM node)
{
    if (!Items().IsAlive(node))
        return;
    // The label is read back from the folder, so it shows the stored name.
    const CString name(GetFolderName(GetFolder(node)));
    SetItemText(node, name);
}

// --- Selection ----------------------------------------------------------------

void ClOrvComTree::OnSelChanged(NMHDR* header, LRESULT* result)
{
    auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    HTREEITEM old = change->itemOld.hItem;
    const HTREEITEM now = change->itemNew.hItem;
    if (old != now) {
        if (old == ORV_TREE_CARET)
            old = GetSelectedItem();
        const DWORD folder = old ? static_cast<DWORD>(CTreeCtrl::GetItemData(old)) : 0;
        if (folder && m_pFolderView) {
            // The view is put back on the old folder first, so that a receiver of ORVTN_LEAVING
            // finds the folder being left as the current one. The new folder is set only after
            // that, before ORVTN_SELECTED is sent.
            m_pFolderView->SetCurrentFolder(folder);
            SendNotifyMessageA(ORVTN_LEAVING, old, 0);
        }
    }
    // Without a new node the view gets folder 0.
    if (m_pFolderView)
        m_pFolderView->SetCurrentFolder(now ? static_cast<DWORD>(CTreeCtrl::GetItemData(now)) : 0);
    SendNotifyMessageA(ORVTN_SELECTED, now, 0);
    m_bEditArmed = TRUE;
    *result = 0;
}

// A non-zero answer from the parent forbids the change; when the notification is held back, the 0
// lets it go ahead.
void ClOrvComTree::OnSelChanging(NMHDR* header, LRESULT* result)
{
    *result = SendNotifyMessageA(ORVTN_SELCHANGING, reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem, 0);
}

LRESULT ClOrvComTree::OnSetFolder(WPARAM wParam, LPARAM lParam)
{
    SelectItem(static_cast<DWORD>(wParam), reinterpret_cast<HTREEITEM>(lParam), TRUE);
    return 0;
}

// Only posts the request: S_OK says nothing about whether the folder will be found. The start node
// is checked when the message arrives, so one deleted by then selects nothing.
HRESULT ClOrvComTree::PostSetFolder(DWORD folder, HTREEITEM start)
{
    PostToTree(kSetFolder, folder, reinterpret_cast<LPARAM>(start));
    return S_OK;
}

// Looks at start, then at its direct children, and only then goes deeper, branch by branch. Each
// visited node is loaded on the way, so a recursive search for an absent folder can load the whole
// tree below start.
HTREEITEM ClOrvComTree::FindItem(DWORD folder, HTREEITEM start, BOOL recursive)
{
    start = Resolve(start);
    if (!start)
        return nullptr;
    if (CTreeCtrl::GetItemData(start) == static_cast<DWORD_PTR>(folder))
        return start;
    FillPlaceholder(start);
    HTREEITEM found = nullptr;
    // The loop runs to the end, so of several children with the same folder the last one is taken.
    for (HTREEITEM child = CTreeCtrl::GetChildItem(start); child; child = CTreeCtrl::GetNextSiblingItem(child)) {
        if (CTreeCtrl::GetItemData(child) == static_cast<DWORD_PTR>(folder))
            found = child;
    }
    if (found || !recursive)
        return found;
    for (HTREEITEM child = CTreeCtrl::GetChildItem(start); child; child = CTreeCtrl::GetNextSiblingItem(child)) {
        // A folder that repeats on its own path is not entered; otherwise each level would load
        // the next and the search would never end.
        if (ItemHasChildren(child) && !FolderOnPath(child)) {
            if (HTREEITEM deeper = FindItem(folder, child, TRUE))
                return deeper;
        }
    }
    return nullptr;
}

DWORD ClOrvComTree::SelectItem(DWORD folder, HTREEITEM start, BOOL recursive)
{
    const HTREEITEM node = FindItem(folder, start, recursive);
    // Without a match the selection stays and the folder asked for is handed back.
    if (!node)
        return folder;
    const HTREEITEM before = GetSelectedItem();
    // The change is announced once, below, not by the selection handler.
    const BOOL redraw = GetRedrawState();
    // Keeps the ORVTN_SELECTED of OnSelChanged from going out; that handler still moves the view
    // to the new folder.
    SetRedrawState(FALSE);
    CTreeCtrl::SelectItem(node);
    SetRedrawState(redraw);
    // Selecting the node that was already selected stays silent. The redraw state is back at the
    // caller's value here, so a caller that had turned it off gets no notification either.
    if (GetSelectedItem() != before)
        SendNotifyMessageA(ORVTN_SELECTED, ORV_TREE_CARET, 0);
    return GetFolder(ORV_TREE_CARET);
}
