// The tree control on a display (run under xvfb-run; skipped without one):
// a tree of 200 items in a host window edits a label started by F2 through
// the window layer (TVN_KEYDOWN reflected to the tree, which calls
// EditLabel) and ended by Enter in the edit control, the new text taken
// through TVN_ENDLABELEDIT; an item handle posted in a message and deleted
// before the message arrives is refused by every operation the receiver
// tries; the toolkit's expanding obeys TVN_ITEMEXPANDING's veto; an item
// shows the overlay its state names over its image, and its state image
// (a screenshot shows both); the toolkit's tree, left without a
// selection, chooses no caret of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uitreectrl.h"
#include "platform/ui/uiwndmap.h"

namespace {

// Bitmap 130 of the test resource module, cut into 16-pixel pictures.
HIMAGELIST TestModuleImages()
{
    // The caller owns the list and ends it with UiImageListDestroy, as the overlay test does
    // twice.
    PictureDesc desc;
    desc.m_module = "OrvUiTestRes.dll";
    desc.m_resource = "130";
    desc.m_numeric = true;
    return UiImageListLoad(&desc);
}

// Set once for the suite by SetUpTestSuite; SetUp reads it, so without a display each test is
// skipped and not failed.
bool g_treeReady = false;
constexpr UINT kTreeId = 0xE901;  // above the toolkit's own ids

// Answers the notifications reflected to the tree and records what they carried, so a test can run
// the event loop first and look at the fields afterwards.
class ClTestTree : public CTreeCtrl {
public:
    void OnKeyDown(NMHDR* header, LRESULT* result)
    {
        if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey == VK_F2)
            m_edit = EditLabel(GetSelectedItem());
        *result = 0;
    }
    // TRUE accepts the new text, which the label test then reads back from the item. A null text
    // means the edit was given up, and is recorded under a word of its own.
    void OnEndEdit(NMHDR* header, LRESULT* result)
    {
        const char* text = reinterpret_cast<NMTVDISPINFO*>(header)->item.pszText;
        m_ended.push_back(text != nullptr ? text : "(cancelled)");
        *result = TRUE;
    }
    void OnExpanding(NMHDR*, LRESULT* result) { *result = m_vetoExpanding; }
    void OnSelChanged(NMHDR* header, LRESULT* result)
    {
        m_chosen.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem);
        *result = 0;
    }

    CWnd* m_edit = nullptr;
    std::vector<std::string> m_ended;
    LRESULT m_vetoExpanding = 0;
    std::vector<HTREEITEM> m_chosen;  // TVN_SELCHANGED's new items
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDown)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndEdit)
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnExpanding)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

// A host that fills a node from a posted message, as the folder tree does.
class ClHost : public CWnd {
public:
    LRESULT OnFill(WPARAM wParam, LPARAM)
    {
        const auto node = reinterpret_cast<HTREEITEM>(wParam);
        TVITEM item{};
        item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
        item.hItem = node;
        char text[32];
        item.pszText = text;
        item.cchTextMax = sizeof text;
        RECT rect{};
        // A braced list is evaluated from left to right, so DeleteItem comes last and cannot be
        // the cause of an earlier refusal. Keep it last; a new entry also changes the 11 answers
        // that the test of the deleted handle expects.
        m_answers = {m_tree->GetItem(&item) != FALSE,
                     m_tree->InsertItem("child", node) != nullptr,
                     m_tree->Expand(node, TVE_EXPAND) != FALSE,
                     m_tree->SelectItem(node) != FALSE,
                     m_tree->EnsureVisible(node) != FALSE,
                     m_tree->GetItemRect(node, &rect, TRUE) != FALSE,
                     m_tree->SetItemText(node, "x") != FALSE,
                     m_tree->GetChildItem(node) != nullptr,
                     m_tree->GetItemData(node) != 0,
                     m_tree->EditLabel(node) != nullptr,
                     m_tree->DeleteItem(node) != FALSE};
        // Counted after the answers are stored, so a test that waits for a nonzero count finds
        // them complete.
        ++m_fills;
        return 0;
    }
    ClTestTree* m_tree = nullptr;
    std::vector<bool> m_answers;
    int m_fills = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClHost, CWnd)
ON_MESSAGE(WM_ORV_FILLNODETREE, OnFill)
END_MESSAGE_MAP()

class UiTreeCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_treeReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_treeReady)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "Дерево", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 360, 420,
                                    nullptr, 0));
        m_host.m_tree = &m_tree;
        ASSERT_TRUE(m_tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
                                  RECT{0, 0, 340, 380}, &m_host, kTreeId));
        ASSERT_TRUE(UiTestWaitForSize(m_tree.GetWxWindow(), wxSize(300, 300), 5000));
    }

    // The tree is declared after its host and so is destroyed first, while the parent object still
    // exists.
    ClHost m_host;
    ClTestTree m_tree;
};

TEST_F(UiTreeCtrlTest, TwoHundredItemsEditALabelByKeys)
{
    HTREEITEM target = nullptr;
    // Each section adds itself and 9 children, so 20 * (1 + 9) = 200 items. The target is child 4
    // of section 3, whose label the edit control must show when it opens.
    for (int i = 0; i < 20; ++i) {
        HTREEITEM parent = m_tree.InsertItem(("Раздел " + std::to_string(i)).c_str());
        for (int j = 0; j < 9; ++j) {
            HTREEITEM child = m_tree.InsertItem(("Пункт " + std::to_string(j)).c_str(), parent);
            if (i == 3 && j == 4)
                target = child;
        }
    }
    ASSERT_EQ(m_tree.GetCount(), 200u);
    ASSERT_TRUE(m_tree.SelectItem(target));
    EXPECT_NE(m_tree.GetItemState(m_tree.GetParentItem(target), TVIS_EXPANDED), 0u) << "shown, so opened";
    UiTestRunFor(100);

    // The check follows at once, so the whole path from the key through TVN_KEYDOWN to EditLabel
    // has to be finished when UiTestKey returns.
    UiTestKey(m_tree.GetWxWindow(), WXK_F2, 0);
    ASSERT_NE(m_tree.m_edit, nullptr) << "F2 reached the tree as TVN_KEYDOWN";
    auto* edit = dynamic_cast<wxTextCtrl*>(m_tree.m_edit->GetWxWindow());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue(), UiText("Пункт 4"));
    edit->SetValue(UiText("Новое имя"));
    // Enter goes in as a character event through GetEventHandler, so that a handler pushed onto
    // the edit control sees it before the control does.
    wxKeyEvent enter(wxEVT_CHAR);
    enter.SetEventObject(edit);
    enter.m_keyCode = WXK_RETURN;
    edit->GetEventHandler()->ProcessEvent(enter);
    UiTestRunUntil([this] { return !m_tree.m_ended.empty(); }, 3000);
    ASSERT_EQ(m_tree.m_ended, std::vector<std::string>{"Новое имя"});
    EXPECT_EQ(std::string(m_tree.GetItemText(target)), "Новое имя");
    UiTestRunFor(50);
    const wxTreeItemId shown = m_tree.GetTreeWindow()->GetSelection();
    EXPECT_EQ(m_tree.GetTreeWindow()->GetItemText(shown), UiText("Новое имя"));
}

TEST_F(UiTreeCtrlTest, AHandleDeletedBeforeItsPostedMessageIsRefused)
{
    HTREEITEM root = m_tree.InsertItem("Корень");
    HTREEITEM node = m_tree.InsertItem("Узел", root);
    // The value must not be 0: OnFill takes 0 from GetItemData as a refusal, and a live item
    // without data would look the same.
    m_tree.SetItemData(node, 5);
    // Posting only queues the message. OnFill runs in the loop below, when DeleteItem has already
    // made the handle stale.
    ASSERT_TRUE(m_host.PostMessage(WM_ORV_FILLNODETREE, reinterpret_cast<WPARAM>(node), 0));
    ASSERT_TRUE(m_tree.DeleteItem(node));
    UiTestRunUntil([this] { return m_host.m_fills != 0; }, 3000);
    ASSERT_EQ(m_host.m_fills, 1);
    EXPECT_EQ(m_host.m_answers, std::vector<bool>(11, false));
    // One item left shows that InsertItem, given a dead parent, did not put its "child" somewhere
    // else, such as the top level.
    EXPECT_EQ(m_tree.GetCount(), 1u);
    EXPECT_FALSE(m_tree.ItemHasChildren(root));
}

TEST_F(UiTreeCtrlTest, TheToolkitsExpandingObeysTheVeto)
{
    HTREEITEM root = m_tree.InsertItem("Корень");
    m_tree.InsertItem("Лист", root);
    wxGenericTreeCtrl* tree = m_tree.GetTreeWindow();
    // The toolkit has ids of its own for the items; this one stands for root, so the test can
    // expand it without going through CTreeCtrl::Expand.
    const wxTreeItemId shown(m_tree.Items().GetViewId(root));
    m_tree.m_vetoExpanding = 1;
    tree->Expand(shown);  // as a click on the button does
    EXPECT_FALSE(tree->IsExpanded(shown));
    EXPECT_EQ(m_tree.GetItemState(root, TVIS_EXPANDED), 0u);
    m_tree.m_vetoExpanding = 0;
    tree->Expand(shown);
    EXPECT_TRUE(tree->IsExpanded(shown));
    EXPECT_NE(m_tree.GetItemState(root, TVIS_EXPANDED), 0u);
}

// The toolkit's tree, left without a selection, picks one of its own when
// idle; the caret stays the items' own and nothing is announced.
TEST_F(UiTreeCtrlTest, TheToolkitChoosesNoCaretOfItsOwn)
{
    const struct {
        const char* what;
        bool chosenBeforeTheWindow;  // else: chosen in the window, then deleted
    } cases[] = {{"the caret deleted", false}, {"a caret chosen before the window was made", true}};
    UINT id = kTreeId + 1;
    for (const auto& c : cases) {
        ClTestTree tree;
        HTREEITEM items[3];
        // The labels are "A", "B" and "C" for i = 0, 1, 2. The middle item becomes the caret,
        // which leaves a neighbour on either side to be chosen wrongly.
        for (int i = 0; i < 3; ++i)
            items[i] = tree.InsertItem(std::string(1, static_cast<char>('A' + i)).c_str());
        if (c.chosenBeforeTheWindow) {
            ASSERT_TRUE(tree.SelectItem(items[1])) << c.what;
        }
        ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 340, 380}, &m_host, id++)) << c.what;
        if (!c.chosenBeforeTheWindow) {
            ASSERT_TRUE(tree.SelectItem(items[1])) << c.what;
            ASSERT_TRUE(tree.DeleteItem(items[1])) << c.what;
        }
        // The steps above may rightly have announced a change; forgetting those leaves only what
        // the idle time brings.
        tree.m_chosen.clear();
        UiTestRunFor(200);
        const HTREEITEM caret = c.chosenBeforeTheWindow ? items[1] : nullptr;
        EXPECT_EQ(tree.GetSelectedItem(), caret) << c.what;
        EXPECT_TRUE(tree.m_chosen.empty()) << c.what;
        const wxTreeItemId selected = tree.GetTreeWindow()->GetSelection();
        // With a caret, the toolkit must have selected the item that shows it. Without one, its
        // root is expected to hold the selection, so the tree is not left without any and no item
        // is picked.
        const wxTreeItemId shown =
            caret ? wxTreeItemId(tree.Items().GetViewId(caret)) : tree.GetTreeWindow()->GetRootItem();
        EXPECT_TRUE(selected == shown) << c.what;
        tree.DestroyWindow();
    }
}

// The toolkit's item with the text, or an invalid id.
wxTreeItemId ShownItem(wxGenericTreeCtrl* tree, const char* text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId id = tree->GetFirstChild(tree->GetRootItem(), cookie); id.IsOk();
         id = tree->GetNextChild(tree->GetRootItem(), cookie)) {
        if (tree->GetItemText(id) == UiText(text))
            return id;
    }
    return wxTreeItemId();
}

// Compares colours only, three bytes a pixel, without alpha or mask. The sizes must be compared
// first, because std::equal reads as many bytes from the second image as the first one has.
bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    const wxImage first = a.ConvertToImage();
    const wxImage second = b.ConvertToImage();
    return first.IsOk() && second.IsOk() && first.GetSize() == second.GetSize() &&
           std::equal(first.GetData(), first.GetData() + first.GetWidth() * first.GetHeight() * 3, second.GetData());
}

TEST_F(UiTreeCtrlTest, AnItemShowsItsOverlayAndItsStateImage)
{
    HIMAGELIST images = TestModuleImages();
    HIMAGELIST states = TestModuleImages();
    ASSERT_TRUE(images && states);
    // Makes image 1 of the list its overlay 1, the number that INDEXTOOVERLAYMASK(1) names below.
    // Overlays count from 1, as 0 means none.
    ASSERT_TRUE(UiImageListSetOverlay(images, 1, 1));
    m_tree.SetImageList(images, TVSIL_NORMAL);
    m_tree.SetImageList(states, TVSIL_STATE);
    HTREEITEM marked = m_tree.InsertItem("Папка с отметкой", 0, 0);
    m_tree.InsertItem("Папка", 0, 0);
    ASSERT_TRUE(m_tree.SetItemState(marked, INDEXTOOVERLAYMASK(1) | INDEXTOSTATEIMAGEMASK(2),
                                    TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK));

    wxGenericTreeCtrl* tree = m_tree.GetTreeWindow();
    const wxTreeItemId markedId = ShownItem(tree, "Папка с отметкой");
    const wxTreeItemId plainId = ShownItem(tree, "Папка");
    ASSERT_TRUE(markedId.IsOk() && plainId.IsOk());
    wxImageList* shown = tree->GetImageList();
    ASSERT_NE(shown, nullptr);
    const int markedImage = tree->GetItemImage(markedId);
    const int plainImage = tree->GetItemImage(plainId);
    ASSERT_GE(markedImage, 0);
    ASSERT_GE(plainImage, 0);
    EXPECT_NE(markedImage, plainImage);
    // The overlay is part of the picture the toolkit is given: the marked item's image is image 0
    // with overlay 1 drawn over it, the plain item's is image 0 alone, hence the two different
    // indices.
    EXPECT_TRUE(SamePixels(shown->GetBitmap(markedImage), UiImageListCompose(images, 0, 1)));
    EXPECT_TRUE(SamePixels(shown->GetBitmap(plainImage), UiImageListCompose(images, 0, 0)));
    // State images count from 1 in the item's state, where 0 means none, but from 0 in the
    // toolkit.
    EXPECT_EQ(tree->GetItemState(markedId), 1) << "state image 2 is the state list's image 1";
    EXPECT_EQ(tree->GetItemState(plainId), wxTREE_ITEMSTATE_NONE);
    UiTestRunFor(100);
    UiTestScreenshot("treeoverlay.png");

    // Without the bits the item looks as the others do.
    ASSERT_TRUE(m_tree.SetItemState(marked, 0, TVIS_OVERLAYMASK | TVIS_STATEIMAGEMASK));
    EXPECT_EQ(tree->GetItemImage(markedId), plainImage);
    EXPECT_EQ(tree->GetItemState(markedId), wxTREE_ITEMSTATE_NONE);
    // The tree lets go of both lists before they are destroyed, so it is not left holding a dead
    // handle.
    m_tree.SetImageList(nullptr, TVSIL_NORMAL);
    m_tree.SetImageList(nullptr, TVSIL_STATE);
    EXPECT_EQ(tree->GetItemImage(markedId), -1);
    UiImageListDestroy(images);
    UiImageListDestroy(states);
}

}  // namespace
