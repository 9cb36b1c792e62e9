// The list GUI object's changes without a display: the keyboard table,
// label editing with its armed gate, opening, copy, cut (and the marks the
// sink clears), paste with its four messages, delete with its question,
// the drop effect and moving items in a hand-ordered folder.
#include <gtest/gtest.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvcopypaste.h"
#include "common/gui/tests/helpers/readerkit.h"
#include "common/gui/tests/orvcomlisttestutil.h"
#include "platform/ui/uikeys.h"

using namespace comlisttest;

namespace {

// The configuration is read in silent mode; the boxes here must be seen.
class ComListEditTest : public ComListTest {
protected:
    // The base goes first because it reads the configuration, which needs silent mode; only then
    // are message boxes let through to the scripted ones.
    void SetUp() override
    {
        ComListTest::SetUp();
        SfcSetSilentMode(FALSE);
    }
    // Silent mode and the modifier keys are not members of the fixture, so they are put back for
    // the tests that run afterwards.
    void TearDown() override
    {
        SfcSetSilentMode(TRUE);
        UiSetModifiers(false, false, false);
    }
};

TEST_F(ComListEditTest, TheKeyboardTable)
{
    // kParent stands for a key the list does not use itself and passes to its container.
    enum Action { kOpen, kCut, kCopy, kPaste, kDelete, kParent };
    const struct {
        WORD key;
        bool ctrl;
        bool shift;
        Action action;
    } keys[] = {
        {VK_RETURN, false, false, kOpen},  {VK_DELETE, false, true, kCut},    {'X', true, false, kCut},
        {VK_INSERT, true, false, kCopy},   {'C', true, false, kCopy},         {VK_INSERT, false, true, kPaste},
        {'V', true, false, kPaste},        {VK_DELETE, false, false, kDelete}, {VK_DELETE, true, false, kParent},
        {VK_RETURN, true, false, kParent}, {'A', false, false, kParent},
    };
    for (const auto& k : keys) {
        // The No keeps the item that the delete row asks about, so the rows after it find the same
        // list.
        ClScriptedBoxes boxes(IDNO);
        m_core.SelectSingleItem(1);
        m_view.m_sent.clear();
        m_pDataList->m_sources.clear();
        m_pDataList->m_pastes.clear();
        // A handled key returns 1, an unhandled one whatever the container says; 9 tells the two
        // apart.
        m_view.m_answer = 9;
        UiSetModifiers(k.ctrl, k.shift, false);
        const LRESULT answer = m_core.OnKeyDown(k.key, 0x55);
        const std::string what = "key " + std::to_string(k.key) + (k.ctrl ? " ctrl" : "") + (k.shift ? " shift" : "");
        EXPECT_EQ(answer, k.action == kParent ? 9 : 1) << what;
        EXPECT_EQ(!m_view.m_sent.empty() && m_view.m_sent[0].m_code == ORV_LN_OPEN, k.action == kOpen) << what;
        // Each recorded source is a pair of the cut flag and the folders flag, so {1, 0} is a cut
        // of items and {0, 0} a copy.
        EXPECT_EQ(m_pDataList->m_sources == (std::vector<std::pair<int, int>>{{1, 0}}), k.action == kCut) << what;
        EXPECT_EQ(m_pDataList->m_sources == (std::vector<std::pair<int, int>>{{0, 0}}), k.action == kCopy) << what;
        EXPECT_EQ(m_pDataList->m_pastes.size(), k.action == kPaste ? 1u : 0u) << what;
        EXPECT_EQ(boxes.m_calls.size(), k.action == kDelete ? 1u : 0u) << what;
        // Comparing the whole record shows that an unused key sends one NM_KEYDOWN and nothing
        // more. Ctrl+Delete and Ctrl+Enter belong here: the extra modifier takes them out of the
        // delete and open commands.
        EXPECT_EQ(m_view.m_sent == (std::vector<Sent>{{NM_KEYDOWN, -1, k.key}}), k.action == kParent) << what;
        // This drops the cut marks a cut row has left, so that the next row starts without them.
        m_core.DataObjectReleased();
    }
}

// Even 'A', which the table above passes to the container, is swallowed during an edit. The fake's
// answer is 0 here, so the 1 comes from the core.
TEST_F(ComListEditTest, NothingHappensWhileALabelIsEdited)
{
    m_core.OnBeginLabelEdit();  // arms
    ASSERT_EQ(m_core.OnBeginLabelEdit(), 0);
    ASSERT_TRUE(m_core.IsEditing());
    m_view.m_sent.clear();
    EXPECT_EQ(m_core.OnKeyDown(VK_RETURN, 0), 1);
    EXPECT_EQ(m_core.OnKeyDown('A', 0), 1);
    EXPECT_TRUE(m_view.m_sent.empty());
}

TEST_F(ComListEditTest, TheFirstEditAfterActivationIsRefusedAndTheNextAllowed)
{
    m_core.OnActivate();
    // The result follows LVN_BEGINLABELEDIT, where nonzero cancels the edit. The refused call
    // itself arms the gate, which is why an identical second call succeeds.
    EXPECT_EQ(m_core.OnBeginLabelEdit(), 1) << "refused";
    EXPECT_FALSE(m_core.IsEditing());
    EXPECT_EQ(m_core.OnBeginLabelEdit(), 0) << "allowed";
    EXPECT_TRUE(m_core.IsEditing());

    m_core.OnActivate();
    m_core.ItemChanged(1, LVIS_FOCUSED, 0);
    EXPECT_EQ(m_core.OnBeginLabelEdit(), 0) << "a state change arms";

    m_core.OnActivate();
    m_core.SelectSingleItem(3);
    // The rename command starts the edit on the focused item. The fake only records the row, so
    // the control's own begin notification is imitated by the next call.
    m_core.OnRename();
    EXPECT_EQ(m_view.m_edited, std::vector<int>{3});
    EXPECT_EQ(m_core.OnBeginLabelEdit(), 0) << "the rename command arms";
}

TEST_F(ComListEditTest, EndingAnEditRenamesWithTheTrailingBlanksRemoved)
{
    const int item = IndexOf("Вега");
    // An empty text and a null one, which the control sends for a cancelled edit, both answer 0
    // and leave the name alone.
    EXPECT_EQ(m_core.OnEndLabelEdit(item, 0, ""), 0);
    EXPECT_EQ(m_core.OnEndLabelEdit(item, 0, nullptr), 0);
    EXPECT_FALSE(m_core.IsEditing());
    EXPECT_EQ(Names()[static_cast<size_t>(item)], "Вега") << "unchanged";
    // A result of 1 accepts the text. Looking up the exact name afterwards proves that the two
    // spaces and the tab were cut, and that the item kept its row.
    EXPECT_EQ(m_core.OnEndLabelEdit(item, 0, "Сириус  \t"), 1);
    EXPECT_EQ(IndexOf("Сириус"), item);
}

TEST_F(ComListEditTest, EditLabelRemembersTheItemForTheNextUpdate)
{
    // The fake's EditLabel moves no focus, which is still on item 0 from SetUp. With a hint of -1,
    // focus on 3 can come only from the remembered item, which goes ahead of the focused one.
    ASSERT_EQ(m_core.EditLabel(3), 0);
    EXPECT_EQ(m_view.m_edited, std::vector<int>{3});
    ASSERT_EQ(m_core.Update(-1, true), 0);
    EXPECT_EQ(m_view.Focused(), 3);
}

TEST_F(ComListEditTest, OpeningNeedsAFocusedSelectedItem)
{
    m_core.SelectSingleItem(2);
    m_view.m_sent.clear();
    m_view.m_answer = 1;
    m_core.OnOpen();
    ASSERT_FALSE(m_view.m_sent.empty());
    EXPECT_EQ(m_view.m_sent[0], (Sent{ORV_LN_OPEN, 2, 0}));
    EXPECT_EQ(m_view.Selected(), std::vector<int>{2});
    // UnSelectItem removes the selection but not the focus, so the second OnOpen meets just one of
    // its two conditions.
    m_core.UnSelectItem(2);
    m_view.m_sent.clear();
    m_core.OnOpen();
    EXPECT_TRUE(m_view.m_sent.empty()) << "focused but not selected";
}

TEST_F(ComListEditTest, CutMarksTheSelectionUntilTheSinksSecondEvent)
{
    for (int i : {1, 3})
        m_view.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    // Cut builds the copy set from the selection, puts the source on the clipboard and marks the
    // items in the provider. The marks are not tied to the selection; they last until the data
    // object is released.
    m_core.Cut();
    EXPECT_EQ(m_view.m_clipboardPuts, 1);
    EXPECT_EQ(m_pDataList->m_copySet.size(), 3u) << "item 0 (selected by the update), 1 and 3";
    for (int i : {0, 1, 3})
        EXPECT_EQ(Data()->GetItemState(i) & ORV_ITEM_CUT, ORV_ITEM_CUT) << i;
    EXPECT_EQ(Data()->GetItemState(2) & ORV_ITEM_CUT, 0u);
    // Raised through the sink, the way the list reports it, so the forwarding to the core is
    // covered too.
    m_sink.DataObjectReleased(nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Data()->GetItemState(i) & ORV_ITEM_CUT, 0u) << i;
}

TEST_F(ComListEditTest, TheSelectionsDataAndCopySetAreHandedOut)
{
    m_view.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    IUnknown* data = nullptr;
    // The caller owns the reference it gets and must release it. The kit's list makes a source
    // only for a non-empty copy set, here items 0 and 3.
    ASSERT_EQ(m_core.GetDataObject(&data), S_OK);
    EXPECT_NE(OrvDataObjectFrom(data), nullptr);
    data->Release();
    EXPECT_EQ(m_pDataList->m_sources.back(), (std::pair<int, int>{0, 0})) << "a copy of items";
    EXPECT_EQ(m_pDataList->m_copySet.size(), 2u);

    OrvCopyPaste* copyPaste = nullptr;
    // The interface is the list's own, handed out with an added reference that the caller gives
    // back.
    ASSERT_EQ(m_core.GetCopyPaste(&copyPaste), S_OK);
    EXPECT_EQ(copyPaste, static_cast<OrvCopyPaste*>(m_pList));
    copyPaste->Release();

    m_view.SetItemState(-1, 0, LVIS_SELECTED);
    // The variable still holds the pointer released above, so null shows that the output is
    // cleared on failure too.
    EXPECT_EQ(m_core.GetDataObject(&data), E_FAIL) << "an empty set makes no source";
    EXPECT_EQ(data, nullptr);
}

TEST_F(ComListEditTest, PasteShowsTheMessageOfItsRefusalAndReturnsTheCode)
{
    // The kit's list returns m_hrPaste from Paste. Three codes have a text of their own; E_FAIL
    // gets the general one.
    const struct {
        HRESULT hr;
        const char* text;
    } refusals[] = {
        {ORV_E_PASTE_FOLDERMOVE, "Недопустимое перемещение папок"},
        {ORV_E_PASTE_OTHERBASE, "Недопустимое перемещение между различными базами документов"},
        {ORV_E_PASTE_SAMEPLACE, "Папка назначения совпадает с источником"},
        {E_FAIL, "Ошибка копирования/перемещения"},
    };
    guitest::ClSourcedReader data;
    for (const auto& r : refusals) {
        // A new script per row keeps the count at one box for each refusal.
        ClScriptedBoxes boxes;
        m_pList->m_hrPaste = r.hr;
        EXPECT_EQ(m_core.Paste(TRUE, &data, DROPEFFECT_MOVE, 2), r.hr);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, r.text);
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Копирование/перемещение");
        EXPECT_EQ(boxes.m_calls[0].m_type, MB_OK);
    }
    // The folders flag, effect and target reach the list unchanged: TRUE is recorded as 1, the
    // target as row 2.
    EXPECT_EQ(m_pDataList->m_pastes.back(), (std::vector<int>{1, DROPEFFECT_MOVE, 2}));
    ClScriptedBoxes boxes;
    m_pList->m_hrPaste = S_OK;
    EXPECT_EQ(m_core.Paste(FALSE, &data, DROPEFFECT_COPY, -1), S_OK);
    EXPECT_TRUE(boxes.m_calls.empty());
}

// The conditions are checked in order: a selection and write access first, then the question, and
// only after a Yes the list's own deletion. A refusal at any of these steps gives E_FAIL.
TEST_F(ComListEditTest, DeleteAsksOnlyWithASelectionAndPassesModeBitZero)
{
    ClScriptedBoxes boxes(IDNO);
    m_view.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(m_core.DeleteSelection(), E_FAIL);
    EXPECT_TRUE(boxes.m_calls.empty()) << "nothing selected: no question";

    m_view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_core.DeleteSelection(), E_FAIL);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Удалить выделенные элементы?");
    EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(m_pDataList->m_deleteFlags.empty()) << "answered No";

    boxes.m_answer = IDYES;
    // A mask of 0 drops the old bits, so the mode becomes 3. Only 3 & 1 = 1 goes to the list as
    // its flag, and the result 1 is the number deleted, leaving four of five.
    m_core.SetMode(0, 0x3);
    EXPECT_EQ(m_core.DeleteSelection(), 1);
    EXPECT_EQ(m_pDataList->m_deleteFlags, std::vector<unsigned>{1});
    EXPECT_EQ(Data()->GetItemCount(), 4);

    m_pList->m_bWritable = false;  // capabilities 0
    EXPECT_EQ(m_core.DeleteSelection(), E_FAIL);
    // The two boxes are the No and the Yes above; the read-only list added none.
    EXPECT_EQ(boxes.m_calls.size(), 2u);
}

TEST_F(ComListEditTest, TheDropEffectTable)
{
    // Ctrl forces a copy and Shift a move, whatever the source prefers. Without keys the preferred
    // effect counts, and a preference of 0 becomes a move. A read-only list or data it cannot
    // paste gives no effect, even with Ctrl held.
    const struct {
        bool writable;
        BOOL canPaste;
        DWORD preferred;
        DWORD keys;
        DROPEFFECT effect;
    } drops[] = {
        {true, TRUE, DROPEFFECT_MOVE, MK_CONTROL, DROPEFFECT_COPY},
        {true, TRUE, DROPEFFECT_COPY, MK_SHIFT, DROPEFFECT_MOVE},
        {true, TRUE, 0, 0, DROPEFFECT_MOVE},
        {true, TRUE, DROPEFFECT_COPY, 0, DROPEFFECT_COPY},
        {true, TRUE, DROPEFFECT_MOVE, 0, DROPEFFECT_MOVE},
        {true, FALSE, DROPEFFECT_COPY, MK_CONTROL, DROPEFFECT_NONE},
        {false, TRUE, DROPEFFECT_COPY, MK_CONTROL, DROPEFFECT_NONE},
    };
    guitest::ClSourcedReader data;
    for (const auto& d : drops) {
        m_pList->m_bWritable = d.writable;
        m_pList->m_bCanPaste = d.canPaste;
        m_pList->m_dwPreferred = d.preferred;
        m_view.m_hit = LVHITTESTINFO{{0, 0}, LVHT_ONITEMLABEL, 2, 0};
        EXPECT_EQ(m_core.OnDragEnter(&data, d.keys, POINT{1, 1}), d.effect)
            << d.writable << d.canPaste << d.preferred << " " << d.keys;
    }
}

TEST_F(ComListEditTest, DragOverRecomputesOnlyWhenKeysOrItemChange)
{
    guitest::ClSourcedReader data;
    m_view.m_hit = LVHITTESTINFO{{0, 0}, LVHT_ONITEMLABEL, 2, 0};
    ASSERT_EQ(m_core.OnDragEnter(&data, 0, POINT{1, 1}), DROPEFFECT_COPY);
    // Changing the preference behind the core's back exposes the remembered effect: it stays a
    // copy until the row under the pointer goes from 2 to 3.
    m_pList->m_dwPreferred = DROPEFFECT_MOVE;
    EXPECT_EQ(m_core.OnDragOver(&data, 0, POINT{1, 1}), DROPEFFECT_COPY) << "same keys and item";
    m_view.m_hit.iItem = 3;
    EXPECT_EQ(m_core.OnDragOver(&data, 0, POINT{1, 1}), DROPEFFECT_MOVE);
    m_core.OnDragLeave();
    EXPECT_EQ(m_core.GetDropEffect(), DROPEFFECT_NONE);

    ClScriptedBoxes boxes;
    // OnDrop pastes with the effect it is given, not the remembered one that OnDragLeave has
    // reset. The target is the row under the point, still 3.
    EXPECT_TRUE(m_core.OnDrop(&data, DROPEFFECT_MOVE, POINT{1, 1}));
    EXPECT_EQ(m_pDataList->m_pastes.back(), (std::vector<int>{0, DROPEFFECT_MOVE, 3}));
}

// Items 0 and 1 are folders, 2..4 documents.
TEST_F(ComListEditTest, IsSwapableTruthTable)
{
    // The eight rows cover every combination. Two folders need only the first flag and two
    // documents only the second, while a folder and a document need all three: 1, 1, 0 still
    // refuses the mixed pair.
    const struct {
        int movable, byOrder, mixed;
        bool folders, documents, folderAndDocument;
    } rows[] = {
        {0, 0, 0, false, false, false}, {0, 1, 0, false, true, false}, {0, 1, 1, false, true, false},
        {1, 0, 0, true, false, false},  {1, 1, 0, true, true, false},  {1, 0, 1, true, false, false},
        {1, 1, 1, true, true, true},    {0, 0, 1, false, false, false},
    };
    for (const auto& r : rows) {
        m_pList->m_nFoldersMovable = r.movable;
        m_pList->m_nByOrder = r.byOrder;
        m_pList->m_nMixed = r.mixed;
        const std::string what = std::to_string(r.movable) + std::to_string(r.byOrder) + std::to_string(r.mixed);
        EXPECT_EQ(m_core.IsSwapable(0, 1) != FALSE, r.folders) << what;
        EXPECT_EQ(m_core.IsSwapable(2, 3) != FALSE, r.documents) << what;
        EXPECT_EQ(m_core.IsSwapable(1, 2) != FALSE, r.folderAndDocument) << what;
    }
    // With five items the last index is 4, so a pair reaching to 5 or to -1 is refused before any
    // flag counts.
    EXPECT_FALSE(m_core.IsSwapable(4, 5)) << "past the end";
    EXPECT_FALSE(m_core.IsSwapable(-1, 0));
}

TEST_F(ComListEditTest, MovedItemIsSelectedAtItsNewIndexAfterTheUpdate)
{
    // Items 2 and 3 are both documents, so this flag alone allows the swap.
    m_pList->m_nByOrder = 1;
    m_core.SelectSingleItem(2);
    const std::string moved = Names()[2];
    ASSERT_TRUE(m_core.CanMove(1));
    m_view.m_sent.clear();
    m_core.Move(1);
    EXPECT_EQ(Names()[3], moved);
    // The view has not been refreshed yet, so the notification still carries the old focused row
    // 2. Move remembers row 3, and the Update below selects it in place of the current focus.
    EXPECT_EQ(m_view.m_sent, (std::vector<Sent>{{ORV_LN_CHANGED, 2, 0}}));
    ASSERT_EQ(m_core.Update(-1, true), 0);
    EXPECT_EQ(m_view.Focused(), 3);

    m_pList->m_nByOrder = 0;
    // Going from row 3 back to 2 would again pair two documents, so only the missing hand order
    // forbids it.
    EXPECT_FALSE(m_core.CanMove(-1)) << "sorted by name";
}

}  // namespace
