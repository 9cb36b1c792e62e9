// The single-control shift tree's window-free rules over a small folder
// tree (top folder 1; 1 > 2 > 3 > 4; folder 9 hangs nowhere; a folder's id
// is its handle plus 100):
// - rows: path rows above the items, the top folder without a row;
// - opening rows: a folder item goes down, a path row goes back up with
//   that folder to select, -1 goes to the top, a full path refuses;
// - the path check at reload and the path rebuilt from ids (at most 49);
// - the reload's row, the swap rule, the status text;
// - the view state written into a pilot parameter and read back.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/orvpilotparam.h"
#include "guiobjects/orvunoshiftpath.h"

namespace {

class ClTreeView : public ClGuiKitFolderView {
public:
    STDMETHOD_(ULONG, GetRootFolder)() override { return 1; }
    STDMETHOD_(ULONG, FindFolderById)(ULONG id) override
    {
        return id > 100 && m_parent.count(id - 100) ? id - 100 : 0;
    }
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override { return folder + 100; }
    STDMETHOD_(int, IsSubFolder)(ULONG parent, ULONG folder, int) override
    {
        const auto found = m_parent.find(folder);
        return found != m_parent.end() && found->second == parent;
    }
    // folder -> parent (the top folder: 0)
    std::map<ULONG, ULONG> m_parent{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {9, 0}};
};

class UnoShiftPathTest : public ::testing::Test {
protected:
    void TearDown() override { m_view->Release(); }
    ClTreeView* m_view = new ClTreeView;
    ClOrvUnoShiftPath m_path;

    // The path 1 > 2 > 3 (levels 3).
    void Down()
    {
        m_path.Start(1);
        ASSERT_TRUE(m_path.Open(2));
        ASSERT_TRUE(m_path.Open(3));
    }
};

}  // namespace

TEST_F(UnoShiftPathTest, PathRowsComeBeforeTheItems)
{
    Down();
    EXPECT_EQ(m_path.Levels(), 3);
    EXPECT_EQ(m_path.PathRows(), 2);
    EXPECT_EQ(m_path.FolderOfRow(0), 2u);
    EXPECT_EQ(m_path.FolderOfRow(1), 3u);
    EXPECT_EQ(m_path.CurrentFolderRow(), 1);
    EXPECT_FALSE(m_path.IsPathRow(2));
    EXPECT_EQ(m_path.ItemOfRow(2), 0);
    EXPECT_EQ(m_path.ItemOfRow(1), -1);
    EXPECT_EQ(m_path.RowOfItem(0), 2);
    EXPECT_EQ(m_path.RowCount(4), 6);

    // At the top folder there are no path rows: row 0 is item 0.
    m_path.Start(1);
    EXPECT_EQ(m_path.PathRows(), 0);
    EXPECT_FALSE(m_path.IsPathRow(0));
    EXPECT_EQ(m_path.ItemOfRow(0), 0);
    EXPECT_EQ(m_path.CurrentFolderRow(), -1);
}

TEST_F(UnoShiftPathTest, OpeningRowsMovesAlongThePath)
{
    Down();
    OrvUnoShiftTarget target;
    // A document item: opened, the path stays.
    EXPECT_EQ(m_path.OpenRow(3, 0, 1, &target), OrvUnoShiftOpen::document);
    EXPECT_EQ(m_path.Levels(), 3);
    // A folder item: one level down, its first item selected.
    EXPECT_EQ(m_path.OpenRow(2, 4, 1, &target), OrvUnoShiftOpen::reload);
    EXPECT_EQ(m_path.Current(), 4u);
    EXPECT_EQ(target.m_row, 3);
    EXPECT_EQ(target.m_folder, 0u);
    // The current folder's own row: its parent shows it selected.
    EXPECT_EQ(m_path.OpenRow(m_path.CurrentFolderRow(), 0, 1, &target), OrvUnoShiftOpen::reload);
    EXPECT_EQ(m_path.Current(), 3u);
    EXPECT_EQ(target.m_folder, 4u);
    // An upper path row cuts everything below it.
    EXPECT_EQ(m_path.OpenRow(0, 0, 1, &target), OrvUnoShiftOpen::reload);
    EXPECT_EQ(m_path.Levels(), 1);
    EXPECT_EQ(target.m_folder, 2u);
    // -1: the top folder, row 0.
    ASSERT_TRUE(m_path.Open(2));
    EXPECT_EQ(m_path.OpenRow(-1, 0, 1, &target), OrvUnoShiftOpen::reload);
    EXPECT_EQ(m_path.Levels(), 1);
    EXPECT_EQ(target.m_row, 0);
}

TEST_F(UnoShiftPathTest, AFullPathRefusesADeeperFolder)
{
    m_path.Start(1);
    for (ULONG folder = 2; m_path.Levels() < kUnoShiftPathLimit; ++folder)
        ASSERT_TRUE(m_path.Open(folder));
    OrvUnoShiftTarget target;
    EXPECT_EQ(m_path.OpenRow(m_path.RowOfItem(0), 500, 1, &target), OrvUnoShiftOpen::refused);
    EXPECT_EQ(m_path.Levels(), kUnoShiftPathLimit);
    EXPECT_EQ(m_path.Current(), 50u);
    EXPECT_FALSE(m_path.Open(0));
}

TEST_F(UnoShiftPathTest, TheCheckEndsThePathAtTheFirstFolderThatMoved)
{
    Down();
    ASSERT_TRUE(m_path.Open(4));
    EXPECT_FALSE(m_path.Verify(m_view));
    EXPECT_EQ(m_path.Levels(), 4);
    m_view->m_parent[3] = 9;  // folder 3 moved elsewhere
    EXPECT_TRUE(m_path.Verify(m_view));
    EXPECT_EQ(m_path.Levels(), 2);
    EXPECT_EQ(m_path.Current(), 2u);
}

TEST_F(UnoShiftPathTest, ARestoredPathStopsAt49AndAtAnUnknownId)
{
    // Sixty nested folders.
    std::vector<ULONG> ids;
    for (ULONG folder = 1; folder <= 60; ++folder) {
        m_view->m_parent[folder] = folder - 1;
        ids.push_back(folder + 100);
    }
    m_path.Restore(m_view, ids.data(), static_cast<int>(ids.size()), 1);
    EXPECT_EQ(m_path.Levels(), kUnoShiftRestoreLimit);
    EXPECT_EQ(m_path.Current(), 49u);

    const ULONG broken[] = {101, 102, 7, 103};
    m_path.Restore(m_view, broken, 4, 1);
    EXPECT_EQ(m_path.Levels(), 2);

    const ULONG none[] = {7};
    m_path.Restore(m_view, none, 1, 1);
    EXPECT_EQ(m_path.Levels(), 1);
    EXPECT_EQ(m_path.Current(), 1u);
}

TEST(UnoShiftRules, TheReloadChoosesItsRow)
{
    struct Case {
        const char* what;
        OrvUnoShiftReloadRow in;
        int row;
    };
    auto make = [](int levels, bool shrunk, int previous, bool hasFolder, int folderItem, int row, int remembered,
                   int rows) {
        OrvUnoShiftReloadRow in;
        in.m_levels = levels;
        in.m_shrunk = shrunk;
        in.m_previousRow = previous;
        in.m_hasFolder = hasFolder;
        in.m_folderItem = folderItem;
        in.m_row = row;
        in.m_rememberedItem = remembered;
        in.m_rowCount = rows;
        return in;
    };
    const Case cases[] = {
        {"previous row kept", make(3, false, 4, false, -1, -1, -1, 10), 4},
        {"shrunk: the first item", make(2, true, 7, false, -1, -1, -1, 10), 1},
        {"folder found", make(3, false, 0, true, 5, -1, -1, 10), 7},
        {"folder not found", make(3, false, 4, true, -1, -1, -1, 10), 0},
        {"named row", make(3, false, 4, false, -1, 2, -1, 10), 2},
        {"remembered item", make(3, false, 0, false, -1, -1, 3, 10), 5},
        {"limited to the last row", make(1, false, 0, false, -1, 30, -1, 6), 5},
        {"no rows", make(1, false, 3, false, -1, -1, -1, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvUnoShiftChooseRow(c.in), c.row) << c.what;
}

TEST(UnoShiftRules, TwoItemsSwapOnlyWhenTheListAllowsIt)
{
    struct Case {
        const char* what;
        bool first, second, movable, byOrder, mixed;
        bool allowed;
    };
    const Case cases[] = {
        {"two documents by position", false, false, false, true, false, true},
        {"two documents not by position", false, false, true, false, true, false},
        {"folder and document, not mixed", true, false, true, true, false, false},
        {"folder and document, mixed", true, false, true, true, true, true},
        {"two folders, not by position", true, true, true, false, false, true},
        {"two folders, folders fixed", true, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        OrvUnoShiftMove move;
        move.m_bothExist = move.m_stateRead = true;
        move.m_firstFolder = c.first;
        move.m_secondFolder = c.second;
        move.m_foldersMovable = c.movable;
        move.m_byOrder = c.byOrder;
        move.m_mixed = c.mixed;
        EXPECT_EQ(OrvUnoShiftMoveAllowed(move), c.allowed) << c.what;
        move.m_bothExist = false;
        EXPECT_FALSE(OrvUnoShiftMoveAllowed(move)) << c.what << ": an item missing";
        move.m_bothExist = true;
        move.m_stateRead = false;
        EXPECT_FALSE(OrvUnoShiftMoveAllowed(move)) << c.what << ": no sort state";
    }
}

TEST(UnoShiftRules, TheStatusTextCountsFromOne)
{
    EXPECT_EQ(OrvUnoShiftStatusText(2, 7), "\t\t3 / 7");
    EXPECT_EQ(OrvUnoShiftStatusText(-1, 7), "");
}

TEST_F(UnoShiftPathTest, TheViewStateGoesIntoTheParameterAndBack)
{
    Down();
    ClOrvPilotParam param;
    OrvUnoShiftWriteState(&param, m_path, m_view, 4, 9, 2, false);
    ASSERT_EQ(param.m_tree.m_arrPath.GetSize(), 3);
    EXPECT_STREQ(param.m_tree.m_arrPath[0], "0x65");
    EXPECT_STREQ(param.m_tree.m_arrPath[2], "0x67");
    EXPECT_TRUE(param.m_tree.m_dwFlags & ClOrvTreeParam::kPathBound);
    EXPECT_EQ(param.m_list.m_dwFlags, 0x7u);
    EXPECT_EQ(param.m_list.m_dwItem, 4u);
    EXPECT_EQ(param.m_list.m_dwIndex, 2u);
    EXPECT_EQ(param.m_list.m_dwSortDir, 0u);
    EXPECT_EQ(param.m_list.m_dwCount, 9u);

    ClOrvUnoShiftPath read;
    read.Start(1);
    const OrvUnoShiftRestore restore = OrvUnoShiftReadState(param, m_view, 1, &read, 0, true);
    EXPECT_EQ(read.Levels(), 3);
    EXPECT_EQ(read.Current(), 3u);
    EXPECT_TRUE(restore.m_sort.m_sort);
    EXPECT_EQ(restore.m_sort.m_sortIndex, 2);
    EXPECT_FALSE(restore.m_sort.m_ascending);
    EXPECT_EQ(restore.m_row, 6);

    // A path row current: no item; read back, row 0 and no sort asked.
    OrvUnoShiftWriteState(&param, m_path, m_view, -1, 9, -1, true);
    EXPECT_EQ(param.m_list.m_dwFlags, 0x4u);
    param.m_list.m_dwFlags = 0;
    const OrvUnoShiftRestore plain = OrvUnoShiftReadState(param, m_view, 1, &read, 1, true);
    EXPECT_FALSE(plain.m_sort.m_sort);
    EXPECT_EQ(plain.m_row, 0);
}
