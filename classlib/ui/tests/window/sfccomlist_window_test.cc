// The list base on a display (run under xvfb-run; skipped without one): an
// owner-data list of 1,000 rows with three columns asks only for the rows
// it shows; a row's type image carries its overlay and its state image,
// and the sorted column's header its image 1 (a screenshot shows them);
// state bits come back through the display information; a text longer
// than the buffer is cut and terminated; a list sized to width 0 and then
// 300 posts 0x9001 once; a click and a Shift+click through the X server
// tell the owner of every row of the range, and a plain click of the rows
// that went; a real drag from another window drops on the row under the
// pointer, through the list's own drop target.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfccomlist.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiwndmap.h"

namespace {

// Drives a ClSfcComList on a real window and checks what its owner hears. ClTestList answers the
// notifications reflected back to it and stores what they report in public members, which the
// tests read afterwards. The suite's start fills g_comListReady once; the fixture then builds a
// frame and a host child for each test, and the test creates its list in that host. Calls and
// simulated input take effect through the event loop, so the tests run the loop until a state is
// reached before they compare.
bool g_comListReady = false;
constexpr UINT kListId = 0xE902;
constexpr int kRows = 1000;
constexpr int kLongRow = 3;

class ClTestList : public ClSfcComList {
public:
    // Fills only the fields whose mask bits are set, since one request may ask for text, image and
    // state together or for just one of them.
    void OnGetDispInfo(NMHDR* header, LRESULT* result)
    {
        LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
        if (item.mask & LVIF_TEXT) {
            if (item.iItem == kLongRow && item.iSubItem == 0) {
                // Swaps the pointer instead of filling the buffer, so the text must outlive this
                // call; a member does, a local string would not.
                item.pszText = m_long.data();  // the handler's own text, longer than the buffer
            } else {
                const std::string text = item.iSubItem == 0   ? "Документ " + std::to_string(item.iItem)
                                         : item.iSubItem == 1 ? std::to_string(item.iItem * 7)
                                                              : "14.12.2026";
                // Here the text is a local that ends with this block, so it has to be copied into
                // the caller's buffer, within cchTextMax.
                UiCopyText(item.pszText, item.cchTextMax, text.c_str());
            }
        }
        if (item.mask & LVIF_IMAGE)
            item.iImage = item.iItem % 3;
        // Even rows carry overlay 1 and state image 2, odd rows neither, so rows 0 and 1 serve as
        // the two opposite cases.
        if (item.mask & LVIF_STATE)
            item.state = item.iItem % 2 == 0 ? INDEXTOOVERLAYMASK(1) | INDEXTOSTATEIMAGEMASK(2) : 0;
        *result = 0;
    }
    long PostInitialUpdate() override
    {
        ++m_posts;
        return 0;
    }
    // The rows the owner hears becoming selected, one by one or as ranges.
    void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // Comparing old and new state counts only a real change of selection; a row that merely
        // gains or loses the focus enters neither set.
        if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
            m_selected.insert(change->iItem);
        if (!(change->uNewState & LVIS_SELECTED) && (change->uOldState & LVIS_SELECTED))
            m_deselected.insert(change->iItem);
        *result = 0;
    }
    void OnRangeChanged(NMHDR* header, LRESULT* result)
    {
        const auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(header);
        ++m_ranges;
        // iTo belongs to the range: 3 to 6 stands for four rows.
        for (int row = change->iFrom; row <= change->iTo; ++row) {
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
                m_selected.insert(row);
            if (!(change->uNewState & LVIS_SELECTED) && (change->uOldState & LVIS_SELECTED))
                m_deselected.insert(row);
        }
        *result = 0;
    }
    std::string m_long = std::string(600, 'x');
    int m_posts = 0;
    // Sets, so a row reported both singly and within a range counts once, and the tests need not
    // care which way the news came.
    std::set<int> m_selected;
    std::set<int> m_deselected;  // -1: all rows
    int m_ranges = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestList, ClSfcComList)
ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_ODSTATECHANGED, OnRangeChanged)
END_MESSAGE_MAP()

class SfcComListWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_comListReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_comListReady)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Список", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 640, 480,
                                     nullptr, 0));
        // The frame sizes its only child; the list lives in that child.
        ASSERT_TRUE(m_host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 620, 460}, &m_frame, 1));
    }

    // The host is declared after the frame and so is destroyed before it; a test's own list, a
    // local of the test body, is gone before both.
    CWnd m_frame;
    CWnd m_host;
};

TEST_F(SfcComListWindowTest, AnOwnerDataListAsksOnlyForTheRowsItShows)
{
    ClTestList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, RECT{0, 0, 600, 400}, &m_host, kListId));
    list.SetExtendedViewStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    HIMAGELIST types = SrvImageList_Create("OrvUiTestRes.dll,#130");
    HIMAGELIST states = SrvImageList_Create("OrvUiTestRes.dll,#130");
    ASSERT_TRUE(types && states);
    // Image 1 of the list becomes overlay number 1, the number that INDEXTOOVERLAYMASK(1) in
    // OnGetDispInfo refers to.
    ASSERT_TRUE(SrvImageList_SetOverlayImage(types, 1, 1));
    list.SetImageList(types, LVSIL_SMALL);
    list.SetImageList(states, LVSIL_STATE);
    // Hands these state bits to the owner: the list asks for them through LVN_GETDISPINFO instead
    // of keeping them itself.
    list.SetCallbackMask(LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK);
    list.InsertColumn(0, "Название", LVCFMT_LEFT, 260);
    // After the mask, format and width come the text, its length (of use only when a column is
    // read back), sub-item 1 and image 1.
    LVCOLUMN sorted{LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_IMAGE, LVCFMT_RIGHT | LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT,
                    120, const_cast<char*>("Номер"), 0, 1, 1};
    ASSERT_EQ(list.InsertColumn(1, &sorted), 1);
    list.InsertColumn(2, "Дата", LVCFMT_LEFT, 120);
    list.InitialUpdate(nullptr, 0);
    list.SetItemCount(kRows);
    ASSERT_EQ(list.GetItemCount(), kRows);
    ASSERT_TRUE(UiTestRunUntil([&list] { return list.GetAskedRows() > 0; }, 5000)) << "the rows shown are asked for";
    // Gives late requests time to arrive, so that the upper bound below is tested against the
    // final number.
    UiTestRunFor(100);

    // The page count covers fully visible rows only; the 2 leaves room for rows shown in part.
    EXPECT_LE(list.GetAskedRows(), list.GetCountPerPage() + 2) << "only the rows shown are asked for";
    EXPECT_EQ(list.GetItemState(0, LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK),
              INDEXTOOVERLAYMASK(1) | INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(list.GetItemState(1, LVIS_OVERLAYMASK), 0u);
    // Of the 600 characters 511 remain, as the last of the 512 bytes holds the terminator.
    EXPECT_EQ(list.RowText(kLongRow, 0).length(), 511u) << "cut to the 512-byte buffer";
    // Row 0 gives image 0 % 3 = 0, and being even also overlay 1 and state image 2.
    EXPECT_EQ(list.RowImage(0), list.ComposedImage(0, 1, 2)) << "image, overlay and state image in one picture";
    EXPECT_NE(list.RowImage(0), list.RowImage(1));

    ASSERT_TRUE(list.SetItemState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 5);
    EXPECT_EQ(list.GetSelectionMark(), 5);
    EXPECT_EQ(list.GetItemState(5, LVIS_SELECTED), LVIS_SELECTED);
    UiTestRunFor(200);
    UiTestScreenshot("sfccomlist.png");
    // The window goes first, while the image lists it draws with still exist.
    list.DestroyWindow();
    SrvImageList_Release(&types);
    SrvImageList_Release(&states);
}

TEST_F(SfcComListWindowTest, AListSizedToWidthZeroThenThreeHundredPostsOnce)
{
    ClTestList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, RECT{0, 0, 100, 200}, &m_host, kListId));
    // The sizes of the creation settle first; then the flag is armed.
    UiTestRunUntil([&list] { return list.m_posts != 0; }, 2000);
    list.m_posts = 0;
    list.InitialUpdate(nullptr, 0);
    list.MoveWindow(0, 0, 0, 200);
    // Waits until the width really is 0; otherwise the next move could overtake this one and the
    // case would go untested.
    UiTestRunUntil([&list] { return list.GetWxWindow()->GetSize().x == 0; }, 2000);
    UiTestRunFor(150);
    EXPECT_EQ(list.m_posts, 0);
    list.MoveWindow(0, 0, 300, 200);
    UiTestRunUntil([&list] { return list.m_posts != 0; }, 2000);
    // A second size with a width above 0 must add no post, so the count stays at 1.
    list.MoveWindow(0, 0, 320, 220);
    UiTestRunFor(150);
    EXPECT_EQ(list.m_posts, 1);
}

TEST_F(SfcComListWindowTest, AShiftClickTellsTheOwnerOfEveryRowOfTheRange)
{
    ClTestList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, RECT{0, 0, 600, 400}, &m_host, kListId));
    list.InsertColumn(0, "Название", LVCFMT_LEFT, 260);
    list.InitialUpdate(nullptr, 0);
    list.SetItemCount(20);
    ASSERT_TRUE(UiTestRunUntil([&list] { return list.GetAskedRows() > 0; }, 5000));
    UiTestRunFor(200);
    wxListCtrl* window = list.GetListWindow();
    // Item rectangles are in client coordinates while the simulator takes screen ones; 40 pixels
    // in and half the row's height down lies inside the 260-pixel first column.
    auto rowPoint = [window](int row) {
        wxRect rect;
        window->GetItemRect(row, rect);
        return window->ClientToScreen(rect.GetPosition() + wxPoint(40, rect.height / 2));
    };

    wxUIActionSimulator input;
    input.MouseMove(rowPoint(2));
    UiTestRunFor(100);
    input.MouseClick();
    // The first click must be fully handled before Shift goes down, because row 2 is the anchor
    // from which the range to row 6 is counted.
    UiTestRunFor(300);
    input.KeyDown(WXK_SHIFT);
    input.MouseMove(rowPoint(6));
    UiTestRunFor(100);
    input.MouseClick();
    // Released before the later click on row 9, which would otherwise extend the range instead of
    // replacing it.
    input.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(UiTestRunUntil([&list] { return list.GetSelectedCount() == 5; }, 3000)) << list.GetSelectedCount();
    // The selected count is the list's own; this further run lets notifications still under way
    // reach the owner.
    UiTestRunFor(200);
    EXPECT_EQ(list.m_selected, (std::set<int>{2, 3, 4, 5, 6}));
    EXPECT_GE(list.m_ranges, 1) << "the toolkit said nothing of rows 3 to 6";

    // A plain click on row 9 leaves it alone selected; the owner hears the
    // rest go.
    list.m_selected.clear();
    // Both sets still hold what the earlier clicks left, so they are emptied to show the effect of
    // the next click alone.
    list.m_deselected.clear();
    input.MouseMove(rowPoint(9));
    UiTestRunFor(100);
    input.MouseClick();
    ASSERT_TRUE(UiTestRunUntil([&list] { return list.GetSelectedCount() == 1; }, 3000));
    UiTestRunFor(200);
    EXPECT_EQ(list.m_selected, std::set<int>{9});
    // Two reports are accepted: a single change for row -1, meaning all rows, or the five rows 2
    // to 6 named one by one.
    EXPECT_TRUE(list.m_deselected.count(-1) != 0 || list.m_deselected == (std::set<int>{2, 3, 4, 5, 6}))
        << list.m_deselected.size();
    list.DestroyWindow();
}

// A list that takes copies of one format dropped on it.
class ClTakingList : public ClTestList {
public:
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD, CPoint) override { return Accepts(data); }
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD, CPoint) override { return Accepts(data); }
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        m_dropPoint = point;
        m_dropEffect = effect;
        return data->GetData(m_format, &m_dropped);
    }
    // Entering and moving share this answer, which depends on the offered format alone and not on
    // keys or position.
    DROPEFFECT Accepts(COleDataObject* data) const
    {
        return data->IsDataAvailable(m_format) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    CLIPFORMAT m_format = 0;
    // Starts outside the client area, so a drop that never came cannot pass for one on a row.
    CPoint m_dropPoint{-1, -1};
    DROPEFFECT m_dropEffect = DROPEFFECT_NONE;
    std::vector<BYTE> m_dropped;
};

TEST_F(SfcComListWindowTest, ARealDragDropsOnTheRowUnderThePointer)
{
    ClTakingList list;
    list.m_format = RegisterClipboardFormat("OrvCFSTR_ObjList");
    // The list begins at x 200 and the source window ends at 180, so the drag starts clearly
    // outside its target.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, RECT{200, 0, 600, 400}, &m_host, kListId));
    list.InsertColumn(0, "Название", LVCFMT_LEFT, 260);
    list.SetItemCount(20);
    CWnd from;
    ASSERT_TRUE(from.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 180, 400}, &m_host, 2));
    ASSERT_TRUE(UiTestRunUntil([&list] { return list.GetAskedRows() > 0; }, 5000));
    UiTestRunFor(200);
    wxListCtrl* window = list.GetListWindow();
    wxRect row;
    ASSERT_TRUE(window->GetItemRect(3, row));
    const wxPoint start = from.GetWxWindow()->GetScreenPosition() + wxPoint(90, 90);
    const wxPoint end = window->ClientToScreen(row.GetPosition() + wxPoint(40, row.height / 2));

    // The zero in the middle would expose a transfer that treats the data as text and stops there.
    const std::vector<BYTE> bytes = {1, 2, 0, 4};
    auto* source = new COleDataSource;
    source->CacheData(list.m_format, bytes.data(), bytes.size());
    const DROPEFFECT effect = UiTestDrag(from.GetWxWindow(), start, end, source, DROPEFFECT_COPY);
    EXPECT_NE(effect, DROPEFFECT(0xFF)) << "the drag ended";

    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(list.m_dropEffect, DROPEFFECT_COPY);
    EXPECT_EQ(list.m_dropped, bytes);
    // Hit-testing the recorded point leads back to the row whose rectangle gave the drag's end,
    // which ties the drop to row 3.
    LVHITTESTINFO hit{};
    hit.pt = POINT{list.m_dropPoint.x, list.m_dropPoint.y};
    EXPECT_EQ(list.SubItemHitTest(&hit), 3) << "the point is the list's own, where row 3 is";
    // The source is reference counted, so the test gives up its reference rather than deleting it,
    // and only after the drag is over.
    source->InternalRelease();
    list.DestroyWindow();
}

}  // namespace
