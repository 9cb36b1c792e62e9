// The comment pane on a display (run under xvfb-run; skipped without one),
// hosted by a host view in a frame as the pilot navigator hosts it: a
// short text needs no scroll bar, a text of many lines the vertical bar, a
// line wider than the pane the horizontal bar, and a narrowed pane reads
// its bars again; the toolkit's edit agrees (the screenshots show each),
// and the pane is painted in the window colour. Screenshots go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/textctrl.h>

#include "classlib/services/sfccreate.h"
#include "classlib/ui/sfccomview.h"
#include "common/gui/orvcomcomment.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uiframe.h"

namespace {

constexpr UINT kCommentViewId = 0xE901;

class ClCommentWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Classic bars, drawn while they are needed rather than on hover,
        // so that the screenshots show them.
        ::setenv("GTK_OVERLAY_SCROLLING", "0", 1);
        s_ready = UiTestStart();
    }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Comment", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 400, 280}));
        ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClOrvComComment), nullptr, IID_ISrvGuiObj,
                                 reinterpret_cast<void**>(&m_object), SfcNoInitData(), 0),
                  S_OK);
        m_view = new ClSfcComView;
        ASSERT_NE(m_view->CreateGui("Comment", "comment", WS_VISIBLE, RECT{0, 0, 300, 200}, m_frame, kCommentViewId,
                                    m_object, nullptr, nullptr),
                  nullptr);
        m_pane = dynamic_cast<ClOrvComComment*>(CWnd::FromHandlePermanent(m_view->GetGuiObjHandle()));
        ASSERT_NE(m_pane, nullptr);
        m_view->MoveWindow(0, 0, 300, 200);
        ASSERT_TRUE(UiTestWaitForSize(m_pane->GetWxWindow(), wxSize(250, 150), 5000));
    }
    void TearDown() override
    {
        if (m_object)
            m_object->Release();  // the view holds its own reference
        if (m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
    }
    void Show(const std::string& text)
    {
        SFC_GUIUPDATE record{nullptr, reinterpret_cast<LPARAM>(text.c_str()), nullptr};
        ASSERT_EQ(m_object->OnUpdate(&record, sizeof(record)), 0);
        // The toolkit lays the new text out in its own time.
        UiTestRunFor(300);
    }

    static bool s_ready;
    CFrameWnd* m_frame = nullptr;
    ISrvGuiObj* m_object = nullptr;
    ClSfcComView* m_view = nullptr;
    ClOrvComComment* m_pane = nullptr;
};

bool ClCommentWindowTest::s_ready = false;

TEST_F(ClCommentWindowTest, ScrollBarsFollowTheText)
{
    std::string manyLines;
    for (int i = 1; i <= 40; ++i)
        manyLines += "Строка комментария " + std::to_string(i) + "\n";
    const std::string wide = "Очень длинная строка комментария, которая никак не помещается в ширину панели "
                             "и требует горизонтальной прокрутки";
    struct Case {
        std::string text;
        bool horizontal;
        bool vertical;
        const char* shot;
    } const cases[] = {
        {"Короткий комментарий", false, false, "comment-short.png"},
        {manyLines, false, true, "comment-long.png"},
        {wide, true, false, "comment-wide.png"},
    };
    for (const Case& c : cases) {
        Show(c.text);
        EXPECT_EQ(m_pane->GetWindowText(), CString(c.text.c_str()));
        EXPECT_EQ(m_pane->IsScrollBarShown(SB_HORZ) != FALSE, c.horizontal) << c.shot;
        EXPECT_EQ(m_pane->IsScrollBarShown(SB_VERT) != FALSE, c.vertical) << c.shot;
        UiTestScreenshot(c.shot);
    }

    // A size change reads the bars again: the short text in a narrow pane.
    Show("Короткий комментарий");
    EXPECT_FALSE(m_pane->IsScrollBarShown(SB_HORZ));
    m_view->MoveWindow(0, 0, 60, 200);
    EXPECT_TRUE(UiTestRunUntil([&] { return m_pane->IsScrollBarShown(SB_HORZ) != FALSE; }, 3000));
    EXPECT_FALSE(m_pane->IsScrollBarShown(SB_VERT));
}

TEST_F(ClCommentWindowTest, ReadOnlyOnTheWindowColour)
{
    Show("Комментарий");
    auto* text = dynamic_cast<wxTextCtrl*>(m_pane->GetWxWindow());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsMultiLine());
    EXPECT_FALSE(text->IsEditable());
    const wxColour window = UiColour(GetSysColor(COLOR_WINDOW));
    const wxImage shot = UiTestShot("comment-colour.png");
    ASSERT_TRUE(shot.IsOk());
    const wxRect pane = text->GetScreenRect();
    // The empty lower half of the pane.
    const wxRect lower(pane.x + 10, pane.y + pane.height / 2, pane.width - 40, pane.height / 2 - 20);
    EXPECT_TRUE(UiTestAnyPixel(shot, lower, [&](int r, int g, int b) {
        return r == window.Red() && g == window.Green() && b == window.Blue();
    }));
    EXPECT_FALSE(UiTestAnyPixel(shot, lower, [&](int r, int g, int b) {
        return std::abs(r - window.Red()) + std::abs(g - window.Green()) + std::abs(b - window.Blue()) > 24;
    }));

    // A null text shows empty; a record shorter than the update record is
    // not read, and shows empty too.
    SFC_GUIUPDATE record{nullptr, 0, nullptr};
    EXPECT_EQ(m_object->OnUpdate(&record, sizeof(record)), 0);
    EXPECT_EQ(m_pane->GetWindowText(), CString(""));
    Show("Комментарий");
    const std::string unread = "Не прочитан";
    record.lHint = reinterpret_cast<LPARAM>(unread.c_str());
    EXPECT_EQ(m_object->OnUpdate(&record, sizeof(record) - 1), 0);
    EXPECT_EQ(m_pane->GetWindowText(), CString(""));
}

}  // namespace
