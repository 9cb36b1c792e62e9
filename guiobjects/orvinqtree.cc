/*
 * Shows stored inquiries as a tree and reports selection and opening by inquiry rather than by
 * node. GetInquiryItem maps a node to its inquiry, and the selection, update and opening code all
 * rest on it. The look of an item depends on its depth and on the selection, so ShowItemLook also
 * redraws the item the caret has left.
 */
#include "guiobjects/orvinqtree.h"

#include <wx/treectrl.h>

#include "platform/ui/uikeys.h"

IMPLEMENT_DYNCREATE(ClOrvInqTree, ClOrvComTree)

BEGIN_MESSAGE_MAP(ClOrvInqTree, ClOrvComTree)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
ON_COMMAND(ClOrvInqTree::kOpenItemCommand, OnOpenItem)
END_MESSAGE_MAP()

int ClOrvInqTree::OnCreate(LPCREATESTRUCT cs)
{
    if (ClOrvComTree::OnCreate(cs) == -1)
        return -1;
    // A font left from an earlier window goes before the new one is made from a copy of this
    // tree's font.
    m_italic.DeleteObject();
    if (wxGenericTreeCtrl* tree = GetTreeWindow()) {
        wxFont italic = tree->GetFont();
        italic.SetStyle(wxFONTSTYLE_ITALIC);
        m_italic.CreateFrom(italic);
    }
    return 0;
}

HTREEITEM ClOrvInqTree::GetInquiryItem(HTREEITEM node)
{
    if (!node || !Items().IsAlive(node))
        return nullptr;
    const HTREEITEM root = GetRootItem();
    // With root > A > A1 > A2, a start at A2 climbs to A, whose parent is the root. From the root
    // itself the climb runs out and the node is returned.
    for (HTREEITEM up = node; up; up = CTreeCtrl::GetParentItem(up)) {
        if (CTreeCtrl::GetParentItem(up) == root)
            return up;
    }
    return node;
}

int ClOrvInqTree::LevelOf(HTREEITEM node)
{
    int level = 0;
    for (HTREEITEM up = CTreeCtrl::GetParentItem(node); up; up = CTreeCtrl::GetParentItem(up))
        ++level;
    return level;
}

BOOL ClOrvInqTree::CanChangeItem(HTREEITEM node)
{
    return IsRootChild(node);
}

void ClOrvInqTree::BeginDrag(NMHDR* header, LRESULT* result)
{
    if (IsRootChild(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem))
        ClOrvComTree::BeginDrag(header, result);
}

// --- Selection ------------------------------------------------------------------

void ClOrvInqTree::OnSelChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    // Worked out before the base's handler runs. A move between two parts of one inquiry gives
    // equal values and sends nothing.
    const HTREEITEM before = GetInquiryItem(change->itemOld.hItem);
    const HTREEITEM now = change->itemNew.hItem;
    // The base announces every node; this tree announces inquiries only.
    const BOOL redraw = GetRedrawState();
    SetRedrawState(FALSE);
    ClOrvComTree::OnSelChanged(header, result);
    SetRedrawState(redraw);
    const HTREEITEM inquiry = GetInquiryItem(now);
    if (inquiry != before)
        SendNotifyMessageA(ORVTN_SELECTED, inquiry ? inquiry : now, 0);
}

void ClOrvInqTree::UpdateTree(HTREEITEM node, BOOL recursive)
{
    const BOOL redraw = SetWindowRedraw(FALSE);
    UpdateItems(node, recursive);
    SetWindowRedraw(redraw);
    const HTREEITEM selected = GetSelectedItem();
    const HTREEITEM inquiry = GetInquiryItem(selected);
    // Sent even when the inquiry is the same as before the update; ORV_TREE_CARET stands in when
    // nothing is selected.
    SendNotifyMessageA(ORVTN_SELECTED, inquiry ? inquiry : ORV_TREE_CARET, 0);
}

// --- Opening --------------------------------------------------------------------

void ClOrvInqTree::OpenInquiry()
{
    const HTREEITEM selected = GetSelectedItem();
    const HTREEITEM inquiry = GetInquiryItem(selected);
    if (!inquiry)
        return;
    // The data comes from the inquiry but the node sent is the selected one, which may be a part.
    // Data of 0 sends nothing.
    if (const DWORD_PTR data = CTreeCtrl::GetItemData(inquiry))
        SendNotifyMessageA(kOpenInquiry, selected, static_cast<LPARAM>(data));
}

void ClOrvInqTree::OnDblClk(NMHDR* header, LRESULT* result)
{
    // GetKeyState is negative while a key is down, so both keys must be up. The base's handler
    // runs in either case.
    if (GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        OpenInquiry();
        *result = 1;
    }
    ClOrvComTree::OnDblClk(header, result);
}

// --- Looks ----------------------------------------------------------------------

ClOrvInqTree::Look ClOrvInqTree::GetLook(HTREEITEM node)
{
    if (!Items().IsAlive(node) || (GetItemState(node, TVIS_SELECTED) & TVIS_SELECTED))
        return Look::plain;
    const int level = LevelOf(node);
    if (level == 2)
        return Look::italic;
    return level > 2 ? Look::deep : Look::plain;
}

void ClOrvInqTree::ShowItemLook(HTREEITEM item, UINT state)
{
    ClOrvComTree::ShowItemLook(item, state);
    // The caret left an item: that item takes its own look again.
    const HTREEITEM caret = GetSelectedItem();
    if (caret != m_hShownCaret) {
        const HTREEITEM left = m_hShownCaret;
        // Stored before ShowItem, so that a nested call finds the caret unchanged and does not
        // redraw again.
        m_hShownCaret = caret;
        if (left != item)
            ShowItem(left);
    }
    wxGenericTreeCtrl* tree = GetTreeWindow();
    void* id = Items().GetViewId(item);
    // A drop target keeps the look the base gave it.
    if (!tree || !id || (state & TVIS_DROPHILITED))
        return;
    const wxTreeItemId shown(id);
    switch (GetLook(item)) {
    case Look::italic:
        if (!m_italic.IsEmpty())
            tree->SetItemFont(shown, m_italic.GetToolkitFont());
        break;
    case Look::deep:
        tree->SetItemTextColour(shown, UiColour(kDeepColor));
        break;
    case Look::plain:
        break;
    }
}
