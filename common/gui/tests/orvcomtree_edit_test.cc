// The folder tree's changes without a display: label editing and renaming
// (a refused rename keeps the old text and reports failure), deleting with
// the protection of non-empty folders and its messages, the refresh that
// brings the loaded levels in line with the base, the keyboard table, the
// context item while the container handles the menu request, and the
// interfaces the host and the derived trees reach.
#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvcopypaste.h"
#include "common/gui/tests/helpers/readerkit.h"
#include "common/gui/tests/helpers/treefixture.h"
#include "platform/ui/uikeys.h"

namespace {

using OrvComTreeEditTest = TreeFixture;

// The edits build on each other: the refused empty text must leave "Вторая" for the accepted edit,
// and the cancelled one must still find "Новая".
TEST_F(OrvComTreeEditTest, ALabelEditRenamesTheFolderAndAnEmptyTextRestoresTheOldOne)
{
    Start();
    const HTREEITEM second = Node(2);
    m_tree->CTreeCtrl::SelectItem(second);
    // Selecting the node sends notifications of its own. They are dropped here so that the checks
    // below can compare the whole list.
    m_tree->m_notes.clear();
    ClGuiKitAttr* names = NameAttribute();
    ASSERT_NE(names, nullptr);
    // Taken before the refused edit, so the later flushes + 1 also proves that the empty text
    // wrote nothing.
    const int flushes = names->m_nFlushes;

    ASSERT_TRUE(m_tree->Items().BeginLabelEdit(second));
    m_tree->SetItemText(second, "");  // what the edit showed meanwhile
    // The node already shows an empty text at this point, so the restored "Вторая" cannot be read
    // back from the node when the edit ends.
    EXPECT_FALSE(m_tree->Items().EndLabelEdit(""));
    EXPECT_EQ(std::string(m_tree->GetItemText(second)), "Вторая");
    EXPECT_TRUE(m_tree->m_notes.empty());

    ASSERT_TRUE(m_tree->Items().BeginLabelEdit(second));
    m_tree->Items().EndLabelEdit("Новая  \t");
    EXPECT_EQ(std::string(m_tree->GetItemText(second)), "Новая");
    EXPECT_EQ(m_view->NameOf(2), "Новая") << "trailing white space is dropped";
    EXPECT_EQ(names->m_nFlushes, flushes + 1);
    // One accepted edit gives exactly one notification, and the refused edit before it adds none.
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_RENAMED}));
    EXPECT_EQ(m_tree->m_notes[0].m_folder, 2u);

    // A cancelled edit changes nothing.
    ASSERT_TRUE(m_tree->Items().BeginLabelEdit(second));
    // A null text is how the tree control reports a cancelled edit. It is a separate case from the
    // empty string above, though both leave the old name.
    EXPECT_FALSE(m_tree->Items().EndLabelEdit(nullptr));
    EXPECT_EQ(std::string(m_tree->GetItemText(second)), "Новая");
}

// Covers two ways in which the start of an edit is refused: for good on the root, and for a single
// attempt after activation.
TEST_F(OrvComTreeEditTest, TheRootCannotBeEditedAndActivationDisarmsTheEdit)
{
    Start();
    EXPECT_FALSE(m_tree->Items().BeginLabelEdit(m_root));
    const HTREEITEM second = Node(2);
    m_tree->CTreeCtrl::SelectItem(second);
    ISrvGuiObj* gui = nullptr;
    // The query hands out a reference, which the Release at the end of the test gives back.
    ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&gui)), S_OK);
    m_tree->m_notes.clear();
    gui->OnActivate();
    // The order of these two attempts is the point. The first one is refused and arms the edit
    // again, so the second succeeds on the same node with no other call in between.
    EXPECT_FALSE(m_tree->Items().BeginLabelEdit(second)) << "activation disarms the edit";
    EXPECT_TRUE(m_tree->Items().BeginLabelEdit(second)) << "a refused start arms it again";
    // The open edit is cancelled rather than confirmed, so that no rename notification lands
    // between the two activation ones counted below.
    m_tree->Items().EndLabelEdit(nullptr);
    gui->OnDeactivate();
    // Asserted rather than expected, because the lines below index both entries. The parameter
    // carries the state: 1 from OnActivate, 0 from OnDeactivate.
    ASSERT_EQ(m_tree->m_notes.size(), 2u);
    EXPECT_EQ(m_tree->m_notes[0].m_code, ORVTN_ACTIVATE);
    EXPECT_EQ(m_tree->m_notes[0].m_param, 1);
    EXPECT_EQ(m_tree->m_notes[1].m_param, 0);
    gui->Release();
}

// Calls RenameNode directly instead of going through the label edit, so that its own result can be
// checked.
TEST_F(OrvComTreeEditTest, ARefusedRenameKeepsTheOldTextAndReportsFailure)
{
    Start(Text(), false);
    ASSERT_NE(NameAttribute(), nullptr);
    // Set before the tree is shown and its posts are delivered, so the attribute already refuses
    // by the time the first level is loaded.
    NameAttribute()->m_bRefuse = true;
    m_tree->Items().SetShown(true);
    m_tree->Deliver();
    const HTREEITEM second = Node(2);
    m_tree->m_notes.clear();
    // The three failing calls differ in cause: the base refuses the name, the text is empty, or
    // there is no node. Only the first gets as far as a valid name for a valid node.
    EXPECT_FALSE(m_tree->RenameNode("Новая", second));
    EXPECT_EQ(std::string(m_tree->GetItemText(second)), "Вторая");
    EXPECT_TRUE(m_tree->m_notes.empty());
    EXPECT_FALSE(m_tree->RenameNode("", second));
    EXPECT_FALSE(m_tree->RenameNode("Новая", nullptr));
}

// Deletes the same folder 2, which holds folder 5, twice: first with the second argument TRUE,
// then with FALSE. Only the first call is stopped.
TEST_F(OrvComTreeEditTest, ANonEmptyFolderIsProtectedWhenAskedAndDeletedSilentlyByCallers)
{
    Start(Text("1"));
    // The name comes from the base and may hold conversions.
    m_view->Rename(2, "%s%n%x");
    const HTREEITEM second = Node(2);
    m_tree->CTreeCtrl::SelectItem(second);
    m_tree->m_notes.clear();
    {
        // The box is scripted to answer yes, yet the folder stays: this message only informs, and
        // no answer to it can let the deletion through.
        ClScriptedBoxes boxes(IDYES);
        EXPECT_FALSE(m_tree->DeleteNode(ORV_TREE_CARET, TRUE));
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        // The name must come out character for character. If it were used as part of a format
        // string, %s and %n would make the formatter read arguments that were never passed.
        EXPECT_EQ(boxes.m_calls[0].m_text, "Папка \"%s%n%x\" не пустая.\nУдаление невозможно.");
        EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(m_view->m_deleted.empty());
    EXPECT_TRUE(m_tree->m_notes.empty());

    // A second recorder with an empty call list, so the box shown above is not counted against the
    // silent deletion.
    ClScriptedBoxes none;
    EXPECT_TRUE(m_tree->DeleteNode(second, FALSE));
    EXPECT_TRUE(none.m_calls.empty());
    // Each pair is the parent and the deleted folder, so {1, 2} means folder 2 taken out of the
    // root folder 1.
    EXPECT_EQ(m_view->m_deleted, (std::vector<std::pair<ULONG, ULONG>>{{1, 2}}));
    EXPECT_EQ(m_view->m_nFlushes, 1);
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_DELETED}));
    EXPECT_EQ(m_tree->m_notes[0].m_folder, 2u);
}

// Each refusal has a different cause: the user's answer, the root, and the view's access. The last
// call repeats the deletion of folder 4 with none of them in the way.
TEST_F(OrvComTreeEditTest, DeletingAsksFirstAndRefusesTheRootAndReadOnlyViews)
{
    Start();
    const HTREEITEM beta = Node(4);
    {
        // Scoped so that the recorder of the question is gone before the next one starts with an
        // empty list.
        ClScriptedBoxes boxes(IDNO);
        EXPECT_FALSE(m_tree->DeleteNode(beta, TRUE));
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "Удалить выделенные элементы?");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNO | MB_ICONQUESTION);
    }
    // Yes is scripted for the refusals that follow. Since no box is recorded, the root and the
    // access are checked before the question is asked.
    ClScriptedBoxes boxes(IDYES);
    EXPECT_FALSE(m_tree->DeleteNode(m_root, TRUE));
    m_view->m_nAccess = 1;
    EXPECT_FALSE(m_tree->DeleteNode(beta, TRUE));
    // Checked before the successful deletion, which asks its question and would add a call to the
    // same recorder.
    EXPECT_EQ(boxes.m_calls.size(), 0u);
    // The same node and the same arguments as the refused call. Only the access went from 1 to 3,
    // so that alone decides.
    m_view->m_nAccess = 3;
    EXPECT_TRUE(m_tree->DeleteNode(beta, TRUE));
    EXPECT_EQ(m_view->m_deleted, (std::vector<std::pair<ULONG, ULONG>>{{1, 4}}));
    EXPECT_NE(m_tree->FindItem(4, TVI_ROOT, FALSE), nullptr) << "the node goes at the next refresh";
    // The refresh removes the node, so the handle beta is dead from here on. The check after it
    // searches by folder number instead.
    m_tree->UpdateTree(TVI_ROOT, TRUE);
    EXPECT_EQ(m_tree->FindItem(4, TVI_ROOT, FALSE), nullptr);
}

TEST_F(OrvComTreeEditTest, ARefreshRemovesAddsAndRenamesTheLoadedChildren)
{
    Start();
    // The root starts with 3 "Альфа", 4 "Бета" and 2 "Вторая". Removing 4 and renaming 3 keeps 3
    // and 2 in their places; then 8 "Абвгд" and 7 "Гамма" follow, although 7 was added first.
    m_view->RemoveChild(1, 4);
    m_view->AddFolder(1, 7, "Гамма");
    m_view->AddFolder(1, 8, "Абвгд");
    m_view->Rename(3, "Альфа новая");
    m_tree->UpdateItems(TVI_ROOT, FALSE);
    // Kept children first, new ones appended in the view's sorted order.
    EXPECT_EQ(m_tree->ChildTexts(m_root), (std::vector<std::string>{"Альфа новая", "Вторая", "Абвгд", "Гамма"}));
    // Nodes were removed and added below the root, and that must not collapse it.
    EXPECT_NE(m_tree->GetItemState(m_root, TVIS_EXPANDED), 0u);
    // A node whose sub-folders were never loaded is left alone.
    const HTREEITEM second = Node(2);
    m_view->AddFolder(2, 9, "Новая");
    m_tree->UpdateItems(second, TRUE);
    // The only child is still the placeholder. Neither folder 5 nor the new folder 9 was inserted;
    // they are read when the folder is opened.
    EXPECT_EQ(m_tree->GetItemData(m_tree->GetChildItem(second)), ClOrvComTree::kPlaceholder);
    EXPECT_EQ(m_tree->GetNextSiblingItem(m_tree->GetChildItem(second)), nullptr);
}

// Runs every key through OnKeyDown and tells the outcomes apart by the answer, the boxes shown,
// the calls on the view and the notifications sent.
TEST_F(OrvComTreeEditTest, TheKeyboardTable)
{
    Start();
    m_view->m_bFailSource = true;  // no clipboard here: the copy stops at its source
    m_tree->CTreeCtrl::SelectItem(Node(4));
    // The container answers 5, a value the tree does not give for the keys it handles itself, so a
    // 5 in the table shows that the container's answer came back.
    m_tree->m_answers[NM_KEYDOWN] = [](NMHDR*) { return 5; };
    // The modifiers decide as much as the key: Delete alone asks its question, with Shift it cuts,
    // and with Ctrl it goes to the container. Shift+Delete and Ctrl+X must act alike, as must
    // Ctrl+Insert and Ctrl+C.
    const struct {
        UINT m_key;
        bool m_control;
        bool m_shift;
        LRESULT m_answer;
        const char* m_source;  // the data source asked for, if any
        size_t m_boxes;
        bool m_forwarded;
    } cases[] = {
        {VK_DELETE, false, true, 0, "source cut 1 folders 0", 0, false},
        {'X', true, false, 0, "source cut 1 folders 0", 0, false},
        {VK_INSERT, true, false, 0, "source cut 0 folders 0", 0, false},
        {'C', true, false, 0, "source cut 0 folders 0", 0, false},
        {VK_DELETE, false, false, 1, nullptr, 1, false},
        {VK_DELETE, true, false, 5, nullptr, 0, true},
        {VK_BACK, false, false, 1, nullptr, 0, false},
        {'A', false, false, 5, nullptr, 0, true},
    };
    for (const auto& c : cases) {
        // Answering no makes the plain Delete row stop at the question, so folder 4 is still there
        // for the rows after it.
        ClScriptedBoxes boxes(IDNO);
        m_view->m_copyCalls.clear();
        m_tree->m_notes.clear();
        // The modifiers outlive the call, so they are set for this one key and reset right after
        // it, before a check can fail.
        UiSetModifiers(c.m_control, c.m_shift, false);
        NMTVKEYDOWN key{};
        key.wVKey = static_cast<WORD>(c.m_key);
        // No row expects -1, so a handler that left the result unwritten would be noticed.
        LRESULT result = -1;
        // The handler takes the bare header. hdr is the first member of NMTVKEYDOWN, so the whole
        // structure can be reached from it.
        m_tree->OnKeyDown(&key.hdr, &result);
        UiSetModifiers(false, false, false);
        EXPECT_EQ(result, c.m_answer) << c.m_key;
        EXPECT_EQ(boxes.m_calls.size(), c.m_boxes) << c.m_key;
        // "add 4 from 1" is the selected folder 4 with its parent 1. A row without a source must
        // not touch the view's copy list at all.
        if (c.m_source)
            EXPECT_EQ(m_view->m_copyCalls, (std::vector<std::string>{"clear", "add 4 from 1", c.m_source})) << c.m_key;
        else
            EXPECT_TRUE(m_view->m_copyCalls.empty()) << c.m_key;
        // Compared as a flag: a forwarded key must have sent exactly one NM_KEYDOWN and nothing
        // else.
        EXPECT_EQ(m_tree->Codes() == std::vector<UINT>{NM_KEYDOWN}, c.m_forwarded) << c.m_key;
    }
}

TEST_F(OrvComTreeEditTest, TheContextItemIsTheTargetWhileTheContainerHandlesTheMenuRequest)
{
    Start();
    const HTREEITEM beta = Node(4);
    m_tree->CTreeCtrl::SelectItem(beta);
    HTREEITEM seen = nullptr;
    POINT at{};
    // Runs inside OnContextMenu, the only time the context item is set, so both values have to be
    // captured here.
    m_tree->m_answers[ORVTN_CONTEXTMENU] = [&](NMHDR* header) {
        seen = m_tree->GetHilightedItem();
        // lParam holds a pointer to the point, so the point itself is copied for use after the
        // call.
        at = *reinterpret_cast<POINT*>(reinterpret_cast<ORVTREENOTIFY*>(header)->lParam);
        return 0;
    };
    // Folder 3 is highlighted while folder 4 stays selected, so the node seen tells which of the
    // two wins.
    m_tree->SelectDropTarget(Node(3));
    CWnd* none = nullptr;
    m_tree->OnContextMenu(none, CPoint(40, 50));
    EXPECT_EQ(seen, Node(3)) << "the drop-highlighted node before the selected one";
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(at.y, 50);
    EXPECT_EQ(m_tree->GetContextItem(), nullptr) << "cleared afterwards";
    // Without the highlight the selected node is next in line, and the second request must see
    // folder 4.
    m_tree->SelectDropTarget(nullptr);
    m_tree->OnContextMenu(none, CPoint(1, 2));
    EXPECT_EQ(seen, beta);
}

TEST_F(OrvComTreeEditTest, TheDropEffectFollowsTheKeysThenTheDatasPreference)
{
    Start();
    guitest::ClSourcedReader data;
    // Rows three and four set the key against the preference, and the key wins both times. In the
    // last row the capabilities are 1 instead of 3, and even Ctrl then gives no effect.
    const struct {
        DWORD m_keys;
        DWORD m_preferred;
        DWORD m_effects;  // the copy-paste interface's capabilities
        DROPEFFECT m_effect;
    } cases[] = {
        {0, 0, 3, DROPEFFECT_MOVE},            // no preference: move
        {0, DROPEFFECT_COPY, 3, DROPEFFECT_COPY},
        {MK_CONTROL, DROPEFFECT_MOVE, 3, DROPEFFECT_COPY},
        {MK_SHIFT, DROPEFFECT_COPY, 3, DROPEFFECT_MOVE},
        {MK_CONTROL, 0, 1, DROPEFFECT_NONE},   // the view takes no data
    };
    for (const auto& c : cases) {
        m_view->m_dwPreferred = c.m_preferred;
        m_view->m_dwEffects = c.m_effects;
        // The returned effect is not looked at, since it also depends on the point. TestDropEffect
        // shows the choice made from the keys and the data alone.
        m_tree->OnDrag(&data, c.m_keys, CPoint(0, 0));
        EXPECT_EQ(m_tree->TestDropEffect(), c.m_effect) << c.m_keys << " " << c.m_preferred;
    }
    // Without a window no point lies over a node.
    EXPECT_EQ(m_tree->OnDragEnter(&data, 0, CPoint(0, 0)), DROPEFFECT_NONE);
    EXPECT_FALSE(m_tree->OnDrop(&data, DROPEFFECT_COPY, CPoint(0, 0)));
    // MFC asks OnDropEx first and calls OnDrop when told to, so both handlers are tried here.
    EXPECT_EQ(m_tree->OnDropEx(&data, 0, 0, CPoint(0, 0)), kDropUseOnDrop);
    m_tree->OnDragLeave();
    EXPECT_EQ(m_tree->TestDropEffect(), DROPEFFECT_NONE);
}

TEST_F(OrvComTreeEditTest, AFailedPasteTellsWhyOverTheTree)
{
    Start();
    guitest::ClSourcedReader data;
    // Three codes have a text of their own, and E_FAIL stands for the rest, which share the
    // general one. The casts are needed because these values do not fit a signed 32-bit literal.
    const struct {
        HRESULT m_code;
        const char* m_text;
    } cases[] = {
        {static_cast<HRESULT>(0x80040201), "Недопустимое перемещение папок"},
        {static_cast<HRESULT>(0x80040202), "Недопустимое перемещение между различными базами документов"},
        {static_cast<HRESULT>(0x80040203), "Папка назначения совпадает с источником"},
        {E_FAIL, "Ошибка копирования/перемещения"},
    };
    for (const auto& c : cases) {
        m_view->m_hrPaste = c.m_code;
        // A new recorder for each row, so that the single call counted belongs to this paste. The
        // code itself must come back unchanged after the box.
        ClScriptedBoxes boxes;
        EXPECT_EQ(m_tree->Paste(TRUE, &data, DROPEFFECT_MOVE, 3), c.m_code);
        ASSERT_EQ(boxes.m_calls.size(), 1u) << c.m_text;
        EXPECT_EQ(boxes.m_calls[0].m_text, c.m_text);
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Копирование/перемещение");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_OK);
    }
    // The arguments reach the view as given: TRUE as folders 1, DROPEFFECT_MOVE as effect 2, and
    // the target folder 3.
    EXPECT_EQ(m_view->m_copyCalls.back(), "paste folders 1 effect 2 into 3");
    m_view->m_bCopyPaste = false;
    // This tree gets neither Init nor InitialUpdate, so it has no view to ask. Paste has to report
    // that instead of calling through a null pointer.
    ClTreeKitTree plain;
    EXPECT_EQ(plain.Paste(FALSE, &data, DROPEFFECT_COPY, 3), E_FAIL) << "no copy-paste interface";
}

TEST_F(OrvComTreeEditTest, TheInterfacesAnswerInTheirOrderAndForwardToTheTree)
{
    // Created through its runtime class and never initialised: the interfaces must be available
    // before Init.
    auto* made = static_cast<ClOrvComTree*>(RUNTIME_CLASS(ClOrvComTree)->CreateObject());
    ASSERT_NE(made, nullptr);
    for (const IID* iid : {&IID_ISrvInitInstance, &IID_ISrvGuiObj, &IID_OrvIComTree, &IID_TavListEvents,
                           &IID_ISfcLocalSearch}) {
        IUnknown* part = nullptr;
        EXPECT_EQ(made->ExternalQueryInterface(iid, reinterpret_cast<void**>(&part)), S_OK);
        // A failed EXPECT does not stop the loop, so the pointer may still be null here.
        if (part)
            part->Release();
    }
    // Gives up the reference the object was created with. The parts are released before this, and
    // made must not be used after it.
    made->InternalRelease();

    Start();
    OrvIComTree* tree = nullptr;
    ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_OrvIComTree, reinterpret_cast<void**>(&tree)), S_OK);
    EXPECT_EQ(tree->GetIFolderView(), static_cast<TavFolderView*>(m_view));
    EXPECT_EQ(tree->GetRootFolder(), 1u);
    EXPECT_FALSE(tree->CurItemIsRoot()) << "no window, no current node";
    EXPECT_TRUE(tree->SelectNode(Node(6) ? Node(6) : nullptr));
    // The caret is on folder 6, which lies in 5, so this gives the direct parent and not the root.
    EXPECT_EQ(tree->GetParentFolder(ORV_TREE_CARET), 5u);
    EXPECT_EQ(tree->GetFolder(nullptr), 0u);
    // The call answers kMultiLine, while the style read afterwards is kProtectNonEmpty alone. The
    // answer is therefore not the new mode.
    EXPECT_EQ(tree->SetMode(0, ClOrvComTree::kProtectNonEmpty), ClSfcComTree::kMultiLine);
    EXPECT_EQ(m_tree->GetTreeStyle(), ClOrvComTree::kProtectNonEmpty);
    EXPECT_STREQ(tree->GetFolderName(3), "Альфа");
    EXPECT_TRUE(tree->SetFolderName("Омега", 3));
    EXPECT_EQ(m_view->NameOf(3), "Омега");
    EXPECT_FALSE(tree->SetFolderName("Омега", 0));
    EXPECT_TRUE(tree->HasSelection());
    IUnknown* data = nullptr;
    EXPECT_EQ(tree->GetDataObject(&data), S_OK);
    ASSERT_NE(data, nullptr);
    COleDataObject* held = OrvDataObjectFrom(data);
    ASSERT_NE(held, nullptr);
    // Registering a name again yields the same format number, so the data can be asked for by name
    // without sharing a constant.
    EXPECT_TRUE(held->IsDataAvailable(RegisterClipboardFormat("OrvCFSTR_ObjList")));
    data->Release();
    m_tree->CTreeCtrl::SelectItem(m_root);
    EXPECT_EQ(tree->GetDataObject(&data), E_FAIL) << "the root cannot be copied";
    tree->Release();

    // The view's events: a change is passed on as 0.
    m_tree->m_notes.clear();
    // The interface pointer is already released, yet the event still arrives: the connection to
    // the view belongs to the tree and not to that pointer.
    m_view->FireListChanged();
    EXPECT_EQ(m_tree->Codes(), (std::vector<UINT>{ORVTN_CHANGED}));
}

TEST_F(OrvComTreeEditTest, InitAndInitialUpdateFailWithoutTheirParts)
{
    EXPECT_EQ(m_tree->Init(nullptr, 0), E_FAIL);
    // The mode is kept although Init fails, which shows that the settings are read before the name
    // attribute is looked up.
    EXPECT_EQ(Init("[Tree]\nMode = 0x13\n"), E_FAIL) << "no name attribute";
    EXPECT_EQ(m_tree->GetTreeStyle(), 0x13u);
    // Succeeds on the same tree after two failures, so a failed Init must leave nothing behind
    // that blocks a later one.
    ASSERT_EQ(Init(), S_OK);
    ClTreeKitHost empty(nullptr);
    // The inner cast picks the interface's part of the host before the type is dropped. Casting
    // the host straight to BYTE* would skip any address adjustment.
    EXPECT_EQ(m_tree->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(&empty)), 0), E_FAIL);
    EXPECT_EQ(m_tree->GetRootItem(), nullptr);
}

}  // namespace
