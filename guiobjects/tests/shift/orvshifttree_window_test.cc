// The folder shift tree on a display (run under xvfb-run; skipped without
// one), made by run-time class and driven through its GUI object
// interface, over the real folder list data provider bound to the GUI
// kit's document list: folders "Папка Б" and "Папка А", documents "Вега",
// "Альфа" and "Бета" with dates. Its parent records the notifications;
// message boxes go to a hook that records them; timers and the drag
// rules run on a clock the test advances.
// - Rows: folders show their name; documents sorted by date show the date
//   on a first line; the list state given and applied.
// - Opening by double click tells the parent code 2; a second click on
//   the current row's text opens the in-place editor a second later, and
//   Enter with a new text renames (code 3); a rename whose row went with
//   a reload renames nothing.
// - Delete asks "Удалить выделенные элементы?"; cut marks stay until the
//   document list reports the paste (event 4).
// - A drop goes to its row through the list's copy-paste interface and
//   the next range selection starts at the current row.
// - A drag held over a folder row for 2 seconds opens it; over a
//   document nothing happens; the row under a drag is outlined; held
//   near an edge of a long list, the drag scrolls a line each time more
//   than a second passed.
// - The clipboard keys copy, cut and paste through the list's copy-paste
//   interface; a row dragged out onto a folder row is pasted there.
// - The context menus "OrvShTree" and "OrvShTreeEd" (screenshots), as the
//   mode of the base of the storage's id says.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "common/gui/tests/orvcomlisttestutil.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvlistparam.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvlisteditorwnd.h"
#include "guiobjects/orvshifttree.h"
#include "guiobjects/tests/gcom/pilotkit.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidropbridge.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uipopup.h"
#include "platform/ui/uitimers.h"
#include "platform/ui/uiwindows.h"

namespace {

bool g_shiftTreeReady = false;
constexpr UINT kTreeId = 0xE901;

class ClTestClock : public IUiClock {
public:
    uint64_t NowMs() override { return m_now; }
    uint64_t m_now = 1000000;
};

// The tree's parent: records the list notifications.
class ClShiftParent : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == ORV_LN_OPEN || header->code == ORV_LN_CHANGED) {
            m_heard.push_back({header->code, reinterpret_cast<const ORV_NMCOMLIST*>(header)->iItem});
            *result = 1;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, result);
    }
    struct Heard {
        UINT m_code;
        int m_item;
        bool operator==(const Heard& other) const = default;
    };
    std::vector<Heard> m_heard;
};

std::vector<std::string> g_boxes;
int g_answer = IDNO;

// The tree whose drag out is delivered as a drop at a point of its own
// window, as the toolkit would deliver it.
class ClDraggedShiftTree : public ClOrvShiftTree {
    DECLARE_DYNCREATE(ClDraggedShiftTree)

public:
    DROPEFFECT RunDrag(COleDataSource* source, DROPEFFECT allowed) override
    {
        m_allowed.push_back(allowed);
        return UiDeliverDrop(m_hWnd, source, 0, m_dropAt, allowed);
    }
    CPoint m_dropAt;
    std::vector<DROPEFFECT> m_allowed;
};

IMPLEMENT_DYNCREATE(ClDraggedShiftTree, ClOrvShiftTree)

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_boxes.emplace_back(text ? text : "");
    return g_answer;
}

class ShiftTreeTest : public comlisttest::ComListTest {
protected:
    static void SetUpTestSuite() { g_shiftTreeReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_shiftTreeReady)
            GTEST_SKIP() << "no display";
        ASSERT_EQ(MakeBound(Items(), nullptr, comlisttest::ListText()), S_OK);
        UiSetClock(&m_clock);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Папка", WS_OVERLAPPEDWINDOW, RECT{20, 20, 520, 460}));
        m_frameWindow = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(500, 440), 5000));
        ASSERT_TRUE(m_parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 480, 420}, m_frame, 1));

        m_tree = static_cast<ClOrvShiftTree*>(RUNTIME_CLASS(ClDraggedShiftTree)->CreateObject());
        ASSERT_NE(m_tree, nullptr);
        ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&m_gui)), S_OK);
        ISrvInitInstance* init = nullptr;
        ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(m_ini->Get()), 0), 0);
        init->Release();
        CREATESTRUCT cs{};
        cs.hwndParent = m_parent.GetSafeHwnd();
        cs.hMenu = kTreeId;
        cs.cx = 460;
        cs.cy = 400;
        cs.style = WS_CHILD;
        ASSERT_NE(m_gui->CreateGui(&cs), nullptr);
        ASSERT_EQ(m_gui->InitialUpdate(m_host.Data(), 0), 0);
        ASSERT_EQ(m_gui->OnUpdate(nullptr, 0), 0);
        ASSERT_TRUE(UiTestWaitForSize(Window(), wxSize(300, 300), 5000));
        m_tree->UpdateScrollBars(true);
        UiTestRunFor(50);
        // The configuration keeps boxes and menus silent while it lives:
        // here they are what is tested.
        m_wasSilent = SfcSetSilentMode(FALSE);
        m_previousBox = SfcSetMessageBoxHook(&RecordBox);
        m_boxHooked = true;
        g_boxes.clear();
        g_answer = IDNO;
    }
    void TearDown() override
    {
        if (m_gui) {
            m_gui->DestroyGui(nullptr);
            m_gui->Release();
        }
        if (m_tree)
            m_tree->InternalRelease();
        UiSetClock(nullptr);
        if (m_boxHooked) {
            SfcSetMessageBoxHook(m_previousBox);
            SfcSetSilentMode(m_wasSilent);
        }
        if (m_parent.m_hWnd)
            m_parent.DestroyWindow();
        if (m_frame && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }

    wxWindow* Window() { return m_tree->GetWxWindow(); }
    RECT RowRect(int index)
    {
        RECT rc{};
        EXPECT_TRUE(m_tree->GetRowRect(index, &rc));
        return rc;
    }
    POINT OnText(int index)
    {
        const RECT rc = RowRect(index);
        return POINT{rc.left + 70, rc.top + 8};
    }
    void Mouse(wxEventType type, POINT at) { UiTestMouse(Window(), type, wxPoint(at.x, at.y)); }
    void DoubleClick(POINT at)
    {
        Mouse(wxEVT_LEFT_DOWN, at);
        Mouse(wxEVT_LEFT_UP, at);
        Mouse(wxEVT_LEFT_DCLICK, at);
    }
    void Select(int index) { m_tree->SelectRow(m_tree->GetRow(index, true)); }
    std::string RowText(int index) { return m_tree->GetRow(index, true)->m_text; }
    int FirstFolder() { return Data()->ItemIsFolder(0) ? 0 : 1; }
    int FirstDocument()
    {
        for (int i = 0; i < Data()->GetItemCount(); ++i)
            if (!Data()->ItemIsFolder(i))
                return i;
        return -1;
    }
    TavListEvents* Events()
    {
        TavListEvents* events = nullptr;
        m_tree->ExternalQueryInterface(&IID_TavListEvents, reinterpret_cast<void**>(&events));
        if (events)
            events->Release();  // the tree keeps itself alive
        return events;
    }

    ClTestClock m_clock;
    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    ClShiftParent m_parent;
    ClOrvShiftTree* m_tree = nullptr;
    ISrvGuiObj* m_gui = nullptr;
    SFC_MESSAGEBOX_HOOK m_previousBox = nullptr;
    bool m_boxHooked = false;
    BOOL m_wasSilent = TRUE;
};

TEST_F(ShiftTreeTest, FoldersShowTheirNameAndDocumentsTheSortValueFirst)
{
    ASSERT_EQ(m_tree->GetRowCount(), 5);
    // Sorted by name (column 0): names only.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RowText(i), Data()->GetFullItemText(i, 0, 0)) << i;

    // Sorted by date, shown in column 1: documents put the date first.
    ClOrvListParam param;
    param.m_dwFlags = ClOrvListParam::kIndexBound;
    param.m_dwIndex = 1;
    ASSERT_EQ(m_tree->Navigate(&param), S_OK);
    EXPECT_EQ(m_tree->GetSortIndex(), 1);
    for (int i = 0; i < 5; ++i) {
        const std::string name = Data()->GetFullItemText(i, 0, 0);
        if (Data()->ItemIsFolder(i)) {
            EXPECT_EQ(RowText(i), name) << i;
        } else {
            EXPECT_EQ(RowText(i), std::string(Data()->GetFullItemText(i, 1, 0)) + "\n" + name) << i;
        }
    }
}

TEST_F(ShiftTreeTest, TheListStateIsGivenAndApplied)
{
    Select(3);
    ClOrvListParam param;
    ASSERT_EQ(m_tree->GetCurParam(&param), S_OK);
    EXPECT_EQ(param.m_dwFlags, 0x7u);
    EXPECT_EQ(param.m_dwItem, 3u);
    EXPECT_EQ(param.m_dwCount, 5u);
    EXPECT_EQ(param.m_dwIndex, static_cast<DWORD>(Sorts()->GetCurrentIndex()));
    EXPECT_EQ(param.m_dwSortDir, 1u);
    EXPECT_EQ(m_tree->GetCurParam(nullptr), E_FAIL);

    // Flag 1 only selects.
    const int sorts = m_pDataList->m_nSorts;
    ClOrvListParam select;
    select.m_dwFlags = ClOrvListParam::kItemBound;
    select.m_dwItem = 1;
    ASSERT_EQ(m_tree->Navigate(&select), S_OK);
    EXPECT_EQ(m_tree->GetCurrentIndex(), 1);
    EXPECT_EQ(m_pDataList->m_nSorts, sorts);
    // Flags 2 and 4 sort, then flag 1 selects.
    ClOrvListParam sort;
    sort.m_dwFlags = ClOrvListParam::kIndexBound | ClOrvListParam::kSortDirBound | ClOrvListParam::kItemBound;
    sort.m_dwIndex = 0;
    sort.m_dwSortDir = 0;
    sort.m_dwItem = 4;
    ASSERT_EQ(m_tree->Navigate(&sort), S_OK);
    EXPECT_GT(m_pDataList->m_nSorts, sorts);
    EXPECT_FALSE(Sorts()->IsCurrentAscending());
    EXPECT_EQ(m_tree->GetCurrentIndex(), 4);
    EXPECT_EQ(m_tree->Navigate(nullptr), E_FAIL);
}

TEST_F(ShiftTreeTest, ADoubleClickOpensTheRowWithCode2)
{
    const int folder = FirstFolder();
    DoubleClick(OnText(folder));
    const int document = FirstDocument();
    DoubleClick(OnText(document));
    EXPECT_EQ(m_parent.m_heard, (std::vector<ClShiftParent::Heard>{{ORV_LN_OPEN, folder}, {ORV_LN_OPEN, document}}));
    // Notifications off: the parent hears nothing.
    m_parent.m_heard.clear();
    m_tree->SetNotify(FALSE);
    DoubleClick(OnText(folder));
    EXPECT_TRUE(m_parent.m_heard.empty());
}

TEST_F(ShiftTreeTest, ASecondClickOnTheCurrentRowRenamesWithTheEditor)
{
    const int row = 3;
    Mouse(wxEVT_LEFT_DOWN, OnText(row));
    Mouse(wxEVT_LEFT_UP, OnText(row));
    Mouse(wxEVT_LEFT_DOWN, OnText(row));
    Mouse(wxEVT_LEFT_UP, OnText(row));
    EXPECT_EQ(m_tree->GetPendingRename(), row);
    m_clock.m_now += 1000;
    UiRunDueTimers();
    EXPECT_EQ(m_tree->GetRenameRow(), row);
    // The editor has the focus with the row's text.
    auto* edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
            return edit != nullptr;
        },
        3000));
    EXPECT_EQ(UiAnsiText(edit->GetValue()), RowText(row));
    edit->SetValue(UiText("  Гамма  "));
    UiTestKey(edit, WXK_RETURN, 0);
    UiTestRunFor(50);
    EXPECT_EQ(std::string(Data()->GetFullItemText(row, 0, 0)), "Гамма");
    // The tree tells of the rename, and the list's own event does too.
    EXPECT_EQ(m_parent.m_heard,
              (std::vector<ClShiftParent::Heard>{{ORV_LN_CHANGED, row}, {ORV_LN_CHANGED, row}}));
}

TEST_F(ShiftTreeTest, ARenameWhoseRowWentWithAReloadRenamesNothing)
{
    const int row = 2;
    const std::string before = Data()->GetFullItemText(row, 0, 0);
    ASSERT_EQ(m_tree->BeginRename(m_tree->GetRow(row, true)), 0);
    EXPECT_EQ(m_tree->GetRenameRow(), row);
    ASSERT_EQ(m_gui->OnUpdate(nullptr, 0), 0);
    // The editor's end arrives after the reload.
    std::string text = "Новое имя";
    EXPECT_EQ(m_tree->SendMessage(ClOrvShiftTree::kRenameEnded, reinterpret_cast<WPARAM>(text.c_str()), 0), 1);
    EXPECT_EQ(std::string(Data()->GetFullItemText(row, 0, 0)), before);
    EXPECT_TRUE(m_parent.m_heard.empty());
    // Nor does an empty text, with the row standing.
    ASSERT_EQ(m_tree->BeginRename(m_tree->GetRow(row, true)), 0);
    EXPECT_EQ(m_tree->SendMessage(ClOrvShiftTree::kRenameEnded, reinterpret_cast<WPARAM>(""), 0), 1);
    EXPECT_EQ(std::string(Data()->GetFullItemText(row, 0, 0)), before);
    EXPECT_EQ(m_tree->GetRenameRow(), -1);
}

TEST_F(ShiftTreeTest, DeleteAsksFirst)
{
    Select(3);
    UiTestKey(Window(), WXK_DELETE, 0);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"Удалить выделенные элементы?"});
    EXPECT_TRUE(m_pDataList->m_deleteFlags.empty());
    g_answer = IDYES;
    UiTestKey(Window(), WXK_DELETE, 0);
    EXPECT_EQ(m_pDataList->m_deleteFlags, std::vector<unsigned>{0});
    // A read-only list asks nothing.
    g_boxes.clear();
    m_pDataList->m_bWritable = false;
    UiTestKey(Window(), WXK_DELETE, 0);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ShiftTreeTest, CutMarksStayUntilThePasteIsReported)
{
    Select(3);
    m_tree->Cut();
    EXPECT_TRUE(m_tree->IsCutPending());
    EXPECT_EQ(Data()->GetItemState(3) & ORV_ITEM_CUT, ORV_ITEM_CUT);
    EXPECT_TRUE(m_tree->GetRow(3, false)->m_flags & kShiftRowCut);
    // The list changed (event 3): the parent hears code 3; the marks stay.
    ASSERT_NE(Events(), nullptr);
    Events()->ListChanged();
    EXPECT_EQ(m_parent.m_heard, (std::vector<ClShiftParent::Heard>{{ORV_LN_CHANGED, 3}}));
    EXPECT_TRUE(m_tree->GetRow(3, false)->m_flags & kShiftRowCut);
    // The paste is reported (event 4): the marks go.
    Events()->DataObjectReleased(nullptr);
    EXPECT_FALSE(m_tree->IsCutPending());
    EXPECT_EQ(Data()->GetItemState(3) & ORV_ITEM_CUT, 0u);
    EXPECT_FALSE(m_tree->GetRow(3, false)->m_flags & kShiftRowCut);
    // Without a cut pending event 4 changes nothing.
    Data()->SetItemState(2, ORV_ITEM_CUT, ORV_ITEM_CUT);
    Events()->DataObjectReleased(nullptr);
    EXPECT_EQ(Data()->GetItemState(2) & ORV_ITEM_CUT, ORV_ITEM_CUT);
}

TEST_F(ShiftTreeTest, ADropGoesToItsRowAndAnchorsTheSelectionAtTheCurrentRow)
{
    Select(3);
    m_tree->SendMessage(WM_KEYDOWN, VK_UP, 0);
    ASSERT_EQ(m_tree->GetCurrentIndex(), 2);
    ASSERT_NE(m_tree->GetAnchor(), 2);
    guitest::ClSourcedReader data;
    EXPECT_EQ(m_tree->DropData(&data, DROPEFFECT_MOVE, 1), S_OK);
    EXPECT_EQ(m_pDataList->m_pastes, (std::vector<std::vector<int>>{{0, DROPEFFECT_MOVE, 1}}));
    EXPECT_EQ(m_tree->GetAnchor(), 2);
}

TEST_F(ShiftTreeTest, ADragHeldOverAFolderForTwoSecondsOpensIt)
{
    guitest::ClSourcedReader data;
    const int document = FirstDocument();
    const POINT overDocument = OnText(document);
    m_clock.m_now = 5000000;
    const DROPEFFECT entered = m_tree->OnDragEnter(&data, 0, CPoint(overDocument.x, overDocument.y));
    EXPECT_EQ(entered, m_tree->GetDropEffect());
    EXPECT_EQ(entered, DROPEFFECT_COPY);  // the kit's data prefers a copy
    for (int second = 0; second <= 3; ++second) {
        m_tree->OnDragOver(&data, 0, CPoint(overDocument.x, overDocument.y));
        m_clock.m_now += 1000;
    }
    EXPECT_EQ(m_tree->GetDropHighlight(), document);
    EXPECT_TRUE(m_parent.m_heard.empty());

    const int folder = FirstFolder();
    const POINT overFolder = OnText(folder);
    m_tree->OnDragOver(&data, 0, CPoint(overFolder.x, overFolder.y));
    m_clock.m_now += 1000;
    m_tree->OnDragOver(&data, 0, CPoint(overFolder.x, overFolder.y));
    EXPECT_TRUE(m_parent.m_heard.empty());
    m_clock.m_now += 1000;
    m_tree->OnDragOver(&data, 0, CPoint(overFolder.x, overFolder.y));
    EXPECT_EQ(m_parent.m_heard, (std::vector<ClShiftParent::Heard>{{ORV_LN_OPEN, folder}}));
    EXPECT_EQ(m_tree->GetDropHighlight(), -1);
    m_tree->OnDragLeave();
    EXPECT_EQ(m_tree->GetDropEffect(), DROPEFFECT_NONE);
}

TEST_F(ShiftTreeTest, TheClipboardKeysCopyCutAndPasteThroughTheList)
{
    Select(3);
    struct Case {
        const char* what;
        int key;
        int modifiers;
        std::vector<std::pair<int, int>> sources;  // (cut, folders)
        std::vector<std::vector<int>> pastes;      // (folders, effect, target)
    };
    const Case cases[] = {
        {"Ctrl+C", 'C', wxMOD_CONTROL, {{0, 0}}, {}},
        {"Ctrl+Insert", WXK_INSERT, wxMOD_CONTROL, {{0, 0}}, {}},
        {"Ctrl+V", 'V', wxMOD_CONTROL, {}, {{0, DROPEFFECT_NONE, -1}}},
        {"Ctrl+X", 'X', wxMOD_CONTROL, {{1, 0}}, {}},
        {"Shift+Insert", WXK_INSERT, wxMOD_SHIFT, {}, {{0, DROPEFFECT_NONE, -1}}},
    };
    for (const Case& c : cases) {
        m_pDataList->m_sources.clear();
        m_pDataList->m_pastes.clear();
        UiTestKey(Window(), c.key, c.modifiers);
        UiSetModifiers(false, false, false);
        EXPECT_EQ(m_pDataList->m_sources, c.sources) << c.what;
        EXPECT_EQ(m_pDataList->m_pastes, c.pastes) << c.what;
    }
    EXPECT_TRUE(m_tree->IsCutPending());
}

TEST_F(ShiftTreeTest, ARowDraggedOntoAFolderIsPastedThere)
{
    auto* tree = static_cast<ClDraggedShiftTree*>(m_tree);
    const int folder = FirstFolder();
    Select(FirstDocument());
    tree->m_dropAt = CPoint(OnText(folder).x, OnText(folder).y);
    // A list that allows changes: the selection goes out cut, as a copy or
    // a move; the kit's data prefers a copy.
    m_tree->BeginDrag();
    EXPECT_EQ(tree->m_allowed, (std::vector<DROPEFFECT>{DROPEFFECT_COPY | DROPEFFECT_MOVE}));
    EXPECT_EQ(m_pDataList->m_sources, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(m_pDataList->m_pastes, (std::vector<std::vector<int>>{{0, DROPEFFECT_COPY, folder}}));
    EXPECT_EQ(m_tree->GetDropHighlight(), -1);

    // A read-only list: copied out only, and nothing can be dropped on it.
    m_pDataList->m_sources.clear();
    m_pDataList->m_pastes.clear();
    m_pDataList->m_bWritable = false;
    m_tree->BeginDrag();
    EXPECT_EQ(tree->m_allowed.back(), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(m_pDataList->m_sources, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(m_pDataList->m_pastes.empty());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ShiftTreeTest, TheRowUnderADragIsOutlinedUntilTheDragLeaves)
{
    Select(0);
    const int row = 3;
    const RECT rc = RowRect(row);
    // The row's right edge, where only the outline is drawn.
    const wxRect edge(Window()->ClientToScreen(wxPoint(rc.right - 1, rc.top + 1)), wxSize(1, rc.bottom - rc.top - 2));
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const auto outline = [&](int r, int g, int b) {
        return std::abs(r - text.Red()) < 48 && std::abs(g - text.Green()) < 48 && std::abs(b - text.Blue()) < 48;
    };
    guitest::ClSourcedReader data;
    const CPoint over(OnText(row).x, OnText(row).y);
    m_tree->OnDragEnter(&data, 0, over);
    m_tree->OnDragOver(&data, 0, over);
    EXPECT_EQ(m_tree->GetDropHighlight(), row);
    const wxImage during = UiTestShot("shifttree_drop.png");
    ASSERT_TRUE(during.IsOk());
    EXPECT_TRUE(UiTestAnyPixel(during, edge, outline));
    m_tree->OnDragLeave();
    EXPECT_EQ(m_tree->GetDropHighlight(), -1);
    const wxImage after = UiTestShot("shifttree_drop_left.png");
    ASSERT_TRUE(after.IsOk());
    EXPECT_FALSE(UiTestAnyPixel(after, edge, outline));
}

// A list longer than the window: forty documents.
class LongShiftTreeTest : public ShiftTreeTest {
protected:
    std::vector<GuiKitItem> Items() override
    {
        std::vector<GuiKitItem> items;
        for (ULONG i = 0; i < 40; ++i)
            items.push_back(GuiKitItem::Document(100 + i, "Документ " + std::to_string(i)));
        return items;
    }
};

TEST_F(LongShiftTreeTest, ADragHeldNearAnEdgeScrollsALineEachTimeMoreThanASecondPassed)
{
    const int height = Window()->GetClientSize().y;
    ASSERT_FALSE(m_tree->IsFullyVisible(39));
    const CPoint middle(100, height / 2);
    const CPoint bottom(100, height - 5);
    const CPoint top(100, 8);
    guitest::ClSourcedReader data;
    const uint64_t start = m_clock.m_now;
    m_tree->OnDragEnter(&data, 0, middle);
    struct Step {
        CPoint at;
        int second;
        int top;  // the top row afterwards
    };
    const Step steps[] = {
        {middle, 0, 0}, {bottom, 0, 0}, {bottom, 1, 0}, {bottom, 2, 1},  // more than a second in the zone
        {bottom, 3, 1}, {bottom, 4, 2},                                  // the timing starts again
        {middle, 5, 2}, {top, 5, 2},    {top, 6, 2},    {top, 7, 1},     // up in the upper zone
        {top, 9, 0},    {top, 11, 0},                                    // not above row 0
    };
    for (const Step& step : steps) {
        m_clock.m_now = start + 1000u * static_cast<uint64_t>(step.second);
        m_tree->OnDragOver(&data, 0, step.at);
        EXPECT_EQ(m_tree->GetTopIndex(), step.top) << "second " << step.second << " y " << step.at.y;
    }
    m_tree->OnDragLeave();
    EXPECT_TRUE(m_parent.m_heard.empty());  // documents only: nothing opened
}

// The entries of a menu and its popups, as shown ("-" a separator).
void MenuLabels(wxMenu& menu, const std::string& indent, std::vector<std::string>* out)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        out->push_back(item->IsSeparator() ? indent + "-" : indent + UiAnsiText(item->GetItemLabelText()));
        if (wxMenu* sub = item->GetSubMenu())
            MenuLabels(*sub, indent + "  ", out);
    }
}

// The context menu asked for by keyboard, its labels; shown for real for
// the screenshot shot, then closed.
std::vector<std::string> ShowMenu(CWnd* tree, const char* shot)
{
    std::vector<std::string> shown;
    UiSetPopupPresenter([&](wxWindow* window, wxMenu& menu, const wxPoint& at) {
        MenuLabels(menu, "", &shown);
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&menu, shot](wxTimerEvent&) {
            UiTestScreenshot(shot);
            using PopDown = void (*)(void*);
            if (auto popDown = reinterpret_cast<PopDown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown")))
                popDown(menu.m_menu);
        });
        timer.StartOnce(500);
        window->GetPopupMenuSelectionFromUser(menu, at);
        return wxID_NONE;
    });
    tree->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree->m_hWnd), kContextMenuFromKeyboard);
    UiSetPopupPresenter(nullptr);
    return shown;
}

// The menus need the window layer's own hooks, which the kit's image
// lists replace while a bound provider lives (and clear when it goes): the
// tree here has only its section and its window.
class ShiftTreeMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_shiftTreeReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_shiftTreeReady)
            GTEST_SKIP() << "no display";
        // A bound provider's fixture takes the hooks away when it goes.
        const SFC_WINDOW_HOOKS windows = UiWindowHooks();
        SfcSetWindowHooks(&windows);
        m_ini = std::make_unique<OrvParamTestIni>("List", "[List]\nName = Папка\n");
        m_wasSilent = SfcSetSilentMode(FALSE);
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Папка", WS_OVERLAPPEDWINDOW, RECT{20, 20, 420, 360}));
        m_frameWindow = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(400, 340), 5000));
        ASSERT_TRUE(m_parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 380, 320}, m_frame, 1));
        // The base's storage over the section, and the storage master's
        // entry of its base.
        m_storage = std::make_unique<ClPilotStorage>(m_ini->Get());
        m_storage->m_dbid = kBaseId;
        m_master.m_arrStorages.Add(new ClNfStorageInfo(&m_master));
        m_base = new ClNfDataBase;
        m_base->m_guidDb = kBaseId;
        m_master.m_arrStorages.GetAt(0)->m_arrDataBases.Add(m_base);
        ClOrvParam::SetSMaster(&m_master);
    }
    // The tree on the storage's section, its window made.
    void MakeTree()
    {
        m_tree = static_cast<ClOrvShiftTree*>(RUNTIME_CLASS(ClOrvShiftTree)->CreateObject());
        ASSERT_EQ(m_tree->Init(m_storage->GetIni(), 0), 0);
        CREATESTRUCT cs{};
        cs.hwndParent = m_parent.GetSafeHwnd();
        cs.hMenu = kTreeId;
        cs.cx = 360;
        cs.cy = 300;
        cs.style = WS_CHILD;
        ASSERT_NE(m_tree->CreateGui(&cs), nullptr);
        UiTestRunFor(50);
    }
    void TearDown() override
    {
        if (m_tree) {
            m_tree->DestroyWindow();
            m_tree->InternalRelease();
        }
        if (m_parent.m_hWnd)
            m_parent.DestroyWindow();
        if (m_frame && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        SfcSetSilentMode(m_wasSilent);
        ClOrvParam::SetSMaster(nullptr);
        m_storage.reset();
        m_ini.reset();
        UiTestRunFor(20);
    }

    static constexpr GUID kBaseId = {0x0A0B0C0D, 0, 0, {0, 0, 0, 0, 0, 0, 0, 7}};
    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<ClPilotStorage> m_storage;
    ClNfStorageMaster m_master;
    ClNfDataBase* m_base = nullptr;  // the master's
    BOOL m_wasSilent = TRUE;
    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    ClShiftParent m_parent;
    ClOrvShiftTree* m_tree = nullptr;
};

TEST_F(ShiftTreeMenuTest, TheBaseOfTheStoragesIdTellsWhetherItIsEditable)
{
    struct Case {
        const char* what;
        bool readable;      // the storage gives the base's id
        bool known;         // the storage master knows a base of that id
        DWORD mode;         // that base's mode word
        bool master;        // there is a storage master
        bool editable;
    };
    for (const Case c : {Case{"editable", true, true, NF_DB_MODE_EDIT, true, true},
                         Case{"read only", true, true, 0, true, false},
                         Case{"id unreadable", false, true, NF_DB_MODE_EDIT, true, false},
                         Case{"unknown base", true, false, NF_DB_MODE_EDIT, true, false},
                         Case{"no master", true, true, NF_DB_MODE_EDIT, false, false}}) {
        m_storage->m_dbid = c.readable ? kBaseId : GUID_NULL;
        m_base->m_guidDb = c.known ? kBaseId : GUID_NULL;
        m_base->m_dwMode = c.mode;
        ClOrvParam::SetSMaster(c.master ? &m_master : nullptr);
        auto* tree = static_cast<ClOrvShiftTree*>(RUNTIME_CLASS(ClOrvShiftTree)->CreateObject());
        ASSERT_EQ(tree->Init(m_storage->GetIni(), 0), 0) << c.what;
        EXPECT_EQ(tree->IsEditable(), c.editable) << c.what;
        tree->InternalRelease();
    }
}

TEST_F(ShiftTreeMenuTest, AReadOnlyBaseShowsTheMenuWithoutEditing)
{
    MakeTree();
    ASSERT_FALSE(m_tree->IsEditable());
    EXPECT_EQ(ShowMenu(m_tree, "shifttree_menu.png"),
              (std::vector<std::string>{"Сортировать по...", "-", "Вырезать", "Копировать", "Вставить",
                                        "Отправить в", "  Подшивку...", "  Избранное...", "-", "Создать",
                                        "Переименовать", "Удалить", "-", "Сохранить список...", "-",
                                        "Найти в списке...    F3", "-", "Увеличить шрифт", "Уменьшить шрифт",
                                        "Выбрать шрифт..."}));
}

TEST_F(ShiftTreeMenuTest, AnEditableBaseShowsTheEditingMenu)
{
    m_base->m_dwMode = NF_DB_MODE_EDIT;
    MakeTree();
    ASSERT_TRUE(m_tree->IsEditable());
    EXPECT_EQ(ShowMenu(m_tree, "shifttree_menu_edit.png"),
              (std::vector<std::string>{"Сортировать по...", "-", "Вырезать", "Копировать", "Копировать папки",
                                        "Вставить", "Вставить папки", "Отправить в", "  Подшивку...",
                                        "  Избранное...", "-", "Создать", "Переименовать", "Удалить", "-",
                                        "Сохранить список...", "-", "Найти в списке...    F3", "-",
                                        "Увеличить шрифт", "Уменьшить шрифт", "Выбрать шрифт...", "-",
                                        "Занести в БД", "Удалить из БД"}));
}

// The window layer's keyboard menu (Shift+F10, the menu key) opens the
// menu inside the tree, not at the screen's corner.
TEST_F(ShiftTreeMenuTest, TheKeyboardMenuOpensInsideTheTree)
{
    MakeTree();
    m_tree->ShowWindow(SW_SHOW);
    UiTestRunFor(50);
    wxPoint screen(-1000, -1000);
    UiSetPopupPresenter([&](wxWindow* window, wxMenu&, const wxPoint& at) {
        screen = window->ClientToScreen(at);
        return wxID_NONE;
    });
    m_tree->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tree->m_hWnd), kContextMenuFromKeyboard);
    UiSetPopupPresenter(nullptr);
    const wxRect tree = m_tree->GetWxWindow()->GetScreenRect();
    EXPECT_TRUE(tree.Contains(screen)) << screen.x << "," << screen.y << " outside " << tree.x << "," << tree.y << " "
                                       << tree.width << "x" << tree.height;
}

}  // namespace
