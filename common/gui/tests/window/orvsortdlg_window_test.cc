// The sort dialog on a display (run under xvfb-run; skipped without one),
// run modally through the modal-run seam over a fake list of sorts: one
// row per sort with its name, the current sort selected with its state
// image, the drawn direction combo box set from the chosen row and
// disabled for a sort without a direction; OK without a row keeps the
// dialog open; OK answers the row's sort and its direction; a list
// without sorts gives 0. A screenshot goes to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvsortcombo.h"
#include "common/gui/orvsortdlg.h"
#include "common/gui/tests/helpers/fakesorts.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"

namespace {

class SortDlgWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
    }
    void TearDown() override
    {
        UiSetModalRunner(nullptr);
        UiTestRunFor(20);
    }
    static void Choose(ClOrvSortDlg& dialog, int row)
    {
        dialog.GetList().SetItemState(-1, 0, LVIS_SELECTED);
        dialog.GetList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMLISTVIEW change{};
        change.hdr.idFrom = ClOrvSortDlg::IDC_LIST;
        change.hdr.code = LVN_ITEMCHANGED;
        change.iItem = row;
        change.uNewState = LVIS_SELECTED;
        change.uChanged = LVIF_STATE;
        dialog.SendMessage(WM_NOTIFY, ClOrvSortDlg::IDC_LIST, reinterpret_cast<LPARAM>(&change));
    }
    static bool s_ready;
};

bool SortDlgWindowTest::s_ready = false;

TEST_F(SortDlgWindowTest, ChoosesASortAndItsDirection)
{
    ClFakeSorts sorts;
    sorts.m_nCurrent = 1;
    sorts.m_bCurrentAscending = FALSE;
    LONG_PTR sort = 0;
    int direction = -1;
    bool ran = false;
    UiSetModalRunner([&](CDialog& running) {
        auto& dialog = static_cast<ClOrvSortDlg&>(running);
        ran = true;
        EXPECT_EQ(UiAnsiText(running.GetWxWindow()->GetLabel()), "Сортировать по...");
        wxListCtrl* list = dialog.GetList().GetListWindow();
        ClOrvSortCombo* combo = dialog.GetCombo();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(UiAnsiText(list->GetItemText(0)), "Название");
        EXPECT_EQ(UiAnsiText(list->GetItemText(2)), "Порядок");
        EXPECT_EQ(dialog.GetList().GetNextItem(-1, LVNI_SELECTED), 1) << "the current sort";
        EXPECT_EQ(dialog.GetList().GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2))
            << "the current sort's direction is 0";
        EXPECT_EQ(dialog.GetList().GetItemState(0, LVIS_STATEIMAGEMASK), 0u);
        ASSERT_EQ(combo->GetCount(), 2u);
        EXPECT_EQ(UiAnsiText(combo->GetString(0)), "по возрастанию");
        EXPECT_EQ(UiAnsiText(combo->GetString(1)), "по убыванию");
        EXPECT_EQ(combo->GetSelection(), 1) << "the current sort descends";
        EXPECT_TRUE(combo->IsEnabled());
        EXPECT_EQ(combo->OnMeasureItem(0), combo->GetTextExtent("X").y);
        UiTestRunFor(200);
        UiTestScreenshot("sortdlg.png");
        combo->Popup();
        UiTestRunFor(300);
        UiTestScreenshot("sortdlg_combo.png");
        combo->Dismiss();

        // A sort without a direction disables the combo box.
        Choose(dialog, 2);
        EXPECT_FALSE(combo->IsEnabled());
        EXPECT_EQ(combo->GetSelection(), 0);

        // OK without a chosen row keeps the dialog open.
        dialog.GetList().SetItemState(-1, 0, LVIS_SELECTED);
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_FALSE(running.IsEnded());

        // An ascending row: index 0, answered as direction 1.
        Choose(dialog, 0);
        EXPECT_TRUE(combo->IsEnabled());
        EXPECT_EQ(combo->GetSelection(), 0);
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(running.IsEnded());
    });
    EXPECT_EQ(ClOrvSortDlg::Start(&sorts, &sort, &direction), IDOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(sort, 0x101);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(sorts.m_nRefs, 1u) << "the dialog let its reference go";
}

TEST_F(SortDlgWindowTest, DoubleClickIsOkAndAListWithoutSortsGivesNothing)
{
    ClFakeSorts sorts;
    LONG_PTR sort = 0;
    int direction = -1;
    UiSetModalRunner([&](CDialog& running) {
        auto& dialog = static_cast<ClOrvSortDlg&>(running);
        Choose(dialog, 1);
        dialog.GetCombo()->SetSelection(0);  // the user turns it round
        NMHDR click{running.m_hWnd, ClOrvSortDlg::IDC_LIST, NM_DBLCLK};
        running.SendMessage(WM_NOTIFY, ClOrvSortDlg::IDC_LIST, reinterpret_cast<LPARAM>(&click));
        EXPECT_TRUE(running.IsEnded());
    });
    EXPECT_EQ(ClOrvSortDlg::Start(&sorts, &sort, &direction), IDOK);
    EXPECT_EQ(sort, 0x102);
    EXPECT_EQ(direction, 1);

    struct ClNoSorts : public IUnknown {
        STDMETHOD(QueryInterface)(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
        STDMETHOD_(ULONG, AddRef)() override { return 1; }
        STDMETHOD_(ULONG, Release)() override { return 1; }
    } none;
    EXPECT_EQ(ClOrvSortDlg::Start(&none, &sort, &direction), 0);
    EXPECT_EQ(ClOrvSortDlg::Start(nullptr, &sort, &direction), 0);
}

}  // namespace
