// The attribute value list on a display (run under xvfb-run; skipped
// without one), a child of a plain window in a frame: four values, two
// ticked, one selected, shown with the empty and ticked boxes of bitmap
// 1003 (screenshot orvattriblist.png); the list's own hit test finds the
// box and the text; a click on an unselected value's box ticks it alone
// and a double click on a text toggles it, through the toolkit's mouse
// events; F2 opens an edit of the focused value, and blanks typed there
// are refused with the message while the old text stays.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvattriblist.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimetrics.h"

namespace {

constexpr UINT kListId = 1001;

class AttribListWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Значения", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 360, 260}));
        ASSERT_TRUE(m_host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, m_frame, 1));
        ASSERT_TRUE(m_list.Create(WS_VISIBLE | LVS_EDITLABELS | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                                  RECT{10, 10, 290, 190}, &m_host, kListId));
        ClArrPtrAttribListDataItems values;
        const char* texts[] = {"Москва", "Санкт-Петербург", "Казань", "Новосибирск"};
        for (DWORD i = 0; i < 4; ++i) {
            ClOrvAttribListDataItem value;
            value.m_dwId = i + 1;
            value.m_strText = texts[i];
            value.m_dwChecked = i == 1 || i == 3;
            values.AddItem(&value);
        }
        ASSERT_EQ(m_list.InitialUpdate(reinterpret_cast<BYTE*>(&values), ClOrvAttribListCore::kCheckBoxes), 0);
        ASSERT_TRUE(UiTestRunUntil([this] { return m_list.GetAskedRows() >= 4; }, 5000));
    }
    void TearDown() override
    {
        if (m_list.GetSafeHwnd())
            m_list.DestroyWindow();
        if (m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }
    wxListCtrl* Window() { return m_list.GetListWindow(); }
    wxWindow* Rows() { return UiTestListRows(&m_list); }
    // A point of row in the rows' coordinates: on its box, or on its text.
    wxPoint At(int row, bool box)
    {
        wxRect icon;
        wxRect label;
        EXPECT_TRUE(Window()->GetItemRect(row, icon, wxLIST_RECT_ICON));
        EXPECT_TRUE(Window()->GetItemRect(row, label, wxLIST_RECT_LABEL));
        const wxRect& rect = box ? icon : label;
        return rect.GetPosition() - Rows()->GetPosition() + wxPoint(box ? 6 : 20, rect.height / 2);
    }
    UINT HitFlags(wxPoint at)
    {
        LVHITTESTINFO hit{};
        hit.pt = POINT{at.x, at.y};
        m_list.SubItemHitTest(&hit);
        return hit.flags;
    }

    static bool s_ready;
    CFrameWnd* m_frame = nullptr;
    CWnd m_host;
    ClOrvAttribList m_list;
};

bool AttribListWindowTest::s_ready = false;

TEST_F(AttribListWindowTest, ValuesWithTheirBoxesAndTheSelection)
{
    ASSERT_NE(m_list.GetCheckImages(), nullptr) << "bitmap 1003 of the library's resources";
    EXPECT_EQ(SrvImageList_GetImageCount(m_list.GetCheckImages()), 2);
    EXPECT_EQ(m_list.GetImageList(LVSIL_STATE), m_list.GetCheckImages());
    EXPECT_TRUE(m_list.IsCheckBoxStyle());
    EXPECT_EQ(m_list.GetCallbackMask(), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(Window()->GetColumnCount(), 1);
    EXPECT_EQ(m_list.GetToolTip().GetMaxTipWidth(), GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    EXPECT_EQ(Window()->GetItemText(1, 0), UiText("Санкт-Петербург"));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(m_list.GetItemState(row, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(row % 2 ? 2 : 1)) << row;
    EXPECT_NE(m_list.RowImage(0), m_list.RowImage(1)) << "an empty and a ticked box";
    EXPECT_EQ(m_list.RowImage(1), m_list.RowImage(3));

    m_list.UnSelectItem(0);
    m_list.SelectItem(2);
    UiTestRunFor(100);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_FALSE(m_list.bIsChanged());
    UiTestScreenshot("orvattriblist.png");

    EXPECT_EQ(HitFlags(At(0, true)), LVHT_ONITEMSTATEICON);
    EXPECT_EQ(HitFlags(At(0, false)), LVHT_ONITEMLABEL);
}

TEST_F(AttribListWindowTest, ClicksOnABoxAndDoubleClicksOnATextTick)
{
    UiTestMouse(Rows(), wxEVT_LEFT_DOWN, At(2, true));
    UiTestMouse(Rows(), wxEVT_LEFT_UP, At(2, true));
    UiTestRunFor(50);
    EXPECT_EQ(m_list.GetChecked(2), 1u) << "an unselected value alone";
    EXPECT_EQ(m_list.GetChecked(0), 0u) << "the selected value stays";
    EXPECT_TRUE(m_list.bIsChanged());
    EXPECT_EQ(m_list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));

    // A double click: down, up, the double click, up.
    UiTestMouse(Rows(), wxEVT_LEFT_DOWN, At(1, false));
    UiTestMouse(Rows(), wxEVT_LEFT_UP, At(1, false));
    UiTestRunFor(50);
    EXPECT_EQ(m_list.GetChecked(1), 1u) << "a click on a text ticks nothing";
    UiTestMouse(Rows(), wxEVT_LEFT_DCLICK, At(1, false));
    UiTestMouse(Rows(), wxEVT_LEFT_UP, At(1, false));
    UiTestRunFor(50);
    EXPECT_EQ(m_list.GetChecked(1), 0u) << "toggled once";

    // A double click on a box: the first click toggles, the double click
    // on the box and its release do nothing more.
    UiTestMouse(Rows(), wxEVT_LEFT_DOWN, At(3, true));
    UiTestMouse(Rows(), wxEVT_LEFT_UP, At(3, true));
    UiTestMouse(Rows(), wxEVT_LEFT_DCLICK, At(3, true));
    UiTestMouse(Rows(), wxEVT_LEFT_UP, At(3, true));
    UiTestRunFor(50);
    EXPECT_EQ(m_list.GetChecked(3), 0u);
}

TEST_F(AttribListWindowTest, SpaceTicksTheSelection)
{
    m_list.SelectItem(2);  // 0 and 2 selected, 2 focused
    UiTestKey(Rows(), WXK_SPACE, 0);
    UiTestKey(Rows(), WXK_SPACE, 0, false);
    UiTestRunFor(50);
    EXPECT_EQ(m_list.GetChecked(0), 1u);
    EXPECT_EQ(m_list.GetChecked(2), 1u);
    EXPECT_EQ(m_list.GetChecked(1), 1u) << "unselected: as it was";
    EXPECT_EQ(m_list.GetSelectedCount(), 2) << "the selection stays";
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 2);
}

TEST_F(AttribListWindowTest, BlanksTypedInTheEditAreRefused)
{
    ClScriptedBoxes boxes;
    const BOOL wasSilent = SfcSetSilentMode(FALSE);
    UiTestKey(Rows(), WXK_F2, 0);
    UiTestRunFor(50);
    auto* edit = dynamic_cast<wxTextCtrl*>(Window()->GetEditControl());
    ASSERT_NE(edit, nullptr) << "F2 edits the focused value";
    EXPECT_TRUE(m_list.IsEditing());
    edit->SetValue("   ");
    m_list.EndEditLabelNow(FALSE);
    UiTestRunFor(50);
    SfcSetSilentMode(wasSilent);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка: Пустое начение атрибута.");
    EXPECT_STREQ(m_list.GetItem(0)->m_strText, "Москва");
    EXPECT_EQ(Window()->GetItemText(0, 0), UiText("Москва"));
    EXPECT_FALSE(m_list.IsEditing());
    EXPECT_FALSE(m_list.bIsChanged());

    // EditItem answers the edit it opened.
    CWnd* opened = m_list.EditItem(1);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetWxWindow(), Window()->GetEditControl());
    dynamic_cast<wxTextCtrl*>(Window()->GetEditControl())->SetValue(UiText("  Самара "));
    m_list.EndEditLabelNow(FALSE);
    UiTestRunFor(50);
    EXPECT_STREQ(m_list.GetItem(1)->m_strText, "Самара");
    EXPECT_EQ(Window()->GetItemText(1, 0), UiText("Самара"));
    EXPECT_TRUE(m_list.bIsChanged());
}

}  // namespace
