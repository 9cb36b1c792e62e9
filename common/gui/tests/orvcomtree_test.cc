// The folder tree without a display, over the kit's folder view, with the
// container's notifications and the tree's own posts recorded: lazy
// loading through the placeholder and the posted 0x8000, selection with
// its notifications and vetoes, whole-sub-tree expansion, the path
// exchange (a path that does not reach the root is refused), search, and
// the hazards: posted nodes deleted before delivery and a damaged base
// whose folders list each other.
#include <algorithm>

#include "common/gui/tests/helpers/treefixture.h"
#include "common/model/orvtreeparam.h"
#include "platform/ui/uikeys.h"

namespace {

using OrvComTreeTest = TreeFixture;

// Takes the start-up steps one at a time instead of calling Start, so that the state before the
// tree is shown can be checked as well.
TEST_F(OrvComTreeTest, TheRootIsInsertedExpandedAndItsFirstLevelLoadsWhenFirstShown)
{
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(m_tree->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(m_host)), 0), S_OK);
    const HTREEITEM root = m_tree->GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::string(m_tree->GetItemText(root)), "Корень");
    EXPECT_NE(m_tree->GetItemState(root, TVIS_EXPANDED), 0u);
    EXPECT_EQ(m_tree->GetSelectedItem(), root);
    // The placeholder gives the root a child, and with it something to expand, before any
    // sub-folder has been read.
    const HTREEITEM placeholder = m_tree->GetChildItem(root);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(m_tree->GetItemData(placeholder), ClOrvComTree::kPlaceholder);
    EXPECT_EQ(m_tree->GetNextSiblingItem(placeholder), nullptr);
    EXPECT_TRUE(m_tree->m_posts.empty()) << "nothing is loaded before the tree is shown";
    EXPECT_EQ(m_view->SinkCount(), 1) << "the tree's sink is advised on the view";

    m_tree->Items().SetShown(true);
    ASSERT_EQ(m_tree->m_posts.size(), 1u);
    EXPECT_EQ(m_tree->m_posts[0].message, ClOrvComTree::kFillNode);
    // The post carries the placeholder and not its parent, so the handler has to find the folder
    // to fill from the placeholder.
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(m_tree->m_posts[0].wParam), placeholder);
    // Runs the recorded posts. Until this call the placeholder is still the root's only child.
    m_tree->Deliver();

    // The order follows the names and not the folder numbers, which run 3, 4, 2 here.
    EXPECT_EQ(m_tree->ChildTexts(root), (std::vector<std::string>{"Альфа", "Бета", "Вторая"}));
    EXPECT_NE(m_tree->GetItemState(root, TVIS_EXPANDED), 0u);
    // Folder 1 was listed once and folder 2 not at all, yet the next checks find that 2 has
    // children and "Бета" has none. That knowledge must not cost a listing of each child.
    EXPECT_EQ(m_view->m_subFolderCalls, (std::map<ULONG, int>{{1, 1}})) << "deeper levels are read when opened";
    const HTREEITEM second = m_tree->Child(root, "Вторая");
    EXPECT_TRUE(m_tree->ItemHasChildren(second));
    EXPECT_FALSE(m_tree->ItemHasChildren(m_tree->Child(root, "Бета")));
    // The overlay index is kept in bits of the item state, so 2 has to be shifted into place
    // before it can be compared.
    EXPECT_EQ(m_tree->GetItemState(m_tree->Child(root, "Альфа"), TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(2));
}

TEST_F(OrvComTreeTest, ExpandingAFolderThatLostItsSubFoldersLeavesItWithoutChildrenOrButton)
{
    Start();
    const HTREEITEM second = Node(2);
    ASSERT_NE(second, nullptr);
    // The base changes after the node was loaded with its placeholder, so the node promises a
    // child that the fill will not find.
    m_view->RemoveChild(2, 5);
    m_tree->Expand(second, TVE_EXPAND);
    m_tree->Deliver();
    // A null child means that the placeholder was taken away too, although nothing replaced it.
    EXPECT_EQ(m_tree->GetChildItem(second), nullptr);
    // The control keeps the has-children flag apart from the child nodes. Unless it is cleared,
    // the button stays on an empty folder.
    EXPECT_FALSE(m_tree->ItemHasChildren(second));
}

// Sends the same click twice with Ctrl held. The first must open all levels, and the second must
// recognise the open tree and close it.
TEST_F(OrvComTreeTest, CtrlDoubleClickOnTheRootExpandsEveryLevelThenCollapsesAllBelowIt)
{
    Start();
    UiSetModifiers(true, false, false);
    NMHDR click{};
    LRESULT result = 0;
    m_tree->OnDblClk(&click, &result);
    EXPECT_EQ(result, 1);
    // No Deliver comes between the click and this look-up, so the walk has to fill the
    // placeholders itself and cannot leave that to posts.
    const HTREEITEM deep = m_tree->Child(m_tree->Child(Node(2), "Глубже"), "Дно");
    ASSERT_NE(deep, nullptr) << "every level is loaded";
    for (DWORD folder : {1u, 2u, 5u})
        EXPECT_NE(m_tree->GetItemState(Node(folder), TVIS_EXPANDED), 0u) << folder;
    // Wherever the walk switches redraw off, it has to be on again at the end, or the control
    // would stop painting.
    EXPECT_EQ(m_tree->GetRedrawState(), TRUE);

    m_tree->OnDblClk(&click, &result);
    UiSetModifiers(false, false, false);
    EXPECT_NE(m_tree->GetItemState(m_root, TVIS_EXPANDED), 0u) << "the root stays expanded";
    // Folder 1 is left out of this list because the root is checked above to stay open.
    for (DWORD folder : {2u, 5u})
        EXPECT_EQ(m_tree->GetItemState(Node(folder), TVIS_EXPANDED), 0u) << folder;
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_DBLCLK, ORVTN_DBLCLK}));
}

TEST_F(OrvComTreeTest, TheContainersAnswersVetoTheSelectionAndTheDoubleClick)
{
    Start();
    const HTREEITEM second = Node(2);
    // A non-zero answer is the veto, and SelectItem then returns FALSE with the selection still on
    // the root.
    m_tree->m_answers[ORVTN_SELCHANGING] = [](NMHDR*) { return 1; };
    EXPECT_FALSE(m_tree->CTreeCtrl::SelectItem(second));
    EXPECT_EQ(m_tree->GetSelectedItem(), m_root);
    // The list ends here: a selection that does not take place must not announce that the old node
    // is being left.
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_SELCHANGING}));

    // 9 answered: no whole-sub-tree expansion, and the answer goes back
    // to the control, which then leaves the node as it is.
    m_tree->m_answers.clear();
    // The same selection goes through once the answer is gone, and it makes folder 2 the node for
    // the double click.
    m_tree->CTreeCtrl::SelectItem(second);
    m_tree->m_answers[ORVTN_DBLCLK] = [](NMHDR*) { return 1; };
    UiSetModifiers(true, false, false);
    NMHDR click{};
    LRESULT result = 0;
    m_tree->OnDblClk(&click, &result);
    UiSetModifiers(false, false, false);
    EXPECT_EQ(result, 1);
    // Ctrl was held and folder 2 has a sub-folder, so without the container's answer it would have
    // been expanded.
    EXPECT_EQ(m_tree->GetItemState(second, TVIS_EXPANDED), 0u);
}

// Makes the same kind of change in three ways: as the user would, through the tree's own
// SelectItem, and with redraw switched off.
TEST_F(OrvComTreeTest, LeavingIsAnnouncedBeforeTheNewSelectionAlsoWithRedrawOff)
{
    Start();
    const HTREEITEM second = Node(2);
    m_tree->CTreeCtrl::SelectItem(second);
    ASSERT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_SELCHANGING, ORVTN_LEAVING, ORVTN_SELECTED}));
    // Leaving names the old node, here the root with folder 1, while the notification after it
    // names the new one with folder 2.
    EXPECT_EQ(m_tree->m_notes[1].m_node, m_root);
    EXPECT_EQ(m_tree->m_notes[1].m_folder, 1u);
    EXPECT_EQ(m_tree->m_notes[2].m_node, second);
    EXPECT_EQ(m_tree->m_notes[2].m_folder, 2u);
    EXPECT_EQ(m_view->GetCurrentFolder(), 2u);

    // A programmatic selection: the handler runs with the redraw state
    // off, so only 7 passes; the tree then announces 1 itself.
    m_tree->m_notes.clear();
    EXPECT_EQ(m_tree->SelectItem(4, TVI_ROOT, TRUE), 4u);
    ASSERT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_LEAVING, ORVTN_SELECTED}));
    EXPECT_FALSE(m_tree->m_notes[0].m_redraw);
    // The folder left is 2, the one selected by the first step, so the steps of this test cannot
    // be reordered.
    EXPECT_EQ(m_tree->m_notes[0].m_folder, 2u);
    EXPECT_EQ(m_tree->m_notes[1].m_folder, 4u);

    // With the redraw state off nothing but 7 is sent.
    m_tree->m_notes.clear();
    m_tree->SetWindowRedraw(FALSE);
    m_tree->CTreeCtrl::SelectItem(second);
    // Switching redraw on again must not send the held-back selection late: the list read after it
    // contains the leaving alone.
    m_tree->SetWindowRedraw(TRUE);
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_LEAVING}));
}

TEST_F(OrvComTreeTest, SelectingAFolderNotInTheTreeReturnsItAndSendsNothing)
{
    Start();
    // The number comes back even though nothing was selected, so callers cannot take the answer as
    // a sign of success and have to look at the selection.
    EXPECT_EQ(m_tree->SelectItem(77, TVI_ROOT, TRUE), 77u);
    EXPECT_TRUE(m_tree->m_notes.empty());
    EXPECT_EQ(m_tree->GetSelectedItem(), m_root);
    // Both the number 0 and an unknown folder give this text, so callers get a printable string
    // here and not a null pointer.
    EXPECT_STREQ(m_tree->GetFolderName(0), "######");
    EXPECT_STREQ(m_tree->GetFolderName(77), "######");
    EXPECT_STREQ(m_tree->GetFolderName(3), "Альфа");
}

TEST_F(OrvComTreeTest, FindItemFillsPlaceholdersOnItsWayAndReturnsTheLastMatchingChild)
{
    Start();
    EXPECT_EQ(m_tree->FindItem(6, TVI_ROOT, FALSE), nullptr) << "not a direct child";
    // Folder 6 lies under 2 and 5, which were never opened. The deep search therefore loads both
    // levels, and does so without a Deliver.
    const HTREEITEM deep = m_tree->FindItem(6, TVI_ROOT, TRUE);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(std::string(m_tree->GetItemText(deep)), "Дно");
    // Two nodes of one folder under one parent: the last one is found.
    const HTREEITEM last = m_tree->InsertItemToTree(m_root, "Бета снова", 4, 0, 0);
    EXPECT_EQ(m_tree->FindItem(4, TVI_ROOT, FALSE), last);
    // A null start node gives no result. It is not taken as a request to search from the root.
    EXPECT_EQ(m_tree->FindItem(4, nullptr, TRUE), nullptr) << "no start node";
}

TEST_F(OrvComTreeTest, FolderPathsRoundTripThroughTheNavigationParameter)
{
    Start();
    m_tree->SelectItem(6, TVI_ROOT, TRUE);
    ClOrvTreeParam param;
    ASSERT_EQ(m_tree->GetFolderPath(&param), S_OK);
    EXPECT_TRUE(param.m_dwFlags & ClOrvTreeParam::kPathBound);
    // The path runs from the root down to the selected folder: 1, 2, 5, 6. The entries are address
    // ids written in hex, so folder 1 with id 101 gives 0x65 and folder 6 with id 106 gives 0x6a.
    ASSERT_EQ(param.m_arrPath.GetSize(), 4);
    EXPECT_EQ(std::string(param.m_arrPath[0]), "0x65");
    EXPECT_EQ(std::string(param.m_arrPath[3]), "0x6a");

    // Moves the selection away first, as otherwise SetFolderPath could succeed without doing
    // anything.
    m_tree->SelectItem(3, TVI_ROOT, TRUE);
    ASSERT_EQ(m_tree->SetFolderPath(&param), S_OK);
    EXPECT_EQ(m_tree->GetFolder(ORV_TREE_CARET), 6u);

    DBA_ARRAY folders;
    // The same walk as above, but giving folder numbers in place of address ids, with the root
    // first again.
    ASSERT_EQ(m_tree->GetPathByFolder(&folders, ORV_TREE_CARET), S_OK);
    EXPECT_EQ(std::vector<DWORD>(folders.GetData(), folders.GetData() + folders.GetSize()),
              (std::vector<DWORD>{1, 2, 5, 6}));
    // The array still holds the four numbers of the previous call. A null node empties it and
    // counts as success.
    EXPECT_EQ(m_tree->GetPathByFolder(&folders, nullptr), S_OK);
    EXPECT_EQ(folders.GetSize(), 0);
    // The four entries stay in the parameter and only the flag goes, so the refusal comes from the
    // flag and not from the contents.
    param.m_dwFlags = 0;
    EXPECT_EQ(m_tree->SetFolderPath(&param), E_FAIL) << "an unbound path";
}

TEST_F(OrvComTreeTest, APathWhoseSecondIdIsNoChildOfTheRootFailsAndKeepsTheSelection)
{
    Start();
    // Folder 4 is neither the root nor on one of the paths below, so any move made by a failed
    // walk would show.
    m_tree->SelectItem(4, TVI_ROOT, TRUE);
    // The first id is right in every row, so the root matches and the second step has to fail. In
    // the first row 105 belongs to an existing folder, but one that is not a direct child.
    const struct {
        std::vector<DWORD> m_ids;
        const char* m_why;
    } cases[] = {
        {{101, 105}, "folder 5 lies below folder 2"},
        {{101, 0}, "an id 0"},
        {{101, 999}, "an id of no folder"},
    };
    for (const auto& c : cases) {
        ClDWordArray ids;
        for (DWORD id : c.m_ids)
            ids.Add(id);
        EXPECT_EQ(m_tree->SetFolderByIDPath(&ids), E_FAIL) << c.m_why;
        EXPECT_EQ(m_tree->GetFolder(ORV_TREE_CARET), 4u) << c.m_why;
        // The failing way out has to restore redraw just as the successful one does.
        EXPECT_EQ(m_tree->GetRedrawState(), TRUE) << c.m_why;
    }
    EXPECT_EQ(m_tree->SetFolderByIDPath(nullptr), E_FAIL);
}

TEST_F(OrvComTreeTest, AWalkThatDoesNotReachTheRootGivesNoPath)
{
    Start();
    // A node without a folder, and a folder without an address id.
    const HTREEITEM orphan = m_tree->InsertItemToTree(Node(4), "Без папки", 0, 0, 0);
    // Folder 2 now yields the id 0. Folder 5 keeps its own id but is reached through 2, so its
    // path breaks as well.
    m_view->m_noId.insert(2);
    const struct {
        HTREEITEM m_node;
        const char* m_why;
    } cases[] = {{orphan, "folder 0"}, {Node(2), "id 0 on the way"}, {Node(5), "id 0 above"}};
    for (const auto& c : cases) {
        ASSERT_NE(c.m_node, nullptr) << c.m_why;
        m_tree->CTreeCtrl::SelectItem(c.m_node);
        ClDWordArray ids;
        // A stale entry: on failure the array must come back empty, with neither the 7 nor the
        // part of the path walked so far.
        ids.Add(7);
        EXPECT_EQ(m_tree->GetFolderIDPath(&ids), E_FAIL) << c.m_why;
        EXPECT_EQ(ids.GetSize(), 0) << c.m_why;
        ClOrvTreeParam param;
        // GetFolderPath reports success even where GetFolderIDPath fails. The missing kPathBound
        // flag is the only sign, so callers must test the flag and not the result.
        EXPECT_EQ(m_tree->GetFolderPath(&param), S_OK) << c.m_why;
        EXPECT_FALSE(param.m_dwFlags & ClOrvTreeParam::kPathBound) << c.m_why;
    }
    DBA_ARRAY folders;
    m_tree->CTreeCtrl::SelectItem(orphan);
    // A node with the folder number 0 is a failure here, unlike the null node, which gives S_OK
    // and an empty array.
    EXPECT_EQ(m_tree->GetPathByFolder(&folders, ORV_TREE_CARET), E_FAIL);
}

TEST_F(OrvComTreeTest, SearchSelectsTheFoundFolderOrPassesTheViewsAnswerOn)
{
    Start();
    // Part of the name is enough to find "Дно". It lies two levels below unopened nodes, so the
    // tree has to load the way down before it can select it.
    EXPECT_EQ(m_tree->Search("Дн", 0), S_OK);
    EXPECT_EQ(m_tree->GetFolder(ORV_TREE_CARET), 6u);
    // Nothing found is S_FALSE and not an error, and the selection stays on the previous hit.
    EXPECT_EQ(m_tree->Search("нет такой", 0), S_FALSE);
    EXPECT_EQ(m_tree->GetFolder(ORV_TREE_CARET), 6u);

    ISfcLocalSearch* search = nullptr;
    ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_ISfcLocalSearch, reinterpret_cast<void**>(&search)), S_OK);
    // The search needs a selected node. Without one it fails even for "Бета", which is in the
    // tree.
    m_tree->CTreeCtrl::SelectItem(nullptr);
    EXPECT_EQ(search->Search("Бета", 0), E_FAIL) << "no selected node";
    EXPECT_EQ(search->Mark(), E_NOTIMPL);
    search->Release();
}

// Posts carry node handles and are delivered later, so the handlers must check that a handle still
// belongs to a living node before they use it.
TEST_F(OrvComTreeTest, APostedNodeDeletedBeforeDeliveryIsLeftAlone)
{
    Start();
    const HTREEITEM second = Node(2);
    ASSERT_EQ(m_tree->PostSetFolder(6, second), S_OK);
    m_tree->Expand(second, TVE_EXPAND);  // posts the fill of its placeholder
    ASSERT_EQ(m_tree->m_posts.size(), 2u);
    // Deletes the node together with its placeholder, so both waiting posts now hold dead handles.
    m_tree->DeleteItem(second);
    m_tree->Deliver();
    EXPECT_EQ(m_tree->GetSelectedItem(), m_root);
    EXPECT_TRUE(m_tree->m_notes.empty());
    // The fill was dropped before it asked the view for the sub-folders of folder 2.
    EXPECT_EQ(m_view->m_subFolderCalls.count(2), 0u);

    // Delivered while the start node lives, the folder is selected.
    m_tree->PostSetFolder(4, TVI_ROOT);
    // TVI_ROOT is a constant and not the handle of a node, so the check that drops dead nodes has
    // to let it through.
    m_tree->Deliver();
    EXPECT_EQ(m_tree->GetFolder(ORV_TREE_CARET), 4u);
}

// The folders now run 1, 2, 5, 2 and so on without end, and each walk over the whole tree has to
// stop by itself.
TEST_F(OrvComTreeTest, FoldersThatListEachOtherEndTheWholeTreeWalks)
{
    // A damaged base: 5 lists 2, its own ancestor.
    m_view->AddFolder(5, 2, "Вторая");
    Start();
    UiSetModifiers(true, false, false);
    NMHDR click{};
    LRESULT result = 0;
    m_tree->OnDblClk(&click, &result);
    UiSetModifiers(false, false, false);
    // The repeated folder 2 is inserted below 5 as a node, but the walk goes no further. Opening
    // it would load 5 and then 2 once more.
    const HTREEITEM again = m_tree->Child(m_tree->Child(Node(2), "Глубже"), "Вторая");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m_tree->GetItemState(again, TVIS_EXPANDED), 0u) << "the repeated folder is not opened";
    // No folder has the number 99, so the search cannot end early on a hit and has to finish
    // although the folders form a circle.
    EXPECT_EQ(m_tree->FindItem(99, TVI_ROOT, TRUE), nullptr);
    m_tree->OnDblClk(&click, &result);  // without Ctrl: the control's own toggle
    UiSetModifiers(true, false, false);
    m_tree->OnDblClk(&click, &result);
    UiSetModifiers(false, false, false);
    // The collapsing walk must end as well, and it has to reach folder 2 on the way.
    EXPECT_EQ(m_tree->GetItemState(Node(2), TVIS_EXPANDED), 0u);
}

TEST_F(OrvComTreeTest, TheUpdateHintChoosesWhatIsRefreshed)
{
    Start();
    // Makes folder 5 the current one, with 6 below it and 3 outside its branch, so a narrow
    // refresh can be told from a full one.
    m_tree->SelectItem(5, TVI_ROOT, TRUE);
    m_view->Rename(6, "Новое дно");
    m_view->Rename(3, "Альфа 2");
    // With 5 selected, -1 and the folder number 2 both reach folder 6 and leave 3 alone, while 0
    // refreshes both.
    const struct {
        LPARAM m_hint;
        bool m_deep;
        bool m_top;
    } cases[] = {{-1, true, false}, {2, true, false}, {0, true, true}};
    for (const auto& c : cases) {
        // Only the nodes get their old texts back. The view keeps the new names, so each row shows
        // what its own hint refreshed and nothing from the row before.
        m_tree->SetItemText(Node(6), "Дно");
        m_tree->SetItemText(Node(3), "Альфа");
        m_tree->m_notes.clear();
        SFC_GUIUPDATE update{nullptr, c.m_hint, nullptr};
        EXPECT_EQ(m_tree->Update(reinterpret_cast<BYTE*>(&update), sizeof update), 0);
        EXPECT_EQ(std::string(m_tree->GetItemText(Node(6))) == "Новое дно", c.m_deep) << c.m_hint;
        EXPECT_EQ(std::string(m_tree->GetItemText(Node(3))) == "Альфа 2", c.m_top) << c.m_hint;
        // The selection did not change, yet each update announces it once.
        EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_SELECTED})) << c.m_hint;
    }
    // A folder not in the tree refreshes nothing but still announces 1.
    m_tree->m_notes.clear();
    SFC_GUIUPDATE missing{nullptr, 77, nullptr};
    m_tree->Update(reinterpret_cast<BYTE*>(&missing), sizeof missing);
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_SELECTED}));
}

}  // namespace
