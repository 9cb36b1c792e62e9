// The shift tree on a display (run under xvfb-run; skipped without one).
// A test view over a fixed list: a path of two folders and ten items,
// some long enough to wrap, made on demand by CreateRow. Input goes in at
// the window layer's translation (toolkit events), so it takes the path
// typed input takes. Pixels are read from screenshots: the texts of the
// three levels start 20 px apart, selected rows fill in the highlight
// colour while focused and in the inactive caption colour after, and a
// loaded background is tiled. Timers run on a clock the test advances;
// the drag's 200 ms on the test environment's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "guiobjects/cnbshifttree.h"
#include "guiobjects/shiftinput.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uidropbridge.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimetrics.h"
#include "platform/ui/uitimers.h"
#include "platform/win/testenv.h"

namespace {

bool g_cnbTreeReady = false;
constexpr UINT kTreeId = 401;

const char* const kTreeTexts[] = {
    "Справочная система",
    "Раздел программ",
    "Первый документ",
    "Второй документ с длинным названием, которое не помещается в одну строку окна и потому переносится "
    "на следующие строки с выравниванием по обеим сторонам",
    "Третий документ",
    "Четвёртый документ",
    "Пятый документ",
    "Шестой документ с названием подлиннее, которое тоже переносится на вторую строку окна",
    "Седьмой документ",
    "Восьмой документ",
    "Девятый документ",
    "",  // a row with no text is drawn as an empty one
};
constexpr int kRowCount = sizeof(kTreeTexts) / sizeof(kTreeTexts[0]);

class ClTestClock : public IUiClock {
public:
    uint64_t NowMs() override { return m_now; }
    uint64_t m_now = 1000000;
};

// The view the folder views stand for: rows made on demand, and a record
// of the operations the control called.
class ClTestShiftView : public CNBShiftTree {
public:
    CNBShiftRow* CreateRow(int index) override
    {
        if (index < 0 || index >= kRowCount)
            return nullptr;
        CNBShiftRow* row = NewRow(0);
        row->m_text = kTreeTexts[index];
        return row;
    }
    void OpenItem(UINT flags, POINT pt) override { ++m_opened; }
    int BeginRename(CNBShiftRow* row) override
    {
        m_renamed.push_back(row->m_index);
        return 1;
    }
    void BeginDrag() override
    {
        CNBShiftTree::BeginDrag();
        ++m_drags;
    }
    // The icon has a tip, the marks leave the tip alone, the rest has none.
    int GetToolTipText(int x, int y, CString* text) override
    {
        int index = -1;
        const int hit = HitTest(POINT{x, y}, &index);
        if (hit == kShiftHitUpperMark || hit == kShiftHitLowerMark)
            return kShiftTipUnchanged;
        if (hit == kShiftHitIcon)
            *text = ("Значок " + std::to_string(index)).c_str();
        return 0;
    }
    DROPEFFECT OnDragEnter(COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(COleDataObject*, DROPEFFECT effect, CPoint point) override
    {
        m_drops.push_back(point);
        return TRUE;
    }
    void PostInitialUpdate() override { ++m_postInits; }
    void OnFontBigger() { ++m_biggerFonts; }

    int m_opened = 0;
    int m_biggerFonts = 0;
    int m_drags = 0;
    int m_postInits = 0;
    std::vector<int> m_renamed;
    std::vector<CPoint> m_drops;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestShiftView, CNBShiftTree)
ON_COMMAND(ID_FONT_BIGGER, OnFontBigger)
END_MESSAGE_MAP()

// The tree's parent: records the keys that reach it.
class ClKeyHost : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == NM_KEYDOWN) {
            m_keys.push_back(*reinterpret_cast<const NMKEY*>(header));
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, result);
    }
    LRESULT OnMouseActivate(WPARAM, LPARAM) { return m_activation; }
    std::vector<NMKEY> m_keys;
    LRESULT m_activation = 0;  // 0: leave it to the child

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClKeyHost, CWnd)
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivate)
END_MESSAGE_MAP()

bool Near(const wxColour& colour, int r, int g, int b)
{
    return std::abs(colour.Red() - r) <= 24 && std::abs(colour.Green() - g) <= 24 && std::abs(colour.Blue() - b) <= 24;
}

class ShiftTreeWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_cnbTreeReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_cnbTreeReady)
            GTEST_SKIP() << "no display";
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Дерево со сдвигом", WS_OVERLAPPEDWINDOW, RECT{20, 20, 520, 460}));
        m_frameWindow = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(UiTestWaitForSize(m_frame->GetWxWindow(), wxSize(500, 440), 5000));
        ASSERT_TRUE(m_host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 480, 420}, m_frame, 1));
    }
    void TearDown() override
    {
        UiSetClock(nullptr);
        m_tree.DestroyWindow();
        m_host.DestroyWindow();
        if (CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }

    // The tree at width x height over the fixed rows, shown and sized.
    void MakeTree(int width, int height)
    {
        // Made small, filled, then sized: the sizing sets the scroll bars.
        ASSERT_TRUE(m_tree.Create(WS_VISIBLE, RECT{0, 0, width - 20, height - 20}, &m_host, kTreeId));
        for (int i = 0; i < kRowCount; ++i)
            ASSERT_EQ(m_tree.AddRow(nullptr), i);
        m_tree.SetLevels(3);
        m_tree.MoveWindow(0, 0, width, height);
        ASSERT_TRUE(UiTestWaitForSize(Window(), wxSize(width / 2, height / 2), 5000));
        UiTestRunFor(50);
    }
    wxWindow* Window() { return m_tree.GetWxWindow(); }
    RECT RowRect(int index)
    {
        RECT rc{};
        EXPECT_TRUE(m_tree.GetRowRect(index, &rc));
        return rc;
    }
    // A point on a row's text and on its icon.
    POINT OnText(int index)
    {
        const RECT rc = RowRect(index);
        return POINT{rc.left + 60, rc.top + 10};
    }
    POINT OnIcon(int index)
    {
        const RECT rc = RowRect(index);
        return POINT{rc.left + 25, rc.top + 15};
    }
    void Mouse(wxEventType type, POINT at, int modifiers = 0) { UiTestMouse(Window(), type, wxPoint(at.x, at.y), modifiers); }
    void MoveHeld(POINT at)
    {
        wxMouseEvent move(wxEVT_MOTION);
        move.SetEventObject(Window());
        move.SetPosition(wxPoint(at.x, at.y));
        move.m_leftDown = true;
        Window()->GetEventHandler()->ProcessEvent(move);
    }
    void Focus(bool gained)
    {
        wxFocusEvent focus(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS);
        focus.SetEventObject(Window());
        Window()->GetEventHandler()->ProcessEvent(focus);
    }
    wxPoint Screen(POINT client) { return Window()->ClientToScreen(wxPoint(client.x, client.y)); }
    wxColour PixelAt(const wxImage& shot, POINT client)
    {
        const wxPoint at = Screen(client);
        return wxColour(shot.GetRed(at.x, at.y), shot.GetGreen(at.x, at.y), shot.GetBlue(at.x, at.y));
    }

    // How far the row's text stands out from the row's fill: the largest
    // difference in brightness (0-255) between the fill (left of the text)
    // and a pixel of the text's first line.
    static constexpr int kReadable = 100;
    int TextStandOut(const wxImage& shot, int index)
    {
        const auto brightness = [](const wxColour& c) {
            return (2126 * c.Red() + 7152 * c.Green() + 722 * c.Blue()) / 10000;
        };
        const RECT rc = RowRect(index);
        const int fill = brightness(PixelAt(shot, POINT{rc.left + 41, rc.top + 12}));
        int most = 0;
        for (int x = rc.left + 45; x < rc.left + 200 && x < rc.right - 4; ++x) {
            for (int y = rc.top + 4; y < rc.top + 20; ++y)
                most = std::max(most, std::abs(brightness(PixelAt(shot, POINT{x, y})) - fill));
        }
        return most;
    }

    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    ClKeyHost m_host;
    ClTestShiftView m_tree;
};

TEST_F(ShiftTreeWindowTest, RowsPaintShiftedByLevelWithWrappedTexts)
{
    MakeTree(440, 400);
    // The first sizing posted 0x9001 once.
    ASSERT_TRUE(UiTestRunUntil([&] { return m_tree.m_postInits > 0; }, 2000));
    const wxImage shot = UiTestShot("shifttree.png");
    ASSERT_TRUE(shot.IsOk());
    // The marks strip: nine 8 x 8 images.
    ASSERT_NE(m_tree.GetMarksList(), nullptr);
    EXPECT_EQ(m_tree.GetMarksList()->GetImageCount(), 9);

    // Without image lists the text stands 45 px right of the row's left
    // edge: rows 0, 1 and 2 stand at levels 0, 1 and 2.
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const RECT rc = RowRect(index);
        EXPECT_EQ(rc.left, 5 + 20 * index);
        const int textLeft = rc.left + 45;
        const wxColour background = PixelAt(shot, POINT{textLeft - 4, rc.top + 12});
        int first = -1;
        for (int x = textLeft - 3; x < textLeft + 30 && first < 0; ++x) {
            for (int y = rc.top + 4; y < rc.top + 20; ++y) {
                const wxColour pixel = PixelAt(shot, POINT{x, y});
                if (!Near(pixel, background.Red(), background.Green(), background.Blue())) {
                    first = x;
                    break;
                }
            }
        }
        EXPECT_GE(first, textLeft);
        EXPECT_LE(first, textLeft + 3);
    }
    // The long texts wrap: their rows are more than one line high.
    EXPECT_GT(m_tree.GetRow(3, false)->m_height, 2 * m_tree.GetRow(2, false)->m_height);
    EXPECT_GT(m_tree.GetRow(7, false)->m_height, m_tree.GetRow(6, false)->m_height);
    // The row without a text measures as an empty one.
    CNBShiftRow* empty = m_tree.GetRow(kRowCount - 1, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(m_tree.MeasureRow(*empty, 300), m_tree.GetRow(2, false)->m_height);
}

TEST_F(ShiftTreeWindowTest, IconOpensAtOnceAndTheCurrentRowsTextRenamesAfterASecond)
{
    ClTestClock clock;
    UiSetClock(&clock);
    MakeTree(440, 400);

    Mouse(wxEVT_LEFT_DOWN, OnIcon(4));
    EXPECT_EQ(m_tree.m_opened, 1);
    EXPECT_EQ(m_tree.GetCurrentIndex(), 4);
    Mouse(wxEVT_LEFT_UP, OnIcon(4));

    // A click on the current row's text renames it a second later.
    Mouse(wxEVT_LEFT_DOWN, OnText(4));
    EXPECT_EQ(m_tree.GetPendingRename(), 4);
    Mouse(wxEVT_LEFT_UP, OnText(4));
    clock.m_now += 999;
    UiRunDueTimers();
    EXPECT_TRUE(m_tree.m_renamed.empty());
    clock.m_now += 1;
    UiRunDueTimers();
    EXPECT_EQ(m_tree.m_renamed, std::vector<int>{4});

    // A double click before then opens the row and renames nothing.
    Mouse(wxEVT_LEFT_DOWN, OnText(4));
    Mouse(wxEVT_LEFT_UP, OnText(4));
    Mouse(wxEVT_LEFT_DCLICK, OnText(4));
    EXPECT_EQ(m_tree.m_opened, 2);
    clock.m_now += 1000;
    UiRunDueTimers();
    EXPECT_EQ(m_tree.m_renamed, std::vector<int>{4});
}

TEST_F(ShiftTreeWindowTest, MultiSelectionFillsInTheFocusedAndTheInactiveColour)
{
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour inactive = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION);
    MakeTree(440, 400);
    Focus(true);
    Mouse(wxEVT_LEFT_DOWN, OnText(2));
    Mouse(wxEVT_LEFT_UP, OnText(2), 0);
    Mouse(wxEVT_LEFT_DOWN, OnText(4), wxMOD_SHIFT);
    Mouse(wxEVT_LEFT_UP, OnText(4), wxMOD_SHIFT);
    Mouse(wxEVT_LEFT_DOWN, OnText(6), wxMOD_CONTROL);
    Mouse(wxEVT_LEFT_UP, OnText(6), wxMOD_CONTROL);
    std::vector<int> selected;
    for (int i = m_tree.NextSelected(-1); i >= 0; i = m_tree.NextSelected(i))
        selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 4, 6}));

    // A spot of each row away from its text: the empty icon place.
    const auto spot = [&](int index) { return OnIcon(index); };
    wxImage shot = UiTestShot("shifttree_selected.png");
    ASSERT_TRUE(shot.IsOk());
    for (int index : {2, 3, 4, 6}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Near(PixelAt(shot, spot(index)), highlight.Red(), highlight.Green(), highlight.Blue()));
    }
    EXPECT_FALSE(Near(PixelAt(shot, spot(5)), highlight.Red(), highlight.Green(), highlight.Blue()));

    for (int index : {2, 3, 4, 6})
        EXPECT_GE(TextStandOut(shot, index), kReadable) << "focused row " << index;

    Focus(false);
    shot = UiTestShot("shifttree_unfocused.png");
    ASSERT_TRUE(shot.IsOk());
    for (int index : {2, 3, 4, 6}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Near(PixelAt(shot, spot(index)), inactive.Red(), inactive.Green(), inactive.Blue()));
        // The text stays readable on the inactive fill.
        EXPECT_GE(TextStandOut(shot, index), kReadable);
    }

    // Invert, then select all, through the window's commands.
    m_tree.SendMessage(WM_COMMAND, ID_INVERT_MARKS, 0);
    EXPECT_EQ(m_tree.NextSelected(-1), 0);
    EXPECT_EQ(m_tree.NextSelected(4), 5);
    EXPECT_EQ(m_tree.GetAnchor(), 6);
    m_tree.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    for (int i = 0; i < kRowCount; ++i)
        EXPECT_EQ(m_tree.NextSelected(i - 1), i);
}

TEST_F(ShiftTreeWindowTest, AClickActivatesUnlessTheParentSaysNoAndEats)
{
    MakeTree(440, 400);
    m_host.m_activation = MA_NOACTIVATEANDEAT;
    Mouse(wxEVT_LEFT_DOWN, OnText(3));
    EXPECT_NE(m_tree.GetCurrentIndex(), 3);  // the click was eaten
    m_host.m_activation = 0;
    Mouse(wxEVT_LEFT_DOWN, OnText(3));
    Mouse(wxEVT_LEFT_UP, OnText(3));
    EXPECT_EQ(m_tree.GetCurrentIndex(), 3);
    EXPECT_TRUE(UiTestRunUntil([&] { return wxWindow::FindFocus() == Window(); }, 2000));
}

TEST_F(ShiftTreeWindowTest, NarrowWindowScrollsSidewaysAndUnusedKeysReachTheParent)
{
    MakeTree(120, 300);
    const CNBScrollBar& bar = m_tree.GetScrollBar(SB_HORZ);
    EXPECT_EQ(bar.m_min, 0);
    EXPECT_EQ(bar.m_max, 150);
    const int clientWidth = Window()->GetClientSize().x;
    EXPECT_EQ(bar.m_page, clientWidth);
    // The toolkit's own bar: positions over 151 units, a page of the client width.
    EXPECT_EQ(Window()->GetScrollRange(wxHORIZONTAL), 151);
    EXPECT_EQ(Window()->GetScrollThumb(wxHORIZONTAL), clientWidth);
    // The rows do not all fit: the vertical bar runs over every row.
    EXPECT_EQ(Window()->GetScrollRange(wxVERTICAL), kRowCount + 1);

    UiTestKey(Window(), WXK_F5, 0);
    ASSERT_EQ(m_host.m_keys.size(), 1u);
    EXPECT_EQ(m_host.m_keys[0].hdr.code, NM_KEYDOWN);
    EXPECT_EQ(m_host.m_keys[0].hdr.idFrom, kTreeId);
    EXPECT_EQ(m_host.m_keys[0].nVKey, 0x74u);
    // Keys the control uses stay with it.
    UiTestKey(Window(), WXK_DOWN, 0);
    EXPECT_EQ(m_host.m_keys.size(), 1u);
    // Ctrl with the keypad's plus runs the bigger-font command and goes on.
    UiTestKey(Window(), WXK_NUMPAD_ADD, wxMOD_CONTROL);
    EXPECT_EQ(m_tree.m_biggerFonts, 1);
    ASSERT_EQ(m_host.m_keys.size(), 2u);
    EXPECT_EQ(m_host.m_keys[1].nVKey, VK_ADD);
}

// A bitmap file of width x height in 24 bits, pixels from a function.
std::vector<unsigned char> Bitmap24(int width, int height, const std::function<wxColour(int, int)>& pixel)
{
    const int stride = (width * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + static_cast<uint32_t>(stride * height);
    std::vector<unsigned char> bytes(size, 0);
    const auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const wxColour c = pixel(x, height - 1 - y);
            unsigned char* p = &bytes[54 + static_cast<size_t>(y * stride + x * 3)];
            p[0] = c.Blue();
            p[1] = c.Green();
            p[2] = c.Red();
        }
    }
    return bytes;
}

std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    const std::string path = UiTestFolder() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

TEST_F(ShiftTreeWindowTest, BackgroundPictureIsTiledAndABadFileKeepsTheBrush)
{
    MakeTree(440, 400);
    // Four columns: two red, two green, repeated every 4 px.
    const std::vector<unsigned char> good =
        Bitmap24(4, 4, [](int x, int) { return x < 2 ? wxColour(255, 0, 0) : wxColour(0, 200, 0); });

    struct Bad {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> manyColours = good;
    manyColours[28] = 8;    // 8 bits per pixel...
    manyColours[46] = 200;  // ...with 200 colours the file does not hold
    std::vector<unsigned char> truncated(good.begin(), good.begin() + 60);
    std::vector<unsigned char> notBm = good;
    notBm[0] = 'X';
    const Bad bad[] = {{"colours.bmp", manyColours}, {"truncated.bmp", truncated}, {"notbm.bmp", notBm}};
    for (const Bad& file : bad) {
        SCOPED_TRACE(file.name);
        EXPECT_FALSE(m_tree.LoadBackground(WriteFile(file.name, file.bytes).c_str()));
        EXPECT_EQ(m_tree.GetBackgroundKind(), kShiftBackBrush);
    }
    EXPECT_FALSE(m_tree.LoadBackground((UiTestFolder() + "/missing.bmp").c_str()));

    ASSERT_TRUE(m_tree.LoadBackground(WriteFile("tile.bmp", good).c_str()));
    EXPECT_EQ(m_tree.GetBackgroundKind(), kShiftBackBitmap);
    const wxImage shot = UiTestShot("shifttree_background.png");
    ASSERT_TRUE(shot.IsOk());
    // Above the first row (y < 5) only the background shows.
    for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE(x);
        const wxColour pixel = PixelAt(shot, POINT{x, 2});
        if (x % 4 < 2)
            EXPECT_TRUE(Near(pixel, 255, 0, 0));
        else
            EXPECT_TRUE(Near(pixel, 0, 200, 0));
    }
    // A bad file afterwards drops the picture for the brush.
    EXPECT_FALSE(m_tree.LoadBackground(WriteFile("notbm.bmp", notBm).c_str()));
    EXPECT_EQ(m_tree.GetBackgroundKind(), kShiftBackBrush);
}

TEST_F(ShiftTreeWindowTest, TooltipShowsThePartsTextAndMinusOneLeavesIt)
{
    MakeTree(440, 400);
    Mouse(wxEVT_MOTION, OnIcon(3));
    EXPECT_EQ(std::string(m_tree.GetToolTip().GetCurrentText()), "Значок 3");
    EXPECT_EQ(UiAnsiText(Window()->GetToolTipText()), "Значок 3");
    EXPECT_EQ(m_tree.GetToolTip().GetMaxTipWidth(), GetSystemMetrics(SM_CXFULLSCREEN) / 2);

    // The marks answer -1: the tip stays.
    const RECT rc = RowRect(5);
    Mouse(wxEVT_MOTION, POINT{rc.left + 4, rc.top + 6});
    EXPECT_EQ(UiAnsiText(Window()->GetToolTipText()), "Значок 3");

    // The text has none: the tip goes.
    Mouse(wxEVT_MOTION, OnText(5));
    EXPECT_TRUE(Window()->GetToolTipText().empty());
}

TEST_F(ShiftTreeWindowTest, HeldMovementStartsTheDragAndADropReachesTheView)
{
    MakeTree(440, 400);
    {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        Mouse(wxEVT_LEFT_DOWN, OnText(3));
        MoveHeld(OnText(3));
        env.AdvanceMillis(200);
        MoveHeld(OnText(3));
        EXPECT_EQ(m_tree.m_drags, 0);
        env.AdvanceMillis(1);
        MoveHeld(OnText(3));
        EXPECT_EQ(m_tree.m_drags, 1);
        EXPECT_EQ(m_tree.GetMouseState(), kShiftMouseDragging);
        Mouse(wxEVT_LEFT_UP, OnText(3));
    }

    auto* data = new COleDataSource;
    const char bytes[] = "folder";
    data->CacheData(RegisterClipboardFormat("OrvCFSTR_ObjList"), bytes, sizeof(bytes));
    const POINT at = OnText(6);
    EXPECT_EQ(UiDeliverDrop(m_tree.m_hWnd, data, 0, CPoint(at.x, at.y), DROPEFFECT_COPY), DROPEFFECT_COPY);
    data->InternalRelease();
    ASSERT_EQ(m_tree.m_drops.size(), 1u);
    EXPECT_EQ(m_tree.m_drops[0].x, at.x);
    EXPECT_EQ(m_tree.m_drops[0].y, at.y);
}

}  // namespace
