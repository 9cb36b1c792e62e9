// ClOrvComTree: refreshing, label editing, the keyboard, the double click
// with its whole-sub-tree expansion, and deleting folders.
#include <string>

#include <wx/treectrl.h>

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvcomtree.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiwait.h"

namespace {

bool Held(int key)
{
    // GetKeyState sets the top bit of a signed 16-bit value while the key is down, which makes it
    // negative; the toggle bit alone gives 1 and does not count.
    return GetKeyState(key) < 0;
}

}  // namespace

// --- Refreshing -----------------------------------------------------------------

long ClOrvComTree::Update(BYTE* const data, int len)
{
    const auto* update = reinterpret_cast<const SFC_GUIUPDATE*>(data);
    // The hint is read only from a record of full size; a null or short one counts as -1. A hint
    // of 57, for example, refreshes the node found for folder 57.
    const LPARAM hint = update && len >= static_cast<int>(sizeof(SFC_GUIUPDATE)) ? update->lHint : -1;
    if (hint == 0)
        UpdateTree(TVI_ROOT, TRUE);
    else if (hint != -1)
        UpdateTree(FindItem(static_cast<DWORD>(hint), TVI_ROOT, TRUE), TRUE);
    else
        UpdateTree(ORV_TREE_CARET, TRUE);
    return 0;
}

void ClOrvComTree::UpdateTree(HTREEITEM node, BOOL recursive)
{
    // The former redraw state is put back rather than simply switched on, so a caller that had
    // turned it off keeps it off. The notification must follow the restoring, because it is not
    // sent while redraw is off.
    const BOOL redraw = SetWindowRedraw(FALSE);
    UpdateItems(node, recursive);
    SetWindowRedraw(redraw);
    SendNotifyMessageA(ORVTN_SELECTED, ORV_TREE_CARET, 0);
}

// Brings the loaded children in line with the base without rebuilding them: nodes of folders that
// are gone are deleted, new folders are added, and the rest stay in place with their expansion.
// The recursion ends at nodes that still hold a placeholder.
void ClOrvComTree::UpdateItems(HTREEITEM node, BOOL recursive)
{
    ClUiWaitCursor wait(this);
    node = Resolve(node);
    // A placeholder means the sub-folders were never loaded: nothing to refresh.
    if (!node || !m_pFolderView || IsPlaceholder(CTreeCtrl::GetChildItem(node)))
        return;
    const DWORD folder = GetFolder(node);
    const bool open = GetItemState(node, TVIS_EXPANDED) != 0;
    // The children are collected first because the loop deletes some of them, and a deleted node
    // cannot be asked for its next sibling.
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = CTreeCtrl::GetChildItem(node); child; child = CTreeCtrl::GetNextSiblingItem(child))
        children.push_back(child);
    for (HTREEITEM child : children) {
        if (m_pFolderView->IsSubFolder(folder, GetFolder(child), FALSE)) {
            UpdateTreeItem(child);
            if (recursive)
                UpdateItems(child, TRUE);
        } else {
            TVITEM none{};
            none.mask = TVIF_CHILDREN;
            none.hItem = child;
            none.cChildren = 0;
            SetItem(&none);
            CTreeCtrl::DeleteItem(child);
        }
    }
    DBA_ARRAY folders;
    // After a failure the list is emptied, so a partly filled one adds no nodes.
    if (FAILED(m_pFolderView->GetSubFolders(folder, &folders, 1)))
        folders.RemoveAll();
    for (INT_PTR i = 0; i < folders.GetSize(); ++i) {
        const DWORD sub = folders[i];
        // Zero entries and folders already shown are skipped: with 5 shown and a list of 5 and 7,
        // only 7 is inserted.
        if (sub && !FindItem(sub, node, FALSE)) {
            // Copied at once, because the returned text is valid only until the next GetFolderName
            // call.
            const CString name(GetFolderName(sub));
            InsertItemToTree(node, name, sub, 0, 0);
        }
    }
    TVITEM count{};
    count.mask = TVIF_CHILDREN;
    count.hItem = node;
    count.cChildren = m_pFolderView->HasSubFolders(folder) ? 1 : 0;
    SetItem(&count);
    // The control closes a node that loses its last child.
    if (open && CTreeCtrl::GetChildItem(node))
        Expand(node, TVE_EXPAND);
}

// --- Label editing ----------------------------------------------------------------

BOOL ClOrvComTree::RenameItem(HTREEITEM node)
{
    node = Resolve(node);
    // TRUE means only that editing has begun; the new name arrives later in OnEndLabelEdit.
    return node && EditLabel(node) != nullptr;
}

void ClOrvComTree::OnRenameItem()
{
    // Armed before EditLabel, since OnBeginLabelEdit refuses an unarmed request.
    m_bEditArmed = TRUE;
    const HTREEITEM target = GetHilightedItem();
    if (CanChangeItem(target))
        EditLabel(target);
}

void ClOrvComTree::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    const TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(header)->item;
    // An unarmed request is refused with 1 but arms the next one, so the first attempt does
    // nothing and the second opens the editor. The old text is kept for OnEndLabelEdit to restore.
    if (m_bEditArmed && CanChangeItem(item.hItem)) {
        m_strLabel = item.pszText ? item.pszText : "";
        m_bEditing = TRUE;
        *result = 0;
        return;
    }
    m_bEditArmed = TRUE;
    *result = 1;
}

void ClOrvComTree::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    const TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(header)->item;
    m_bEditing = FALSE;
    *result = 0;
    // A null text means that editing was cancelled. The result stays 0, so the control does not
    // take the text by itself; RenameNode sets it once the base has accepted the name.
    if (!item.hItem || !item.pszText)
        return;
    CString text(item.pszText);
    // Only trailing blanks go: "Docs  " becomes "Docs". A text of blanks alone becomes empty here
    // and is refused by RenameNode.
    text.TrimRight();
    if (item.pszText[0] == '\0') {
        SetItemText(item.hItem, m_strLabel);
        return;
    }
    RenameNode(text, item.hItem);
}

BOOL ClOrvComTree::RenameNode(const char* text, HTREEITEM node)
{
    node = Resolve(node);
    if (!text || !*text || !node)
        return FALSE;
    // The base is changed first, then the node, then the container is told, so the notification
    // never reports a name the base refused.
    if (!SetFolderName(text, GetFolder(node)))
        return FALSE;  // refused: the node keeps its old text
    SetItemText(node, text);
    SendNotifyMessageA(ORVTN_RENAMED, node, 0);
    return TRUE;
}

BOOL ClOrvComTree::PreTranslateMessage(MSG* msg)
{
    // Enter accepts and Escape cancels the label. Returning TRUE keeps the key from being
    // processed further, for instance as a dialog's default button.
    if (m_bEditing && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        EndEditLabelNow(msg->wParam == VK_ESCAPE);
        return TRUE;
    }
    return ClSfcComTree::PreTranslateMessage(msg);
}

// --- Keyboard -------------------------------------------------------------------

void ClOrvComTree::OnKeyDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // While a label is edited the keys belong to the editor; otherwise Delete would remove the
    // folder instead of a character.
    if (m_bEditing)
        return;
    const auto* key = reinterpret_cast<NMTVKEYDOWN*>(header);
    const UINT code = key->wVKey;
    const bool control = Held(VK_CONTROL);
    const bool shift = Held(VK_SHIFT);
    // Shift+Delete must be tested before the plain Delete branch, which excludes only Control and
    // would otherwise delete the folder instead of cutting it. Control+Delete matches no branch
    // and goes to the container.
    if ((shift && code == VK_DELETE) || (control && code == 'X')) {
        OnEditCut();
    } else if ((control && code == VK_INSERT) || (control && code == 'C')) {
        OnEditCopy();
    } else if ((shift && code == VK_INSERT) || (control && code == 'V')) {
        OnEditPaste();
    } else if (code == VK_DELETE && !control) {
        DeleteNode(ORV_TREE_CARET, TRUE);
        *result = 1;
    } else if (code == VK_BACK) {
        *result = 1;  // no part in the control's incremental search
    } else {
        // Only the code and key data are set; SendToContainer fills in the window and id. The
        // container's answer becomes the control's result.
        NMKEY record{};
        record.hdr.code = NM_KEYDOWN;
        record.nVKey = key->wVKey;
        record.uFlags = key->flags;
        *result = SendToContainer(&record.hdr);
    }
}

// --- Double click ---------------------------------------------------------------

void ClOrvComTree::OnDblClk(NMHDR* header, LRESULT* result)
{
    ClUiWaitCursor wait(this);
    // The container is asked first, and a nonzero answer replaces the handling below. This has to
    // come before redraw is switched off, which would suppress the notification.
    if (const LRESULT answer = SendNotifyMessageA(ORVTN_DBLCLK, ORV_TREE_CARET, reinterpret_cast<LPARAM>(header))) {
        *result = answer;
        return;
    }
    *result = 0;
    const BOOL redraw = SetWindowRedraw(FALSE);
    const HTREEITEM node = GetSelectedItem();
    // With Control held the result is 1, which stops the control from toggling the node itself and
    // undoing the change made here.
    if (node && Held(VK_CONTROL)) {
        *result = 1;
        // The root is judged by its children, because CollapseAllSubitem leaves the root open.
        // Judged by its own state, it would be collapsed each time and never expanded again.
        if (node == GetRootItem()) {
            bool anyOpen = false;
            for (HTREEITEM child = CTreeCtrl::GetChildItem(node); child; child = CTreeCtrl::GetNextSiblingItem(child))
                anyOpen = anyOpen || GetItemState(child, TVIS_EXPANDED) != 0;
            if (anyOpen)
                CollapseAllSubitem(node);
            else
                ExpandAllSubitem(node);
        } else if (GetItemState(node, TVIS_EXPANDED)) {
            CollapseAllSubitem(node);
        } else {
            ExpandAllSubitem(node);
        }
        EnsureVisible(node);
        ScrollToLeft();
    }
    SetWindowRedraw(redraw);
}

void ClOrvComTree::ScrollToLeft()
{
    OnScroll(SB_LEFT, SB_HORZ, 0);
}

void ClOrvComTree::ExpandAllSubitem(HTREEITEM node)
{
    node = Resolve(node);
    if (!node)
        return;
    Expand(node, TVE_EXPAND);
    // Filled directly, not through the posted message: lazy loading is off while redraw is off,
    // and a message would arrive only after the loop below had run. If folder 3 holds 8 and 8
    // lists 3 again, the inner 3 is shown but not entered.
    FillPlaceholder(node);
    for (HTREEITEM child = CTreeCtrl::GetChildItem(node); child; child = CTreeCtrl::GetNextSiblingItem(child)) {
        if (!FolderOnPath(child))
            ExpandAllSubitem(child);
    }
}

void ClOrvComTree::CollapseAllSubitem(HTREEITEM node)
{
    node = Resolve(node);
    if (!node)
        return;
    // Children are collapsed before their parent, so reopening the parent later shows them closed.
    // The root itself is left open to keep the first level visible.
    for (HTREEITEM child = CTreeCtrl::GetChildItem(node); child; child = CTreeCtrl::GetNextSiblingItem(child)) {
        if (!FolderOnPath(child))
            CollapseAllSubitem(child);
    }
    if (node != GetRootItem())
        Expand(node, TVE_COLLAPSE);
}

// --- Deleting ---------------------------------------------------------------------

BOOL ClOrvComTree::DeleteNode(HTREEITEM node, BOOL confirm)
{
    // The caret value means the commands' target here, so a context or drop-highlighted node comes
    // before the selected one, unlike in Resolve.
    node = node == ORV_TREE_CARET ? GetHilightedItem() : Resolve(node);
    if (!CanChangeItem(node) || !CanChangeFolders())
        return FALSE;
    const DWORD folder = GetFolder(node);
    // With the protection bit set, a non-empty folder and confirm TRUE, the user gets a message
    // and nothing is deleted. An empty or unprotected folder leads to the question instead. With
    // confirm FALSE neither box appears.
    if ((GetTreeStyle() & kProtectNonEmpty) && m_pFolderView->IsFolderEmpty(folder) == 0) {
        if (confirm) {
            // The name comes from the base: joined, never used as a format.
            const std::string text =
                std::string("Папка \"") + GetFolderName(folder) + "\" не пустая.\nУдаление невозможно.";
            SfcMessageBox(nullptr, text.c_str(), nullptr, MB_ICONEXCLAMATION);
            return FALSE;
        }
    } else if (confirm &&
               SfcMessageBox(nullptr, "Удалить выделенные элементы?", nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return FALSE;
    }
    ClUiWaitCursor wait(this);
    // The parent's folder is passed along with the folder itself. A failure returns before the
    // flush and the notification, so the container hears only of deletions that succeeded.
    if (FAILED(m_pFolderView->DeleteFolder(GetFolder(CTreeCtrl::GetParentItem(node)), folder)))
        return FALSE;
    m_pFolderView->Flush();
    SendNotifyMessageA(ORVTN_DELETED, node, 0);
    return TRUE;
}
