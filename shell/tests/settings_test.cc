// The GUI settings of the main section: a flag is on when its value begins
// with "1"; a missing or empty "AnchorHighlight" is written "0"; the toggles
// write the inverse of the flag to an existing key; the text-highlight
// button gets its image at the first toolbar update after start and after
// each toggle, and never from a menu item.
#include "common/model/orvhelpers.h"
#include "shell/tests/shelltestkit.h"

using shelltest::ShellTest;

namespace {

struct SettingsCase {
    const char* m_stored;  // main-section keys
    BOOL m_systemKey;
    BOOL m_textHighlight;
    BOOL m_anchorHighlight;
    const char* m_anchorAfter;  // "AnchorHighlight" after reading
};

TEST_F(ShellTest, StoredValuesGiveTheFlags)
{
    const SettingsCase cases[] = {
        {"", FALSE, TRUE, FALSE, "0"},
        {"OrvSystemKey = 1\nTextHighlight = 0\nAnchorHighlight = 1\n", TRUE, FALSE, TRUE, "1"},
        {"OrvSystemKey = 1x\nTextHighlight = 1x\nAnchorHighlight = 1x\n", TRUE, TRUE, TRUE, "1x"},
        {"OrvSystemKey = 01\nTextHighlight = 01\nAnchorHighlight = 01\n", FALSE, FALSE, FALSE, "01"},
        {"AnchorHighlight =\n", FALSE, TRUE, FALSE, "0"},
    };
    for (const SettingsCase& row : cases) {
        SCOPED_TRACE(row.m_stored);
        WriteConfiguration(row.m_stored);
        Start();
        EXPECT_EQ(_bOrvSystemKey, row.m_systemKey);
        EXPECT_EQ(GuiApp().TextHighlight(), row.m_textHighlight);
        EXPECT_EQ(GuiApp().AnchorHighlight(), row.m_anchorHighlight);
        EXPECT_EQ(Setting("AnchorHighlight"), row.m_anchorAfter);
        _OrvGuiExit();
    }
    _bOrvSystemKey = 0;
}

TEST_F(ShellTest, TheLogSettingsAreTakenOnlyWhenNotEmpty)
{
    // The log is written at exit: both files go into the test's folder.
    const std::string first = (m_dir / "first.xml").string();
    const std::string second = (m_dir / "second.xml").string();
    WriteConfiguration("OrvLogFile = " + first + "\nOrvLogStyleSheet = first.xsl\n");
    Start();
    _OrvGuiExit();
    WriteConfiguration("OrvLogFile = " + second + "\nOrvLogStyleSheet =\n");
    Start();
    EXPECT_STREQ(GuiApp().LogFile(), second.c_str());
    EXPECT_STREQ(GuiApp().LogStyleSheet(), "first.xsl");
}

TEST_F(ShellTest, TogglesWriteTheInverseToExistingKeys)
{
    WriteConfiguration("TextHighlight = 1\nAnchorHighlight = 0\n");
    Start();
    shelltest::ClTestCmdUI anchor(ID_ANCHOR_HIGHLIGHT);
    Update(&anchor);
    EXPECT_EQ(anchor.m_checked, 0);

    EXPECT_TRUE(Command(ID_TEXT_HIGHLIGHT));
    EXPECT_TRUE(Command(ID_ANCHOR_HIGHLIGHT));
    EXPECT_EQ(GuiApp().TextHighlight(), FALSE);
    EXPECT_EQ(GuiApp().AnchorHighlight(), TRUE);
    EXPECT_EQ(Setting("TextHighlight"), "0");
    EXPECT_EQ(Setting("AnchorHighlight"), "1");
    Update(&anchor);
    EXPECT_EQ(anchor.m_checked, 1);
    EXPECT_EQ(m_windows.m_waitCursors, 0) << "each wait cursor ended";

    EXPECT_TRUE(Command(ID_TEXT_HIGHLIGHT));
    EXPECT_EQ(Setting("TextHighlight"), "1");
}

TEST_F(ShellTest, AToggleOfAMissingKeyCreatesNothing)
{
    Start();
    ASSERT_EQ(Setting("TextHighlight"), "(missing)");
    EXPECT_TRUE(Command(ID_TEXT_HIGHLIGHT));
    EXPECT_EQ(GuiApp().TextHighlight(), FALSE);
    EXPECT_EQ(Setting("TextHighlight"), "(missing)");
}

TEST_F(ShellTest, TheHighlightButtonImageChangesOnlyAfterStartAndToggles)
{
    WriteConfiguration("TextHighlight = 1\n");
    Start();
    shelltest::ClTestCmdUI menu(ID_TEXT_HIGHLIGHT);
    shelltest::ClTestCmdUI button(ID_TEXT_HIGHLIGHT, true);

    Update(&menu);  // a menu item leaves the image stale
    Update(&button);
    Update(&button);
    EXPECT_EQ(button.m_images, std::vector<int>{kTextHighlightOnImage});

    Command(ID_TEXT_HIGHLIGHT);
    Update(&button);
    Update(&button);
    Command(ID_TEXT_HIGHLIGHT);
    Update(&menu);
    Update(&button);
    Update(&button);
    EXPECT_EQ(button.m_images,
              (std::vector<int>{kTextHighlightOnImage, kTextHighlightOffImage, kTextHighlightOnImage}));
}

}  // namespace
