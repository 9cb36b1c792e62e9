// The multi-line tree base on a display (run under xvfb-run; skipped
// without one): a tree of long Russian HTML-encoded texts laid out at two
// widths reads back integral heights of 3 and then 1 after the next idle,
// with a screenshot at each width; a relayout of an expanded item selects
// the caret again while the redraw state reads 0, and without the
// multi-line flag nothing is laid out; a tree sized 300 x 0 and then 300 x 200
// posts 0x9001 once; a width above 0 and SetLinesUpdate wake the idle
// processing up with WM_USER, and without the multi-line flag neither
// does; a real drag from another window drops on the item under the
// pointer through the tree's own drop target; the last COM release deletes the tree and its window
// at once (the sanitizer build checks nothing outlives it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <wx/dcclient.h>
#include <wx/treectrl.h>

#include "classlib/services/sfcdevices.h"
#include "classlib/ui/sfccomtree.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiwndmap.h"

namespace {

bool g_comTreeReady = false;
constexpr UINT kTreeId = 0xE901;
constexpr int kWords = 12;

class ClTestTree : public ClSfcComTree {
public:
    long PostInitialUpdate() override
    {
        ++m_posts;
        return 0;
    }
    void OnSelChanged(NMHDR* header, LRESULT*)
    {
        m_selections.push_back({reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem, GetRedrawState()});
    }
    int m_posts = 0;
    std::vector<std::pair<HTREEITEM, BOOL>> m_selections;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestTree, ClSfcComTree)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
END_MESSAGE_MAP()

class SfcComTreeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_comTreeReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_comTreeReady)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Дерево", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 900, 560,
                                     nullptr, 0));
        // The frame sizes its only child to its client area; the trees
        // live in that child, where they keep the sizes given.
        ASSERT_TRUE(m_host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 880, 540}, &m_frame, 1));
    }

    // Sizes the tree so that its client area is width wide.
    void SizeClient(ClSfcComTree* tree, int width, int height)
    {
        auto clientWidth = [tree] {
            RECT client{};
            tree->GetClientRect(&client);
            return static_cast<int>(client.right);
        };
        tree->MoveWindow(0, 0, width, height);
        UiTestRunUntil([&] { return clientWidth() > 0 && clientWidth() <= width; }, 3000);
        const int outer = width + (width - clientWidth());
        tree->MoveWindow(0, 0, outer, height);
        ASSERT_TRUE(UiTestRunUntil([&] { return clientWidth() == width; }, 3000)) << clientWidth();
    }

    CWnd m_frame;
    CWnd m_host;
};

TEST_F(SfcComTreeWindowTest, LongHtmlTextsTakeThreeLinesThenOneAtTwoWidths)
{
    ClTestTree tree;
    tree.SetHtmlEncoded();
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT{0, 0, 300, 500}, &m_host, kTreeId));
    // Each word is "слово" with one letter encoded: measured undecoded, the
    // lines would not come out as counted below.
    std::string text;
    for (int i = 0; i < kWords; ++i)
        text += std::string(i == 0 ? "" : " ") + "сл&#1086;во";
    HTREEITEM root = tree.InsertItem(text.c_str());
    for (const char* child : {"Первый &laquo;раздел&raquo; с длинным названием из многих слов",
                              "Второй раздел", "Третий раздел &amp; приложения"})
        tree.InsertItem(child, root);
    tree.Expand(root, TVE_EXPAND);

    wxClientDC dc(tree.GetWxWindow());
    dc.SetFont(ClSfcComTree::GetUnicodeFont());
    const int word = dc.GetTextExtent(UiText("слово")).x;
    const int space = dc.GetTextExtent(UiText("слово слово")).x - 2 * word;
    const int fourWords = 4 * word + 3 * space;
    const int allWords = kWords * word + (kWords - 1) * space;

    const struct {
        int m_width;
        int m_lines;
        const char* m_screenshot;
    } widths[] = {{fourWords + word / 2, 3, "sfccomtree_narrow.png"}, {allWords + 40, 1, "sfccomtree_wide.png"}};
    tree.InitialUpdate(nullptr, 0);
    for (const auto& w : widths) {
        SizeClient(&tree, w.m_width, 500);
        tree.OnIdle(0);
        UiTestRunFor(200);
        EXPECT_EQ(tree.Items().GetIntegral(root), w.m_lines) << w.m_width;
        EXPECT_EQ(tree.GetTreeWindow()->GetItemText(wxTreeItemId(tree.Items().GetViewId(root))).Freq('\n'),
                  w.m_lines - 1)
            << "the label breaks where the text was wrapped";
        EXPECT_GT(tree.Lines().Widest(), 0);
        UiTestScreenshot(w.m_screenshot);
    }
    EXPECT_EQ(std::string(tree.GetItemText(root)), text) << "the item keeps its own text";
}

TEST_F(SfcComTreeWindowTest, ARelayoutReselectsTheCaretWhileTheRedrawStateReadsZero)
{
    ClTestTree tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 300, 300}, &m_host, kTreeId));
    HTREEITEM root = tree.InsertItem("Корень с длинным текстом из нескольких слов");
    HTREEITEM child = tree.InsertItem("Лист с длинным текстом из нескольких слов", root);
    tree.Expand(root, TVE_EXPAND);
    tree.SelectItem(child);
    tree.m_selections.clear();
    tree.InitialUpdate(nullptr, 0);
    SizeClient(&tree, 240, 300);
    tree.OnIdle(0);
    ASSERT_FALSE(tree.m_selections.empty());
    EXPECT_EQ(tree.m_selections.back(), std::make_pair(child, BOOL(FALSE))) << "the derived tree can tell";
    EXPECT_EQ(tree.GetRedrawState(), TRUE);
    EXPECT_EQ(tree.GetSelectedItem(), child);
    EXPECT_GT(tree.Items().GetIntegral(child), 1);

    // With the multi-line flag cleared the tree is the plain control.
    ClTestTree plain;
    plain.SetTreeStyle(0);
    ASSERT_TRUE(plain.Create(WS_VISIBLE, RECT{300, 0, 400, 300}, &m_host, kTreeId + 1));
    HTREEITEM item = plain.InsertItem("Длинный текст из нескольких слов без переносов");
    plain.InitialUpdate(nullptr, 0);
    plain.LinesUpdate(TVI_ROOT, TRUE);
    plain.OnIdle(0);
    EXPECT_EQ(plain.Items().GetIntegral(item), 1);
    EXPECT_EQ(plain.Lines().Widest(), 0);
}

TEST_F(SfcComTreeWindowTest, ASizeWithoutHeightDoesNotPostTheInitialUpdate)
{
    ClTestTree tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, RECT{0, 0, 100, 100}, &m_host, kTreeId));
    // The sizes of the creation settle first; then the flag is armed.
    UiTestRunUntil([&tree] { return tree.m_posts != 0; }, 2000);
    tree.m_posts = 0;
    tree.InitialUpdate(nullptr, 0);
    tree.MoveWindow(0, 0, 300, 0);
    UiTestRunUntil([&tree] { return tree.GetWxWindow()->GetSize() == wxSize(300, 0); }, 2000);
    UiTestRunFor(150);
    EXPECT_EQ(tree.m_posts, 0);
    EXPECT_TRUE(tree.IsPostInitArmed());
    tree.MoveWindow(0, 0, 300, 200);
    UiTestRunUntil([&tree] { return tree.m_posts != 0; }, 2000);
    tree.MoveWindow(0, 0, 320, 220);
    UiTestRunFor(150);
    EXPECT_EQ(tree.m_posts, 1);
}

// Counts the WM_USER wake-ups posted to the GUI thread, passing every post
// on to the window layer's own hook.
int g_wakeUps = 0;
SFC_POSTTHREADMESSAGE_HOOK g_layerHook = nullptr;
BOOL CountWakeUps(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        ++g_wakeUps;
    return g_layerHook != nullptr ? g_layerHook(message, wParam, lParam) : TRUE;
}

TEST_F(SfcComTreeWindowTest, AWidthAboveZeroAndLinesUpdateWakeTheIdleProcessingUp)
{
    g_layerHook = SfcSetPostThreadMessageHook(CountWakeUps);
    ClTestTree tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, RECT{0, 0, 100, 100}, &m_host, kTreeId));
    ClTestTree plain;
    plain.SetTreeStyle(0);
    ASSERT_TRUE(plain.Create(WS_VISIBLE, RECT{300, 0, 400, 100}, &m_host, kTreeId + 1));
    UiTestRunFor(100);

    g_wakeUps = 0;
    tree.SetLinesUpdate();
    EXPECT_EQ(g_wakeUps, 1);
    plain.SetLinesUpdate();
    plain.MoveWindow(300, 0, 150, 120);
    UiTestRunUntil([&plain] { return plain.GetWxWindow()->GetSize() == wxSize(150, 120); }, 2000);
    UiTestRunFor(100);
    EXPECT_EQ(g_wakeUps, 1) << "the plain tree never wakes the idle processing";

    tree.MoveWindow(0, 0, 0, 100);
    UiTestRunUntil([&tree] { return tree.GetWxWindow()->GetSize().x == 0; }, 2000);
    UiTestRunFor(100);
    EXPECT_EQ(g_wakeUps, 1) << "no width, no relayout";
    tree.MoveWindow(0, 0, 260, 100);
    EXPECT_TRUE(UiTestRunUntil([] { return g_wakeUps > 1; }, 2000));
    SfcSetPostThreadMessageHook(g_layerHook);
}

// A tree that takes copies of one format dropped on it.
class ClTakingTree : public ClTestTree {
public:
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD, CPoint) override { return Accepts(data); }
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD, CPoint) override { return Accepts(data); }
    BOOL OnDrop(COleDataObject* data, DROPEFFECT, CPoint point) override
    {
        m_dropItem = HitTest(POINT{point.x, point.y});
        return data->GetData(m_format, &m_dropped);
    }
    DROPEFFECT Accepts(COleDataObject* data) const
    {
        return data->IsDataAvailable(m_format) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    CLIPFORMAT m_format = 0;
    HTREEITEM m_dropItem = nullptr;
    std::vector<BYTE> m_dropped;
};

TEST_F(SfcComTreeWindowTest, ARealDragDropsOnTheItemUnderThePointer)
{
    ClTakingTree tree;
    tree.SetTreeStyle(0);
    tree.m_format = RegisterClipboardFormat("OrvCFSTR_ObjList");
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS, RECT{200, 0, 600, 400}, &m_host, kTreeId));
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(tree.InsertItem(("Папка " + std::to_string(i)).c_str()));
    CWnd from;
    ASSERT_TRUE(from.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 180, 400}, &m_host, 2));
    ASSERT_TRUE(UiTestWaitForSize(tree.GetWxWindow(), wxSize(300, 300), 5000));
    UiTestRunFor(200);
    RECT target{};
    ASSERT_TRUE(tree.GetItemRect(items[4], &target, TRUE));
    const wxPoint start = from.GetWxWindow()->GetScreenPosition() + wxPoint(90, 90);
    const wxPoint end = tree.GetWxWindow()->ClientToScreen(
        wxPoint(target.left + 5, (target.top + target.bottom) / 2));

    const std::vector<BYTE> bytes = {7, 0, 9};
    auto* source = new COleDataSource;
    source->CacheData(tree.m_format, bytes.data(), bytes.size());
    const DROPEFFECT effect = UiTestDrag(from.GetWxWindow(), start, end, source, DROPEFFECT_COPY);
    EXPECT_NE(effect, DROPEFFECT(0xFF)) << "the drag ended";

    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(tree.m_dropped, bytes);
    EXPECT_EQ(tree.m_dropItem, items[4]);
    source->InternalRelease();
}

TEST_F(SfcComTreeWindowTest, TheLastReleaseDeletesTheTreeAndItsWindow)
{
    auto* tree = new ClTestTree;
    ASSERT_TRUE(tree->Create(WS_VISIBLE, RECT{0, 0, 200, 200}, &m_host, kTreeId));
    tree->InsertItem("Узел");
    tree->InitialUpdate(nullptr, 0);
    const HWND window = tree->GetSafeHwnd();
    tree->ExternalAddRef();
    EXPECT_EQ(tree->ExternalRelease(), 1u);
    EXPECT_EQ(tree->ExternalRelease(), 0u);
    EXPECT_EQ(UiFindWindow(window), nullptr) << "no window outlives its object";
    UiTestRunFor(100);
}

}  // namespace
