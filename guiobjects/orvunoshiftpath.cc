/*
 * Holds the chain of opened folders and the rules that turn it into rows, with no window involved.
 * OpenRow changes the chain and names a target for the reload, Verify shortens a chain that no
 * longer fits the folder tree, and OrvUnoShiftChooseRow settles on a row from such facts. The
 * state functions save folder ids and not handles, and look the handles up again on reading. Since
 * row numbers depend on the chain's length, the chain must be brought up to date before any row is
 * computed.
 */
#include "guiobjects/orvunoshiftpath.h"

#include <algorithm>
#include <vector>

#include "classlib/services/strlists.h"
#include "common/model/orvpilotparam.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

// --- ClOrvUnoShiftPath -----------------------------------------------------------------

void ClOrvUnoShiftPath::Start(ULONG root)
{
    m_folders[0] = root;
    m_nLevels = 1;
}

bool ClOrvUnoShiftPath::Open(ULONG folder)
{
    // With 49 levels the new folder takes the last place; with 50 the path is full and stays as it
    // is.
    if (!folder || m_nLevels >= kUnoShiftPathLimit)
        return false;
    m_folders[m_nLevels++] = folder;
    return true;
}

void ClOrvUnoShiftPath::CutAfter(int entry)
{
    if (entry >= 0 && entry < m_nLevels)
        m_nLevels = entry + 1;
}

bool ClOrvUnoShiftPath::Verify(TavFolderView* view)
{
    if (!view)
        return false;
    // Starts at 1 because the top folder has no parent to check. If entry 2 of four fails, two
    // levels remain: entry 3 hung below it and needs no check.
    for (int i = 1; i < m_nLevels; ++i) {
        if (!view->IsSubFolder(m_folders[i - 1], m_folders[i], 0)) {
            m_nLevels = i;
            return true;
        }
    }
    return false;
}

void ClOrvUnoShiftPath::Restore(TavFolderView* view, const ULONG* ids, int count, ULONG root)
{
    m_nLevels = 0;
    for (int i = 0; view && ids && i < count && m_nLevels < kUnoShiftRestoreLimit; ++i) {
        const ULONG folder = view->FindFolderById(ids[i]);
        // A gap ends the path, since later folders would lack their parent. Whether the folders
        // found really lie inside one another is not checked here but in Verify.
        if (!folder)
            break;
        m_folders[m_nLevels++] = folder;
    }
    // An empty path has no current folder to show: the top one stands in.
    if (!m_nLevels)
        Start(root);
}

OrvUnoShiftOpen ClOrvUnoShiftPath::OpenRow(int row, ULONG itemFolder, ULONG root, OrvUnoShiftTarget* target)
{
    *target = OrvUnoShiftTarget{};
    if (row < 0) {
        Start(root);
        target->m_row = 0;
        return OrvUnoShiftOpen::reload;
    }
    if (IsPathRow(row)) {
        // The folder of row r leaves the path with everything below it; its
        // parent is current again and shows it selected.
        target->m_folder = FolderOfRow(row);
        // Row r shows entry r + 1, so keeping entries 0 to r drops just that folder and those
        // below. With four levels, row 1 shows entry 2 and two levels remain. The folder is read
        // first, because after the cut the row no longer yields it.
        CutAfter(row);
        return OrvUnoShiftOpen::reload;
    }
    if (!itemFolder)
        return OrvUnoShiftOpen::document;
    if (!Open(itemFolder))
        return OrvUnoShiftOpen::refused;
    // Counted after Open, this is the new folder's first item row: going from three to four levels
    // gives row 3. In an empty folder it lies past the end and OrvUnoShiftChooseRow pulls it back.
    target->m_row = PathRows();
    return OrvUnoShiftOpen::reload;
}

// --- Rules -----------------------------------------------------------------------------

int OrvUnoShiftChooseRow(const OrvUnoShiftReloadRow& in)
{
    // The weakest choice comes first and is overruled below. A target folder beats a named row,
    // which beats a remembered item: with three levels, folder item 2 gives row 4.
    int row = in.m_shrunk ? in.m_levels - 1 : in.m_previousRow;
    if (in.m_hasFolder)
        row = in.m_folderItem >= 0 ? in.m_folderItem + in.m_levels - 1 : 0;
    else if (in.m_row >= 0)
        row = in.m_row;
    else if (in.m_rememberedItem >= 0)
        row = in.m_rememberedItem + in.m_levels - 1;
    row = std::min(row, in.m_rowCount - 1);
    // This limit must come last: with no rows the line above gives -1, which becomes 0 here.
    return std::max(row, 0);
}

bool OrvUnoShiftMoveAllowed(const OrvUnoShiftMove& move)
{
    if (!move.m_bothExist || !move.m_stateRead)
        return false;
    const bool anyFolder = move.m_firstFolder || move.m_secondFolder;
    const bool bothFolders = move.m_firstFolder && move.m_secondFolder;
    if (anyFolder && !move.m_foldersMovable)
        return false;
    // Only two folders can do without an order by position. A folder and a document need that
    // order, movable folders and a mixed list together.
    if (!bothFolders && !move.m_byOrder)
        return false;
    return move.m_firstFolder == move.m_secondFolder || move.m_mixed;
}

std::string OrvUnoShiftStatusText(int item, int count)
{
    if (item < 0)
        return {};
    CString text;
    // Item 4 of 12 is shown as 5 / 12, after two tabs.
    text.Format("\t\t%d / %d", item + 1, count);
    return std::string(static_cast<LPCSTR>(text));
}

// --- The view state --------------------------------------------------------------------

void OrvUnoShiftWriteState(ClOrvPilotParam* param, const ClOrvUnoShiftPath& path, TavFolderView* view,
                           int item, int count, int sortIndex, bool ascending)
{
    // The old path and its flag go first, so a parameter used before keeps nothing stale. Without
    // a view no ids are written and the flag stays off.
    param->m_tree.m_arrPath.RemoveAll();
    param->m_tree.m_dwFlags &= ~ClOrvTreeParam::kPathBound;
    for (int i = 0; view && i < path.Levels(); ++i) {
        CString element;
        element.Format("0x%x", static_cast<unsigned>(view->GetFolderId(path.Entry(i))));
        param->m_tree.m_arrPath.Add(element);
    }
    if (param->m_tree.m_arrPath.GetSize() > 0)
        param->m_tree.m_dwFlags |= ClOrvTreeParam::kPathBound;

    const OrvShiftListState state = OrvShiftCurrentState(item, count, true, sortIndex, ascending);
    ClOrvListParam& list = param->m_list;
    list.m_dwFlags = state.m_flags;
    // A path row is no item: nothing is bound for it.
    if (item < 0)
        list.m_dwFlags &= ~ClOrvListParam::kItemBound;
    // The item is written even when it is not bound, so a reader has to go by kItemBound and not
    // by this value.
    list.m_dwItem = state.m_item;
    list.m_dwIndex = state.m_index;
    list.m_dwSortDir = state.m_sortDir;
    list.m_dwCount = state.m_count;
}

OrvUnoShiftRestore OrvUnoShiftReadState(const ClOrvPilotParam& param, TavFolderView* view, ULONG root,
                                         ClOrvUnoShiftPath* path, int sortIndex, bool ascending)
{
    // With no bound tree the caller's path is left untouched. A bound tree without any ids leads
    // Restore to the top folder alone.
    if (param.m_tree.m_dwFlags & ClOrvTreeParam::kPathBound) {
        std::vector<ULONG> ids;
        const INT_PTR count = std::min<INT_PTR>(param.m_tree.m_arrPath.GetSize(), kUnoShiftRestoreLimit);
        for (INT_PTR i = 0; i < count; ++i)
            ids.push_back(SfcReadNumber(param.m_tree.m_arrPath[i]));
        path->Restore(view, ids.data(), static_cast<int>(ids.size()), root);
    }
    OrvShiftListState state;
    // The item flag is held back from the sort planning; the bound item is dealt with separately
    // below.
    state.m_flags = param.m_list.m_dwFlags & ~ClOrvListParam::kItemBound;
    state.m_index = param.m_list.m_dwIndex;
    state.m_sortDir = param.m_list.m_dwSortDir;
    OrvUnoShiftRestore restore;
    restore.m_sort = OrvShiftPlanNavigation(state, true, sortIndex, ascending);
    // Its row follows from the path as rebuilt above: item 3 under three levels is row 5. Without
    // a usable item m_row keeps its 0.
    const DWORD item = param.m_list.m_dwItem;
    // An item beyond any list cannot be a row; the reload limits the rest.
    if ((param.m_list.m_dwFlags & ClOrvListParam::kItemBound) && item < 0x10000000u)
        restore.m_row = path->RowOfItem(static_cast<int>(item));
    return restore;
}
