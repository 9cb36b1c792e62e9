// ClOrvComTree: the selected folder's path exchanged as address ids
// (navigation parameters) or folder handles, and the search of the tree.
#include <algorithm>

#include "common/gui/orvcomtree.h"
#include "common/model/orvtreeparam.h"

// Translates between a node of the tree and the list of folders leading to it from the root. The
// getters climb with FolderPathTo, the setters descend with SelectFolderPath, and the id variants
// differ from the handle variants only in a conversion through m_pFolderView. The ClOrvTreeParam
// methods wrap the id variants and carry each id as text. Search uses both directions: it hands
// the selected path to the folder view and selects the path that comes back.
bool ClOrvComTree::FolderPathTo(HTREEITEM node, std::vector<DWORD>* folders)
{
    // A node that resolves to null skips the loop and gives true with an empty list, so callers
    // must expect that as well as false.
    folders->clear();
    for (node = Resolve(node); node; node = CTreeCtrl::GetParentItem(node)) {
        const DWORD folder = static_cast<DWORD>(CTreeCtrl::GetItemData(node));
        // One node without a folder voids the whole path: climbing over 9 and then 0 drops the 9
        // as well and returns false.
        if (!folder) {
            folders->clear();
            return false;
        }
        folders->push_back(folder);
    }
    // Climbing collects the deepest folder first: 30, 20, 10 becomes 10, 20, 30, the root-first
    // order that SelectFolderPath expects.
    std::reverse(folders->begin(), folders->end());
    return true;
}

HRESULT ClOrvComTree::GetFolderIDPath(ClDWordArray* path)
{
    // Emptied before the other checks, so a failure leaves no ids of an earlier call behind.
    if (path)
        path->RemoveAll();
    if (!path || !m_pFolderView)
        return E_FAIL;
    std::vector<DWORD> folders;
    if (!FolderPathTo(ORV_TREE_CARET, &folders))
        return E_FAIL;
    // A path that does not start at the root would select a wrong folder
    // when set again: it is no path at all.
    for (DWORD folder : folders) {
        const DWORD id = m_pFolderView->GetFolderId(folder);
        if (!id) {
            path->RemoveAll();
            return E_FAIL;
        }
        path->Add(id);
    }
    return S_OK;
}

HRESULT ClOrvComTree::GetPathByFolder(DBA_ARRAY* path, HTREEITEM node)
{
    if (!path)
        return E_FAIL;
    path->RemoveAll();
    // No node is not an error here: the caller gets S_OK and an empty path.
    if (!node)
        return S_OK;
    std::vector<DWORD> folders;
    if (!FolderPathTo(node, &folders))
        return E_FAIL;
    for (DWORD folder : folders)
        path->Add(folder);
    return S_OK;
}

// Walks down one level per element. With elements 1, 4, 9 it looks for 4 under the root and then
// for 9 under 4; the 1 is never compared. An empty or one-element list therefore selects the root.
template <class Convert>
HRESULT ClOrvComTree::SelectFolderPath(const std::vector<DWORD>& elements, Convert toFolder)
{
    HRESULT result = S_OK;
    const BOOL redraw = SetWindowRedraw(FALSE);
    HTREEITEM node = GetRootItem();
    // The first element is the root's own.
    for (size_t i = 1; i < elements.size() && node; ++i) {
        // Expanded before the lookup, so that FindItem sees whatever the expansion adds.
        Expand(node, TVE_EXPAND);
        const DWORD folder = toFolder(elements[i]);
        node = folder ? FindItem(folder, node, FALSE) : nullptr;
    }
    if (!node)
        result = E_FAIL;
    // Restored before the failure return, so both outcomes leave drawing as it was.
    SetWindowRedraw(redraw);
    if (FAILED(result))
        return result;
    SelectSetFirstVisible(node);
    ScrollToLeft();
    CTreeCtrl::SelectItem(node);
    return S_OK;
}

HRESULT ClOrvComTree::SetFolderByIDPath(ClDWordArray* path)
{
    if (!path || !m_pFolderView)
        return E_FAIL;
    const std::vector<DWORD> ids(path->GetData(), path->GetData() + path->GetSize());
    // An id of zero is not looked up; it becomes folder zero, which ends the descent with E_FAIL.
    return SelectFolderPath(ids, [this](DWORD id) { return id ? m_pFolderView->FindFolderById(id) : 0; });
}

HRESULT ClOrvComTree::SetFolderByPath(DBA_ARRAY* path)
{
    if (!path || !m_pFolderView)
        return E_FAIL;
    const std::vector<DWORD> folders(path->GetData(), path->GetData() + path->GetSize());
    return SelectFolderPath(folders, [](DWORD folder) { return folder; });
}

HRESULT ClOrvComTree::SetFolderPath(ClOrvTreeParam* param)
{
    if (!param || !(param->m_dwFlags & ClOrvTreeParam::kPathBound))
        return E_FAIL;
    ClDWordArray ids;
    for (INT_PTR i = 0; i < param->m_arrPath.GetSize(); ++i)
        ids.Add(SfcReadNumber(param->m_arrPath[i]));
    return SetFolderByIDPath(&ids);
}

HRESULT ClOrvComTree::GetFolderPath(ClOrvTreeParam* param)
{
    if (!param)
        return E_FAIL;
    ClDWordArray ids;
    const HRESULT result = GetFolderIDPath(&ids);
    // Cleared even when no path could be read, so old elements never pass for the current
    // selection.
    param->m_arrPath.RemoveAll();
    if (SUCCEEDED(result)) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            CString element;
            // Id 26 is written as 0x1a; SetFolderPath reads this form back with SfcReadNumber.
            element.Format("0x%x", ids[i]);
            param->m_arrPath.Add(element);
        }
        param->m_dwFlags |= ClOrvTreeParam::kPathBound;
    }
    return S_OK;
}

long ClOrvComTree::Search(const char* text, DWORD flags)
{
    const HTREEITEM selected = GetSelectedItem();
    const DWORD folder = selected ? GetFolder(selected) : 0;
    if (!m_pFolderView || !folder)
        return E_FAIL;
    m_pFolderView->SetCurrentFolder(folder);
    DBA_ARRAY path;
    GetPathByFolder(&path, selected);
    // The view replaces the path by the found folder's.
    const HRESULT found = m_pFolderView->FindFoldersBySubstr(text, flags, &path);
    // Success codes other than S_OK also return here, leaving the selection alone.
    if (found != S_OK)
        return found;
    return SetFolderByPath(&path);
}

HRESULT ClOrvComTree::GetFoundRect(RECT* rect)
{
    const HTREEITEM selected = GetSelectedItem();
    wxWindow* window = GetWxWindow();
    if (!rect || !selected || !window || !GetItemRect(selected, rect, TRUE))
        return E_FAIL;
    // GetItemRect answers in client coordinates. With the client origin at screen point (300,
    // 200), a left edge of 10 becomes 310 and a top of 40 becomes 240.
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
    return S_OK;
}
