// The single-control shift tree's rules that need no window: the path of
// folders from the base's top folder down to the current one, how rows map
// onto path folders and onto the current folder's items, what opening a
// row does to the path, which row a reload selects, when two items may
// swap places, the status text of the current item, and the view state
// written into and read from a pilot parameter.
//
// Rows: with levels path folders (the top folder included), rows 0 to
// levels - 2 show the path folders below the top one (row r shows path
// entry r + 1), so the last of them is the current folder; rows from
// levels - 1 on show the current folder's items (row = item + levels - 1).
// The top folder itself has no row.
//
// Folder views are only called, never kept. GUI thread only.
#pragma once

#include <string>

#include "guiobjects/shifttreerules.h"
#include "platform/win/types.h"

class ClOrvPilotParam;
struct TavFolderView;

// The deepest path: a folder at this depth cannot be opened further.
constexpr int kUnoShiftPathLimit = 50;
// A path rebuilt from a saved view state stops at this many folders.
constexpr int kUnoShiftRestoreLimit = 49;

// What a reload is asked to select: the item whose object is m_folder,
// else row m_row, else (both unset) the reload's own default.
struct OrvUnoShiftTarget {
    int m_row = -1;
    ULONG m_folder = 0;
};

// What opening a row comes to.
enum class OrvUnoShiftOpen {
    document,  // an item that is a document: it is opened, the path stays
    reload,    // the path changed: reload with the target
    refused,   // the path is full: nothing changes (the bell sounds)
};

class ClOrvUnoShiftPath {
public:
    // The path becomes root alone.
    void Start(ULONG root);
    // Appends folder; false (and nothing changes) when the path is full or
    // folder is 0.
    bool Open(ULONG folder);
    // Keeps entries 0..entry (an entry outside the path keeps it whole).
    void CutAfter(int entry);
    // Each entry from the second on must be a direct child of the one
    // before; the first that is not ends the path there. True when the
    // path shrank. Without a view nothing is checked.
    bool Verify(TavFolderView* view);
    // The path again from saved folder ids (top folder first), at most
    // kUnoShiftRestoreLimit entries, ending at the first id that gives no
    // folder. When not even the first id gives one, the path is root alone.
    void Restore(TavFolderView* view, const ULONG* ids, int count, ULONG root);

    int Levels() const { return m_nLevels; }
    ULONG Entry(int index) const { return index >= 0 && index < m_nLevels ? m_folders[index] : 0; }
    // The current folder (the last entry), 0 for an empty path.
    ULONG Current() const { return Entry(m_nLevels - 1); }

    // --- Rows
    int PathRows() const { return m_nLevels > 1 ? m_nLevels - 1 : 0; }
    bool IsPathRow(int row) const { return row >= 0 && row < PathRows(); }
    // The folder a path row shows, 0 for another row.
    ULONG FolderOfRow(int row) const { return IsPathRow(row) ? Entry(row + 1) : 0; }
    // The item an item row shows, -1 for a path row or none.
    int ItemOfRow(int row) const { return row >= PathRows() ? row - PathRows() : -1; }
    int RowOfItem(int item) const { return item + PathRows(); }
    // The current folder's own row (levels - 2; -1 at the top folder).
    int CurrentFolderRow() const { return m_nLevels - 2; }
    int RowCount(int items) const { return PathRows() + (items > 0 ? items : 0); }

    // Opening row: itemFolder is the folder handle of a folder item (0 for
    // a document); -1 opens the top folder root. target gets what the
    // reload selects.
    OrvUnoShiftOpen OpenRow(int row, ULONG itemFolder, ULONG root, OrvUnoShiftTarget* target);

private:
    ULONG m_folders[kUnoShiftPathLimit] = {};
    int m_nLevels = 0;
};

// What the reload's choice of row is made from.
struct OrvUnoShiftReloadRow {
    int m_levels = 1;
    bool m_shrunk = false;        // the path lost entries in the check
    int m_previousRow = 0;        // the current row before the reload
    // The asked target: a folder's item (its index, -1 when not found) or a row.
    bool m_hasFolder = false;
    int m_folderItem = -1;
    int m_row = -1;               // a row named by the record, -1 none
    int m_rememberedItem = -1;    // the item at the remembered position when
                                  // the folder did not change, -1 none
    int m_rowCount = 0;
};

// The row a reload selects: a target folder's item row (row 0 when the
// folder is not among the items), a named row, a remembered item's row,
// else levels - 1 after a shrink or the previous row; limited to the last
// row and never below 0.
int OrvUnoShiftChooseRow(const OrvUnoShiftReloadRow& in);

// What decides whether two items may swap places.
struct OrvUnoShiftMove {
    bool m_bothExist = false;
    bool m_stateRead = false;  // the list's sort state could be read
    bool m_foldersMovable = false;
    bool m_byOrder = false;
    bool m_mixed = false;
    bool m_firstFolder = false;
    bool m_secondFolder = false;
};

// Both items exist and the sort state is known; folders must be movable
// when either is a folder; both folders or an order by position; the same
// kind or a mixed list.
bool OrvUnoShiftMoveAllowed(const OrvUnoShiftMove& move);

// The status pane's text: "\t\t%d / %d" with the item's number (from 1) and
// the count for an item, empty for none (item < 0).
std::string OrvUnoShiftStatusText(int item, int count);

// --- The view state in a pilot parameter

// Writes the path's folder ids (flag 1 when there is one) into the tree
// part and the list state into the list part; item < 0 (a path row is
// current) binds no item.
void OrvUnoShiftWriteState(ClOrvPilotParam* param, const ClOrvUnoShiftPath& path, TavFolderView* view,
                           int item, int count, int sortIndex, bool ascending);

// What reading a view state comes to.
struct OrvUnoShiftRestore {
    OrvShiftNavigation m_sort;  // the sort to apply (m_sort true: sort)
    int m_row = 0;              // the row to select
};

// Reads param's view state: with a bound tree the path is rebuilt from its
// ids; the list's sort index and direction are planned; the row is the
// bound item's row, else row 0.
OrvUnoShiftRestore OrvUnoShiftReadState(const ClOrvPilotParam& param, TavFolderView* view, ULONG root,
                                         ClOrvUnoShiftPath* path, int sortIndex, bool ascending);
