/*
 * Keeps two trees in step: m_items, which holds the items and their state, and the toolkit's tree,
 * which displays them. As a rule a program's call changes m_items first and then the toolkit, with
 * m_nDriving raised so that OnToolkitEvent ignores the events this causes. A user's action arrives
 * as a toolkit event, is put to m_items and is vetoed if refused there. ViewId and ItemOf lead
 * from a handle to its toolkit item and back. Items may exist before the window; Create then shows
 * them through ShowAllItems.
 */
#include "platform/ui/uitreectrl.h"

#include <functional>

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/textctrl.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uictrlnotify.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uikeys.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CTreeCtrl, CWnd)
END_MESSAGE_MAP()

namespace {

// With nothing selected the toolkit's tree picks an item by itself when
// idle (the neighbour of a deleted item, or its root) and announces it as
// the user's choice; the items' own caret is shown to it first instead,
// whichever way the caret moved (a deleted or collapsed item, a choice
// made before the window).
class ClUiTreeWindow : public wxGenericTreeCtrl, public ClUiControlId {
public:
    void OnInternalIdle() override
    {
        if (m_showCaret)
            m_showCaret();
        wxGenericTreeCtrl::OnInternalIdle();
    }
    std::function<void()> m_showCaret;
};

// Each toolkit item knows the handle it shows.
class ClUiTreeData : public wxTreeItemData {
public:
    explicit ClUiTreeData(HTREEITEM item) : m_item(item) {}
    HTREEITEM m_item;
};

// The toolkit draws lines unless told not to, so a missing TVS_HASLINES has to add wxTR_NO_LINES.
// The root is hidden because it serves only as the common parent of the top items.
long TreeStyle(DWORD style, long toolkitStyle)
{
    long flags = (toolkitStyle & (wxBORDER_MASK | wxWANTS_CHARS)) | wxTR_HIDE_ROOT | wxTR_SINGLE;
    flags |= (style & TVS_HASBUTTONS) ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS;
    if (!(style & TVS_HASLINES))
        flags |= wxTR_NO_LINES;
    if (style & TVS_LINESATROOT)
        flags |= wxTR_LINES_AT_ROOT;
    if (style & TVS_EDITLABELS)
        flags |= wxTR_EDIT_LABELS;
    if (style & TVS_FULLROWSELECT)
        flags |= wxTR_FULL_ROW_HIGHLIGHT;
    return flags;
}

}  // namespace

CTreeCtrl::CTreeCtrl() : m_items(this)
{
}

CTreeCtrl::~CTreeCtrl()
{
    // The toolkit's tree may outlive the composed pictures it shows.
    if (wxGenericTreeCtrl* tree = GetTreeWindow())
        tree->SetImageList(nullptr);
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Stored before the window is made, because NewChildWindow turns it into the toolkit's style.
    m_dwTreeStyle = style;
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    m_items.SetShown(true);
    ShowAllItems();
    return TRUE;
}

wxWindow* CTreeCtrl::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                    long toolkitStyle)
{
    auto* tree = new ClUiTreeWindow();
    tree->Hide();
    tree->Create(parent, toolkitId, at, size, TreeStyle(m_dwTreeStyle, toolkitStyle));
    tree->AddRoot(wxString());
    // The owner is looked up by handle at each call rather than captured, so a toolkit window that
    // outlives its CTreeCtrl finds no owner and does nothing.
    tree->m_showCaret = [tree] {
        if (auto* owner = dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(UiHandle(tree))))
            owner->ShowCaret();
    };
    const wxEventTypeTag<wxTreeEvent> events[] = {wxEVT_TREE_ITEM_EXPANDING,    wxEVT_TREE_ITEM_COLLAPSING,
                                  wxEVT_TREE_SEL_CHANGING,      wxEVT_TREE_BEGIN_LABEL_EDIT,
                                  wxEVT_TREE_END_LABEL_EDIT,    wxEVT_TREE_BEGIN_DRAG,
                                  wxEVT_TREE_SEL_CHANGED,       wxEVT_TREE_ITEM_EXPANDED,
                                  wxEVT_TREE_ITEM_COLLAPSED};
    UiBindControlEvents(tree, events, &CTreeCtrl::OnToolkitEvent);
    return tree;
}

wxGenericTreeCtrl* CTreeCtrl::GetTreeWindow() const
{
    return dynamic_cast<wxGenericTreeCtrl*>(GetWxWindow());
}

// Makes the toolkit's selection match the caret in m_items. It returns early when they already
// agree, which matters as it runs at idle, and raises m_nDriving so that the selection events are
// not taken for a user's choice.
void CTreeCtrl::ShowCaret()
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree == nullptr)
        return;
    // Without a caret the hidden root holds the toolkit's selection.
    void* id = ViewId(m_items.GetNextItem(nullptr, TVGN_CARET));
    const wxTreeItemId shown = id != nullptr ? wxTreeItemId(id) : tree->GetRootItem();
    if (!shown.IsOk() || tree->GetSelection() == shown)
        return;
    ++m_nDriving;
    tree->SelectItem(shown);
    --m_nDriving;
}

LRESULT CTreeCtrl::SendNotify(NMHDR* header, UINT code)
{
    header->code = code;
    return Notify(header);
}

LRESULT CTreeCtrl::Notify(NMHDR* header)
{
    return UiNotifyParent(this, header, header->code);
}

void* CTreeCtrl::ViewId(HTREEITEM item) const
{
    return m_items.GetViewId(item);
}

// The hidden root was added without ClUiTreeData, so it yields null, as does an item that m_items
// no longer counts as alive.
HTREEITEM CTreeCtrl::ItemOf(void* viewId) const
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree == nullptr || viewId == nullptr)
        return nullptr;
    auto* data = dynamic_cast<ClUiTreeData*>(tree->GetItemData(wxTreeItemId(viewId)));
    return data != nullptr && m_items.IsAlive(data->m_item) ? data->m_item : nullptr;
}

wxString CTreeCtrl::GetShownText(HTREEITEM item)
{
    return UiText(m_items.GetText(item).c_str());
}

// Copies text, pictures, state and look of one item from m_items to its toolkit item. It does
// nothing while the item has no toolkit item, so callers need not check for a window.
void CTreeCtrl::ShowItem(HTREEITEM item)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    void* id = ViewId(item);
    if (tree == nullptr || id == nullptr)
        return;
    ++m_nDriving;
    const wxTreeItemId shown(id);
    tree->SetItemText(shown, GetShownText(item));
    int image = 0, selected = 0;
    m_items.GetShownImages(item, &image, &selected);
    const UINT state = m_items.GetState(item, 0xFFFF);
    const UINT overlay = OVERLAYINDEX(state);
    tree->SetItemImage(shown, ComposedImage(image, overlay), wxTreeItemIcon_Normal);
    tree->SetItemImage(shown, ComposedImage(selected, overlay), wxTreeItemIcon_Selected);
    // State images count from 1, with 0 for none, but the toolkit's count from 0: state image 2
    // becomes index 1, and 0 becomes wxTREE_ITEMSTATE_NONE.
    const UINT stateImage = STATEIMAGEINDEX(state);
    const bool hasStateImage = stateImage != 0 && UiImageListOf(m_stateList) != nullptr;
    tree->SetItemState(shown, hasStateImage ? static_cast<int>(stateImage) - 1 : wxTREE_ITEMSTATE_NONE);
    tree->SetItemHasChildren(shown, m_items.HasChildren(item) != FALSE);
    ShowItemLook(item, state);
    --m_nDriving;
}

void CTreeCtrl::ShowItemLook(HTREEITEM item, UINT state)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    void* id = ViewId(item);
    if (tree == nullptr || id == nullptr)
        return;
    const wxTreeItemId shown(id);
    tree->SetItemFont(shown, wxNullFont);
    tree->SetItemBold(shown, (state & TVIS_BOLD) != 0);
    // Without a drop highlight only the background is reset below, so the grey of a cut item
    // stays.
    tree->SetItemTextColour(shown, (state & TVIS_CUT) ? wxColour(128, 128, 128) : wxNullColour);
    // Last: the highlight sets the text colour as well.
    if (state & TVIS_DROPHILITED)
        tree->SetItemDropHighlight(shown, true);
    else
        tree->SetItemBackgroundColour(shown, wxNullColour);
}

// Makes the toolkit item for an item already in m_items. Nothing happens unless the parent is
// shown, so parents must come first. The previous sibling gives the place: with A and C shown, a
// new B whose previous item is A goes right after A, while a first child is prepended.
void CTreeCtrl::ShowInserted(HTREEITEM item)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree == nullptr || !m_items.IsAlive(item))
        return;
    const HTREEITEM parent = m_items.GetNextItem(item, TVGN_PARENT);
    void* parentId = parent != nullptr ? ViewId(parent) : tree->GetRootItem().GetID();
    if (parentId == nullptr)
        return;
    const HTREEITEM previous = m_items.GetNextItem(item, TVGN_PREVIOUS);
    ++m_nDriving;
    wxTreeItemId id;
    if (previous != nullptr && ViewId(previous) != nullptr)
        id = tree->InsertItem(wxTreeItemId(parentId), wxTreeItemId(ViewId(previous)), wxString(), -1, -1,
                              new ClUiTreeData(item));
    else
        id = tree->PrependItem(wxTreeItemId(parentId), wxString(), -1, -1, new ClUiTreeData(item));
    --m_nDriving;
    // ShowItem finds the toolkit item through this id, so it must be recorded first. The parent is
    // shown again because its first child can give it an expand button.
    m_items.SetViewId(item, id.GetID());
    ShowItem(item);
    if (parent != nullptr)
        ShowItem(parent);
}

void CTreeCtrl::ShowAllItems()
{
    // Top-down, so that parents are shown before their children.
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = m_items.GetNextItem(nullptr, TVGN_ROOT); item != nullptr;
         item = m_items.GetNextItem(item, TVGN_NEXT))
        pending.push_back(item);
    // The list grows while it is walked, so it is indexed: push_back may move the elements and
    // would invalidate iterators. With top items A and B and a child a of A, the order is A, B, a;
    // siblings keep their order, so each finds its previous one in place.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (ViewId(pending[i]) == nullptr)
            ShowInserted(pending[i]);
        else
            ShowItem(pending[i]);
        for (HTREEITEM child = m_items.GetNextItem(pending[i], TVGN_CHILD); child != nullptr;
             child = m_items.GetNextItem(child, TVGN_NEXT))
            pending.push_back(child);
    }
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert)
{
    if (insert == nullptr)
        return nullptr;
    const HTREEITEM item = m_items.Insert(*insert);
    ShowInserted(item);
    return item;
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM lParam, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item = TVITEM{mask, nullptr, state, stateMask, const_cast<LPSTR>(text), 0, image, selectedImage, 0,
                         lParam, 1};
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent,
                      after);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    const bool all = item == nullptr || item == TVI_ROOT;
    // The toolkit id and the parent are read before Delete, since the item cannot be asked for
    // them afterwards. When all items go, the hidden toolkit root stays, as later top items hang
    // from it.
    void* id = all ? nullptr : ViewId(item);
    const HTREEITEM parent = all ? nullptr : m_items.GetNextItem(item, TVGN_PARENT);
    if (!m_items.Delete(item))
        return FALSE;
    if (tree != nullptr) {
        ++m_nDriving;
        if (all)
            tree->DeleteChildren(tree->GetRootItem());
        else if (id != nullptr)
            tree->Delete(wxTreeItemId(id));
        --m_nDriving;
        if (parent != nullptr)
            ShowItem(parent);
    }
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    return DeleteItem(TVI_ROOT);
}

BOOL CTreeCtrl::GetItem(TVITEM* item)
{
    return m_items.GetItem(item);
}

BOOL CTreeCtrl::SetItem(TVITEM* item)
{
    if (item == nullptr || !m_items.SetItem(*item))
        return FALSE;
    ShowItem(item->hItem);
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item)
{
    return CString(m_items.GetText(item).c_str());
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCSTR text)
{
    TVITEM change{};
    change.mask = TVIF_TEXT;
    change.hItem = item;
    change.pszText = const_cast<LPSTR>(text);
    return SetItem(&change);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return static_cast<DWORD_PTR>(m_items.GetData(item));
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEM change{};
    change.mask = TVIF_PARAM;
    change.hItem = item;
    change.lParam = static_cast<LPARAM>(data);
    // Goes straight to m_items without ShowItem, as the data value is not part of what the toolkit
    // displays.
    return m_items.SetItem(change);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage)
{
    TVITEM get{};
    get.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    get.hItem = item;
    if (!m_items.GetItem(&get))
        return FALSE;
    image = get.iImage;
    selectedImage = get.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TVITEM change{};
    change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    change.hItem = item;
    change.iImage = image;
    change.iSelectedImage = selectedImage;
    return SetItem(&change);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    return m_items.GetState(item, mask);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (!m_items.SetState(item, state, mask))
        return FALSE;
    ShowItem(item);
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return m_items.HasChildren(item);
}

UINT CTreeCtrl::GetCount() const
{
    return m_items.GetCount();
}

// The scroll position belongs to the toolkit, so with a window the first visible item comes from
// there; the other relations come from m_items.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree != nullptr && code == TVGN_FIRSTVISIBLE) {
        const wxTreeItemId first = tree->GetFirstVisibleItem();
        return first.IsOk() ? ItemOf(first.GetID()) : nullptr;
    }
    return m_items.GetNextItem(item, code);
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!m_items.Expand(item, code))
        return FALSE;
    wxGenericTreeCtrl* tree = GetTreeWindow();
    void* id = ViewId(item);
    if (tree != nullptr && id != nullptr) {
        ++m_nDriving;
        // The state m_items ended up with picks the call, not code, so a toggle lands on the same
        // side in both trees.
        if (m_items.GetState(item, TVIS_EXPANDED))
            tree->Expand(wxTreeItemId(id));
        else
            tree->Collapse(wxTreeItemId(id));
        --m_nDriving;
        // While m_nDriving is raised, OnToolkitEvent skips the expanded and collapsed events, so
        // the refresh of the item and its children that it would do is done here.
        ShowItem(item);
        for (HTREEITEM child = m_items.GetNextItem(item, TVGN_CHILD); child != nullptr;
             child = m_items.GetNextItem(child, TVGN_NEXT))
            ShowItem(child);
    }
    return TRUE;
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code)
{
    // Asked before the change, so that the item losing the caret or the drop highlight can be
    // shown again at the end.
    const HTREEITEM before = m_items.GetNextItem(nullptr, code == TVGN_DROPHILITE ? TVGN_DROPHILITE : TVGN_CARET);
    if (code != TVGN_FIRSTVISIBLE && !m_items.Select(item, code, TVC_UNKNOWN))
        return FALSE;
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (code == TVGN_FIRSTVISIBLE) {
        if (!m_items.IsAlive(item))
            return FALSE;
        if (tree != nullptr && ViewId(item) != nullptr)
            tree->ScrollTo(wxTreeItemId(ViewId(item)));
        return m_items.Select(item, code);
    }
    if (code == TVGN_CARET) {
        // The new caret is shown: its closed ancestors open, top first.
        std::vector<HTREEITEM> closed;
        for (HTREEITEM up = m_items.GetNextItem(item, TVGN_PARENT); up != nullptr;
             up = m_items.GetNextItem(up, TVGN_PARENT)) {
            if (m_items.GetState(up, TVIS_EXPANDED) == 0)
                closed.push_back(up);
        }
        // The walk up meets the nearest ancestor first: with A over B over C, and A and B closed,
        // choosing C gathers B, A, and this reverse pass opens A, then B.
        for (auto up = closed.rbegin(); up != closed.rend(); ++up)
            Expand(*up, TVE_EXPAND);
    }
    if (tree == nullptr)
        return TRUE;
    if (code == TVGN_CARET) {
        ShowCaret();
        if (void* id = ViewId(item)) {
            ++m_nDriving;
            tree->EnsureVisible(wxTreeItemId(id));
            --m_nDriving;
        }
    }
    for (HTREEITEM changed : {before, item})
        ShowItem(changed);
    return TRUE;
}

// Answers TRUE for a live item even without a window. Unlike in Select, m_nDriving is not raised,
// so when the toolkit opens closed ancestors to reach the item, its events pass through
// OnToolkitEvent and m_items learns of it.
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (!m_items.IsAlive(item))
        return FALSE;
    if (tree != nullptr && ViewId(item) != nullptr)
        tree->EnsureVisible(wxTreeItemId(ViewId(item)));
    return TRUE;
}

// The right and bottom edges lie just outside the area, as the platform's rectangles have them:
// left 10 and width 50 give right 60, where the toolkit's own GetRight would say 59. On failure
// *rect is left untouched.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    void* id = ViewId(item);
    wxRect area;
    if (tree == nullptr || id == nullptr || rect == nullptr || !tree->GetBoundingRect(wxTreeItemId(id), area, textOnly))
        return FALSE;
    *rect = RECT{area.GetLeft(), area.GetTop(), area.GetLeft() + area.GetWidth(), area.GetTop() + area.GetHeight()};
    return TRUE;
}

// A point on an item's icon or label, or to the right of it, counts as a hit; one on the expand
// button or the indent answers null.
HTREEITEM CTreeCtrl::HitTest(POINT point) const
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree == nullptr)
        return nullptr;
    int flags = 0;
    const wxTreeItemId hit = tree->HitTest(wxPoint(point.x, point.y), flags);
    if (!hit.IsOk() || (flags & (wxTREE_HITTEST_ONITEM | wxTREE_HITTEST_ONITEMRIGHT)) == 0)
        return nullptr;
    return ItemOf(hit.GetID());
}

UINT CTreeCtrl::GetIndent() const
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    return tree != nullptr ? tree->GetIndent() : 0;
}

void CTreeCtrl::SetIndent(UINT indent)
{
    if (wxGenericTreeCtrl* tree = GetTreeWindow())
        tree->SetIndent(indent);
}

// Returns the list used before and destroys neither. The cached pictures were composed from the
// old list, so a new normal list empties the cache first; ShowAllItems then composes what is
// needed and gives the items their new indices.
HIMAGELIST CTreeCtrl::SetImageList(HIMAGELIST list, int which)
{
    HIMAGELIST& kept = which == TVSIL_STATE ? m_stateList : m_imageList;
    const HIMAGELIST previous = kept;
    kept = list;
    if (wxGenericTreeCtrl* tree = GetTreeWindow()) {
        if (which == TVSIL_STATE)
            tree->SetStateImageList(UiImageListOf(list));
        else
            ClearComposed();
        ShowAllItems();
    }
    return previous;
}

// Answers the index in m_composed of an image drawn with its overlay, or -1 for no picture. Each
// pair is composed once: asked for (3, 0), (3, 1) and again (3, 0) on an empty cache, it answers
// 0, 1 and 0.
int CTreeCtrl::ComposedImage(int image, UINT overlay)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    if (tree == nullptr || image < 0 || UiImageListOf(m_imageList) == nullptr)
        return -1;
    const auto key = std::make_pair(image, overlay);
    if (auto found = m_composedIndex.find(key); found != m_composedIndex.end())
        return found->second;
    const wxBitmap picture = UiImageListCompose(m_imageList, image, static_cast<int>(overlay));
    if (!picture.IsOk())
        return -1;
    // The first picture fixes the size of the list. The toolkit only borrows the list, so it has
    // to be detached before m_composed is destroyed, as ClearComposed and the destructor do.
    if (m_composed == nullptr) {
        m_composed = std::make_unique<wxImageList>(picture.GetWidth(), picture.GetHeight(), true);
        tree->SetImageList(m_composed.get());
    }
    const int index = m_composed->Add(picture);
    if (index >= 0)
        m_composedIndex[key] = index;
    return index;
}

void CTreeCtrl::ClearComposed()
{
    if (wxGenericTreeCtrl* tree = GetTreeWindow())
        tree->SetImageList(nullptr);
    m_composed.reset();
    m_composedIndex.clear();
}

HIMAGELIST CTreeCtrl::GetImageList(int which) const
{
    return which == TVSIL_STATE ? m_stateList : m_imageList;
}

// m_nDriving is not raised, so the toolkit's begin-edit event reaches OnToolkitEvent and m_items
// may refuse the edit; no editor is opened then, and the answer is null.
CWnd* CTreeCtrl::EditLabel(HTREEITEM item)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    void* id = ViewId(item);
    if (tree == nullptr || id == nullptr)
        return nullptr;
    tree->SetFocus();
    wxTextCtrl* edit = tree->EditLabel(wxTreeItemId(id));
    return edit != nullptr ? CWnd::FromHandle(UiHandle(edit)) : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    wxGenericTreeCtrl* tree = GetTreeWindow();
    const HTREEITEM item = m_items.GetEditItem();
    if (tree == nullptr || item == nullptr || tree->GetEditControl() == nullptr)
        return FALSE;
    // The toolkit responds with its end-edit event, through which OnToolkitEvent closes the edit
    // in m_items as well.
    tree->EndEditLabel(wxTreeItemId(ViewId(item)), cancel != FALSE);
    return TRUE;
}

void CTreeCtrl::OnToolkitEvent(wxTreeEvent& event)
{
    const wxEventType type = event.GetEventType();
    const HTREEITEM item = ItemOf(event.GetItem().GetID());
    // Events caused by this class's own calls stop here. A missing item passes only for a coming
    // selection change, where it stands for no item or the hidden root.
    if (m_nDriving != 0 || (item == nullptr && type != wxEVT_TREE_SEL_CHANGING)) {
        event.Skip();
        return;
    }
    if (type == wxEVT_TREE_ITEM_EXPANDING || type == wxEVT_TREE_ITEM_COLLAPSING) {
        const bool expand = type == wxEVT_TREE_ITEM_EXPANDING;
        // A refusal by m_items vetoes the toolkit's change. Otherwise the toolkit opens or closes
        // the item itself, and the event it sends when done refreshes the item and its children.
        if (!m_items.Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE, true))
            event.Veto();
        return;
    }
    if (type == wxEVT_TREE_ITEM_EXPANDED || type == wxEVT_TREE_ITEM_COLLAPSED) {
        ShowItem(item);
        for (HTREEITEM child = m_items.GetNextItem(item, TVGN_CHILD); child != nullptr;
             child = m_items.GetNextItem(child, TVGN_NEXT))
            ShowItem(child);
        return;
    }
    if (type == wxEVT_TREE_SEL_CHANGING) {
        if (!m_items.Select(item, TVGN_CARET, TVC_BYMOUSE))
            event.Veto();
        return;
    }
    if (type == wxEVT_TREE_SEL_CHANGED) {
        ShowItem(item);
        return;
    }
    if (type == wxEVT_TREE_BEGIN_LABEL_EDIT) {
        if (!m_items.BeginLabelEdit(item))
            event.Veto();
        return;
    }
    if (type == wxEVT_TREE_END_LABEL_EDIT) {
        const std::string text = UiAnsiText(event.GetLabel());
        m_items.EndLabelEdit(event.IsEditCancelled() ? nullptr : text.c_str());
        // The edit closes whatever the answer, as the platform's does (a
        // veto would keep the toolkit's editor open); the label shown is
        // then the item's own text, which may be laid out.
        const HTREEITEM edited = item;
        // Deferred, because the toolkit writes the typed label after this handler returns and
        // would overwrite the item's text. The handle is captured instead of this, as the control
        // may be gone when the call runs.
        wxTheApp->CallAfter([handle = m_hWnd, edited] {
            if (auto* self = dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(handle)))
                self->ShowItem(edited);
        });
        return;
    }
    if (type == wxEVT_TREE_BEGIN_DRAG) {
        NMTREEVIEW record{};
        TVITEM& dragged = record.itemNew;
        dragged.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        dragged.hItem = item;
        dragged.state = m_items.GetState(item, 0xFFFF);
        dragged.lParam = m_items.GetData(item);
        const wxPoint at = event.GetPoint();
        record.ptDrag = POINT{at.x, at.y};
        // The event is not allowed, so the toolkit starts no drag of its own; the parent gets the
        // item and the pointer's position and may run the drag itself.
        SendNotify(&record.hdr, TVN_BEGINDRAG);
        return;
    }
    event.Skip();
}

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETREDRAW: {
        wxGenericTreeCtrl* tree = GetTreeWindow();
        const bool off = wParam == 0;
        // Freeze calls nest in the toolkit, so only a change passes: redraw turned off twice and
        // then on once gives one Freeze and one Thaw, and the tree is not left frozen.
        if (tree != nullptr && off != m_bRedrawOff) {
            m_bRedrawOff = off;
            if (off) {
                tree->Freeze();
            } else {
                tree->Thaw();
                tree->Refresh();
            }
        }
        return 0;
    }
    case WM_KEYDOWN: {
        NMTVKEYDOWN record{};
        record.wVKey = static_cast<WORD>(wParam);
        record.flags = static_cast<UINT>(lParam);
        // The parent hears of the key first, but its answer is not used: the key goes on to the
        // normal handling.
        SendNotify(&record.hdr, TVN_KEYDOWN);
        break;
    }
    default:
        break;
    }
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // Announced after the normal handling; the parent's answer does not replace result.
    if (message == WM_RBUTTONUP) {
        NMHDR header{};
        SendNotify(&header, NM_RCLICK);
    }
    return result;
}

// The double click is announced here, at the default handling, so a message handler that keeps the
// message to itself also keeps the parent from being notified. An answer of 0 lets the toolkit act
// as usual.
LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK) {
        NMHDR header{};
        if (SendNotify(&header, NM_DBLCLK) != 0)
            return 0;  // handled: the toolkit does not toggle the item
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
