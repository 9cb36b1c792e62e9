// The list's extended styles on a real list (run under xvfb-run; skipped
// without a display). LVS_EX_CHECKBOXES: the list's own check boxes are
// the rows' state images 1 and 2 as the owner answers them, drawn (a
// screenshot) and hit as LVHT_ONITEMSTATEICON by a click through the X
// server; taking the style away takes its images away, and leaves a state
// list of the caller's alone. LVS_EX_HEADERDRAGDROP: a header dragged
// through the X server moves its column, which keeps its index for the
// owner's texts, its picture, its width and the click on its header;
// without the style a drag moves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uilistctrl.h"

namespace {

bool g_listReady = false;
constexpr UINT kListId = 0x4A1;

// Rows "r<row>c<column>", even rows ticked; notes clicks and column clicks.
class ClTickList : public CListCtrl {
public:
    void OnGetDispInfo(NMHDR* header, LRESULT* result)
    {
        LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
        if (item.mask & LVIF_TEXT) {
            const std::string text = "r" + std::to_string(item.iItem) + "c" + std::to_string(item.iSubItem);
            UiCopyText(item.pszText, item.cchTextMax, text.c_str());
        }
        if (item.mask & LVIF_STATE)
            item.state = INDEXTOSTATEIMAGEMASK(item.iItem % 2 == 0 ? 2 : 1);
        *result = 0;
    }
    void OnClick(NMHDR* header, LRESULT* result)
    {
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
        SubItemHitTest(&hit);
        m_clicks.push_back(hit);
        *result = 0;
    }
    void OnColumnClick(NMHDR* header, LRESULT* result)
    {
        m_columnClicks.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        *result = 0;
    }
    std::vector<LVHITTESTINFO> m_clicks;
    std::vector<int> m_columnClicks;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTickList, CListCtrl)
ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

class UiListCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_listReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_listReady)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Список", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 460, 300,
                                     nullptr, 0));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 440, 260}, &m_frame, kListId));
        m_list.SetCallbackMask(LVIS_STATEIMAGEMASK);
        for (const char* title : {"Один", "Два", "Три"})
            m_list.InsertColumn(m_list.GetListWindow()->GetColumnCount(), title, LVCFMT_LEFT, 120);
        m_list.SetItemCount(8);
        ASSERT_TRUE(UiTestRunUntil([this] { return m_list.GetAskedRows() > 0; }, 5000));
        UiTestRunFor(200);
    }
    void TearDown() override
    {
        if (m_list.GetSafeHwnd())
            m_list.DestroyWindow();
    }
    // A point of a row's picture, on the screen.
    wxPoint RowPicture(int row, int dx) const
    {
        wxListCtrl* window = m_list.GetListWindow();
        wxRect rect;
        window->GetItemRect(row, rect, wxLIST_RECT_ICON);
        return window->ClientToScreen(rect.GetPosition() + wxPoint(dx, rect.height / 2));
    }
    // The header window (the list's child above the rows) and a point of
    // the header shown at place, on the screen.
    wxPoint HeaderPoint(int place, int dx = 60) const
    {
        wxListCtrl* window = m_list.GetListWindow();
        wxWindow* header = nullptr;
        for (wxWindow* child : window->GetChildren())
            if (header == nullptr || child->GetPosition().y < header->GetPosition().y)
                header = child;
        int left = 0;
        for (int i = 0; i < place; ++i)
            left += window->GetColumnWidth(i);
        return header->ClientToScreen(wxPoint(left + dx, header->GetClientSize().y / 2));
    }
    void Drag(wxPoint from, wxPoint to)
    {
        wxUIActionSimulator input;
        input.MouseMove(from);
        UiTestRunFor(100);
        input.MouseDown();
        UiTestRunFor(100);
        for (int step = 1; step <= 10; ++step) {
            input.MouseMove(from + (to - from) * step / 10);
            UiTestRunFor(30);
        }
        input.MouseUp();
        UiTestRunFor(300);
    }
    std::vector<std::string> Headers() const
    {
        std::vector<std::string> titles;
        wxListCtrl* window = m_list.GetListWindow();
        for (int place = 0; place < window->GetColumnCount(); ++place) {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            window->GetColumn(place, header);
            titles.push_back(UiAnsiText(header.GetText()));
        }
        return titles;
    }

    CWnd m_frame;
    ClTickList m_list;
};

// Dark pixels inside a check box's square (its border left out).
int DarkInside(const wxImage& shot, wxPoint centre)
{
    int dark = 0;
    for (int y = centre.y - 3; y <= centre.y + 3; ++y)
        for (int x = centre.x - 3; x <= centre.x + 3; ++x)
            if (x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight() &&
                shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 300)
                ++dark;
    return dark;
}

}  // namespace

TEST_F(UiListCtrlTest, CheckBoxesAreTheRowsStateImagesAndAreHitAsSuch)
{
    ASSERT_EQ(m_list.GetImageList(LVSIL_STATE), nullptr);
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    HIMAGELIST boxes = m_list.GetImageList(LVSIL_STATE);
    ASSERT_NE(boxes, nullptr);
    ASSERT_NE(UiImageListOf(boxes), nullptr);
    EXPECT_EQ(UiImageListOf(boxes)->GetImageCount(), 2) << "clear and ticked";
    UiTestRunFor(300);

    const wxImage shot = UiTestShot("list_checkboxes.png");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_GT(DarkInside(shot, RowPicture(0, 8)), DarkInside(shot, RowPicture(1, 8)) + 3)
        << "row 0 is ticked, row 1 clear";

    // A click on row 1's box: the owner's hit test finds the state image.
    wxUIActionSimulator input;
    input.MouseMove(RowPicture(1, 8));
    UiTestRunFor(100);
    input.MouseClick();
    ASSERT_TRUE(UiTestRunUntil([this] { return !m_list.m_clicks.empty(); }, 3000));
    LVHITTESTINFO hit{};
    const wxPoint rows = UiTestListRows(&m_list)->ScreenToClient(RowPicture(1, 8));
    hit.pt = POINT{rows.x, rows.y};
    EXPECT_EQ(m_list.SubItemHitTest(&hit), 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    hit.pt.x += 60;
    m_list.SubItemHitTest(&hit);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL) << "the text is no box";

    m_list.SetExtendedStyle(0);
    EXPECT_EQ(m_list.GetImageList(LVSIL_STATE), nullptr) << "the style's images go with it";

    // A state list of the caller's stays when the style is taken away.
    HIMAGELIST own = UiImageListCheckBoxes();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    m_list.SetImageList(own, LVSIL_STATE);
    m_list.SetExtendedStyle(0);
    EXPECT_EQ(m_list.GetImageList(LVSIL_STATE), own);
    m_list.SetImageList(nullptr, LVSIL_STATE);
    UiImageListDestroy(own);
}

TEST_F(UiListCtrlTest, ADraggedHeaderMovesItsColumnWhichKeepsItsIndex)
{
    // Without the style a drag moves nothing.
    Drag(HeaderPoint(0), HeaderPoint(2));
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Один", "Два", "Три"}));

    m_list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_CHECKBOXES);
    m_list.m_columnClicks.clear();
    Drag(HeaderPoint(0), HeaderPoint(2));
    ASSERT_EQ(Headers(), (std::vector<std::string>{"Два", "Три", "Один"}));
    EXPECT_TRUE(m_list.m_columnClicks.empty()) << "a drag is no click";
    EXPECT_EQ(m_list.GetColumnIndex(2), 0);
    wxListCtrl* window = m_list.GetListWindow();
    EXPECT_EQ(UiAnsiText(window->GetItemText(3, 0)), "r3c1");
    EXPECT_EQ(UiAnsiText(window->GetItemText(3, 2)), "r3c0") << "the first column's texts went with it";
    EXPECT_EQ(m_list.GetColumnWidth(0), 120);
    UiTestShot("list_header_drag.png");

    // A click on a header tells the column's index, not its place.
    wxUIActionSimulator input;
    input.MouseMove(HeaderPoint(0));
    UiTestRunFor(100);
    input.MouseClick();
    ASSERT_TRUE(UiTestRunUntil([this] { return !m_list.m_columnClicks.empty(); }, 3000));
    EXPECT_EQ(m_list.m_columnClicks, std::vector<int>{1});

    // A hit on a row under the moved column names the column by index.
    LVHITTESTINFO hit{};
    const wxPoint rows = UiTestListRows(&m_list)->ScreenToClient(RowPicture(2, 0));
    hit.pt = POINT{rows.x + 250, rows.y};
    EXPECT_EQ(m_list.SubItemHitTest(&hit), 2);
    EXPECT_EQ(hit.iSubItem, 0);

    // The check box moved with column 0: a hit on it is the state image.
    wxRect cell;
    window->GetItemRect(2, cell, wxLIST_RECT_ICON);
    hit.pt = POINT{cell.x + 240 + 8, rows.y};
    EXPECT_EQ(m_list.SubItemHitTest(&hit), 2);
    EXPECT_EQ(hit.iSubItem, 0);
    EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
    hit.pt.x = cell.x + 8;
    m_list.SubItemHitTest(&hit);
    EXPECT_EQ(hit.iSubItem, 1);
    EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL) << "where column 0 was shown is column 1's text";

    // A column inserted later at index 1 is shown at place 1.
    m_list.InsertColumn(1, "Новая", LVCFMT_LEFT, 80);
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Два", "Новая", "Три", "Один"}));
    EXPECT_EQ(UiAnsiText(window->GetItemText(0, 0)), "r0c2") << "the old column 1 is column 2 now";
}
