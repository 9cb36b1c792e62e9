// The edit's undo on a real text control (run under xvfb-run; skipped
// without a display): keys typed through the X server make undo possible
// and an undo takes the whole typed run back; Backspace presses are one
// step; a replacement the program wants undone is one step and comes back
// selected; a text set by the program, or a replacement without undo,
// leaves nothing to undo; a read-only edit offers none; Ctrl+Z undoes.
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiedit.h"

namespace {

bool g_editReady = false;

class UiEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { g_editReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_editReady)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Правка", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 420, 260,
                                     nullptr, 0));
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 400, 200}, &m_frame, 1));
        ASSERT_TRUE(UiTestWaitForSize(m_edit.GetTextWindow(), wxSize(100, 50), 5000));
    }
    // Types text into the edit through the X server (a click puts the
    // keyboard there first); false when it did not arrive.
    bool Type(const char* keys, const char* expected)
    {
        wxTextCtrl* text = m_edit.GetTextWindow();
        wxUIActionSimulator input;
        input.MouseMove(text->ClientToScreen(wxPoint(200, 100)));
        input.MouseClick();
        UiTestRunFor(100);
        input.Text(keys);
        return UiTestRunUntil([&] { return m_edit.GetWindowText() == expected; }, 5000);
    }
    void Backspace(int times)
    {
        wxUIActionSimulator input;
        for (int i = 0; i < times; ++i)
            input.Char(WXK_BACK);
        UiTestRunFor(100);
    }

    CWnd m_frame;
    CRichEditCtrl m_edit;
};

}  // namespace

TEST_F(UiEditTest, TypedRunsAndBackspacesAreUndoneAStepAtATime)
{
    m_edit.SetWindowText("Текст");
    m_edit.SetSel(-1, 0);
    m_edit.SetSel(5, 5);
    EXPECT_FALSE(m_edit.CanUndo()) << "a text the program sets is no step";
    ASSERT_TRUE(Type(" abc", "Текст abc"));
    EXPECT_TRUE(m_edit.CanUndo());
    Backspace(2);
    ASSERT_EQ(m_edit.GetWindowText(), "Текст a");

    EXPECT_TRUE(m_edit.Undo());
    EXPECT_EQ(m_edit.GetWindowText(), "Текст abc");
    int start = 0, end = 0;
    m_edit.GetSel(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 9) << "the characters put back are selected";
    EXPECT_TRUE(m_edit.Undo());
    EXPECT_EQ(m_edit.GetWindowText(), "Текст");
    EXPECT_FALSE(m_edit.CanUndo());
    EXPECT_FALSE(m_edit.Undo());
    EXPECT_TRUE(m_edit.GetModify()) << "an undo is a change";
}

TEST_F(UiEditTest, AReplacementIsAStepOnlyWhenTheProgramAsksForIt)
{
    m_edit.SetWindowText("один два три");
    m_edit.SetSel(5, 8);
    m_edit.ReplaceSel("ДВА", TRUE);
    ASSERT_EQ(m_edit.GetWindowText(), "один ДВА три");
    ASSERT_TRUE(m_edit.CanUndo());
    EXPECT_TRUE(m_edit.Undo());
    EXPECT_EQ(m_edit.GetWindowText(), "один два три");
    int start = 0, end = 0;
    m_edit.GetSel(start, end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 8);

    m_edit.SetSel(0, 4);
    m_edit.ReplaceSel("ONE", TRUE);
    m_edit.SetSel(-1, 0);
    m_edit.SetSel(0, 0);
    m_edit.ReplaceSel(">", FALSE);
    EXPECT_EQ(m_edit.GetWindowText(), ">ONE два три");
    EXPECT_FALSE(m_edit.CanUndo()) << "a change without undo ends the history";

    m_edit.ReplaceSel("!", TRUE);
    m_edit.SetReadOnly(TRUE);
    EXPECT_FALSE(m_edit.CanUndo()) << "a read-only edit offers no undo";
    EXPECT_FALSE(m_edit.Undo());
    m_edit.SetReadOnly(FALSE);
    EXPECT_TRUE(m_edit.CanUndo());
}

TEST_F(UiEditTest, CtrlZUndoesTheTyping)
{
    m_edit.SetWindowText("");
    ASSERT_TRUE(Type("xyz", "xyz"));
    wxUIActionSimulator input;
    input.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(UiTestRunUntil([&] { return m_edit.GetWindowText().IsEmpty(); }, 5000))
        << static_cast<const char*>(m_edit.GetWindowText());
}
