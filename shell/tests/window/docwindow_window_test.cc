// The document window of the program itself (run under xvfb-run; skipped
// without a display): orv started on the compiled test base with a query
// file, as an outside caller starts it, lists the found pages; the last
// one, the guide's manual with the found word twice, is opened with the
// keys a user presses (Tab to the found list, End, Enter). The window's
// commands then reach the page, each as a user gives it:
// - the first found word is selected at once (its cyan mark shows the
//   selection's tint); Ctrl+F3 moves the selection to the second one;
// - "Увеличить шрифт" of the page's context menu and Ctrl+Num+ each make
//   the text larger (more of the marks' cyan on the screen);
// - Alt+P opens the print dialog; printing to a file writes a PDF;
// - Escape in the page goes back, which closes a window opened from the
//   list: the base window shows again.
// One program serves every check; it ends with status 0 on SIGTERM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <wx/image.h>
#include <wx/uiaction.h>

#include "shell/tests/window/programrunkit.h"

namespace {

namespace fs = std::filesystem;

// The marks' cyan, plain or under the selection's tint. The selection
// tints a whole mark with one colour; the edges of the letters on the
// marks blend into many colours of a few pixels each.
bool PlainMark(int r, int g, int b)
{
    return r < 60 && g > 250 && b > 250;
}

bool TintedMark(int r, int g, int b)
{
    return r < 60 && g > 150 && b > 150 && !PlainMark(r, g, b);
}

struct SMarks {
    int m_plain = 0;       // pixels of unselected marks
    int m_selected = 0;    // pixels of the selected mark, 0 for none
    int m_plainY = -1;     // the unselected marks' middle row, -1 for none
    int m_selectedY = -1;  // the selected mark's middle row, -1 for none
};

SMarks CountMarks(const wxImage& screen)
{
    SMarks marks;
    long long plainRows = 0;
    std::map<unsigned, std::pair<int, long long>> tints;  // colour -> pixels, sum of rows
    for (int y = 0; y < screen.GetHeight(); ++y) {
        for (int x = 0; x < screen.GetWidth(); ++x) {
            const int r = screen.GetRed(x, y), g = screen.GetGreen(x, y), b = screen.GetBlue(x, y);
            if (PlainMark(r, g, b)) {
                ++marks.m_plain;
                plainRows += y;
            } else if (TintedMark(r, g, b)) {
                auto& tint = tints[static_cast<unsigned>((r << 16) | (g << 8) | b)];
                ++tint.first;
                tint.second += y;
            }
        }
    }
    if (marks.m_plain > 0)
        marks.m_plainY = static_cast<int>(plainRows / marks.m_plain);
    for (const auto& [colour, tint] : tints) {
        if (tint.first >= 500 && tint.first > marks.m_selected) {
            marks.m_selected = tint.first;
            marks.m_selectedY = static_cast<int>(tint.second / tint.first);
        }
    }
    return marks;
}

// The top left of the print dialog's file printer's icon (its blue), or
// (-1, -1) while the dialog is not shown.
wxPoint FilePrinterIcon(const wxImage& screen)
{
    for (int y = 100; y < screen.GetHeight(); ++y) {
        for (int x = 0; x < screen.GetWidth(); ++x) {
            if (std::abs(screen.GetRed(x, y) - 69) < 12 && std::abs(screen.GetGreen(x, y) - 117) < 12 &&
                std::abs(screen.GetBlue(x, y) - 179) < 12)
                return wxPoint(x, y);
        }
    }
    return wxPoint(-1, -1);
}

class DocWindowTest : public programrun::Fixture {
protected:
    DocWindowTest() { m_shotPrefix = "docwindow_"; }
    void SetUp() override
    {
        programrun::Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Printing to a file writes into the documents folder the
        // program's user folders name.
        fs::create_directories(m_dir / "config");
        fs::create_directories(m_dir / "docs");
        std::ofstream(m_dir / "config" / "user-dirs.dirs")
            << "XDG_DOCUMENTS_DIR=\"" << (m_dir / "docs").string() << "\"\n";
        const char* config = std::getenv("XDG_CONFIG_HOME");
        m_savedConfig = config != nullptr ? config : "";
        m_hadConfig = config != nullptr;
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    }
    void TearDown() override
    {
        m_hadConfig ? ::setenv("XDG_CONFIG_HOME", m_savedConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
        programrun::Fixture::TearDown();
    }
    // The PDF printed into the documents folder, empty while there is none.
    std::string PrintedFile() const
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir / "docs")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string head(5, '\0');
            if (entry.path().extension() == ".pdf" && in.read(head.data(), 5) && head == "%PDF-" &&
                fs::file_size(entry.path()) > 1000)
                return entry.path().string();
        }
        return "";
    }

    std::string m_savedConfig;
    bool m_hadConfig = false;
};

TEST_F(DocWindowTest, TheWindowsCommandsReachThePage)
{
    WriteQueryFile("руководство", "N");
    Start(QueryFileAddress());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_dir / "result.xml"); }, 60))
        << "no result-set file; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    // The found list fills after the base window shows; the query
    // history's tree has the focus.
    UiTestRunFor(3000);
    wxUIActionSimulator input;
    for (int key : {WXK_TAB, WXK_END, WXK_RETURN}) {
        input.Char(key);
        UiTestRunFor(200);
    }

    // Both found words marked, the first selected.
    SMarks opened;
    ASSERT_TRUE(WaitForScreen(
        "opened",
        [&](const wxImage& screen) {
            opened = CountMarks(screen);
            return opened.m_plain > 0 && opened.m_selected > 0;
        },
        60))
        << "the page shows " << opened.m_plain << " plain and " << opened.m_selected
        << " selected mark pixels; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    ASSERT_LT(opened.m_selectedY, opened.m_plainY) << "the first found word is not the selected one";

    // Ctrl+F3: the second one selected.
    input.Char(WXK_F3, wxMOD_CONTROL);
    SMarks next;
    EXPECT_TRUE(WaitForScreen(
        "next",
        [&](const wxImage& screen) {
            next = CountMarks(screen);
            return next.m_selected > 0 && next.m_plain > 0 && next.m_selectedY > next.m_plainY;
        },
        20))
        << "the selection did not move to the second found word";

    // The context menu's "Увеличить шрифт", third from its end (the
    // send-to-Word command stays disabled without a word processor).
    const SMarks before = CountMarks(UiTestShot("docwindow_before_zoom.png"));
    // A blank place of the page, below the window's bars however many.
    input.MouseMove(wxPoint(600, 400));
    UiTestRunFor(300);
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    UiTestRunFor(1000);
    for (int key : {WXK_UP, WXK_UP, WXK_UP, WXK_RETURN}) {
        input.Char(key);
        UiTestRunFor(200);
    }
    SMarks zoomed;
    EXPECT_TRUE(WaitForScreen(
        "menu_zoom",
        [&](const wxImage& screen) {
            zoomed = CountMarks(screen);
            return zoomed.m_plain + zoomed.m_selected > (before.m_plain + before.m_selected) * 6 / 5;
        },
        20))
        << "the context menu's command did not make the text larger";
    // Ctrl+Num+ from the keyboard.
    input.Char(WXK_NUMPAD_ADD, wxMOD_CONTROL);
    EXPECT_TRUE(WaitForScreen(
        "key_zoom",
        [&](const wxImage& screen) {
            const SMarks now = CountMarks(screen);
            return now.m_plain + now.m_selected > (zoomed.m_plain + zoomed.m_selected) * 6 / 5;
        },
        20))
        << "Ctrl+Num+ did not make the text larger";

    // Alt+P: the print dialog; its file printer chosen with a double click
    // prints into the documents folder.
    input.Char('p', wxMOD_ALT);
    wxPoint icon(-1, -1);
    ASSERT_TRUE(WaitForScreen(
        "print",
        [&](const wxImage& screen) {
            icon = FilePrinterIcon(screen);
            return icon.x >= 0;
        },
        30))
        << "no print dialog";
    // A double click that a slowed program takes for two clicks leaves the
    // dialog up: then it is given again.
    for (int attempt = 0; attempt < 3 && icon.x >= 0; ++attempt) {
        input.MouseMove(icon + wxPoint(40, 6));
        UiTestRunFor(300);
        input.MouseDblClick();
        if (WaitFor([&] { return !PrintedFile().empty(); }, 30))
            break;
        icon = FilePrinterIcon(UiTestShot("docwindow_print.png"));
    }
    EXPECT_TRUE(WaitFor([&] { return !PrintedFile().empty(); }, 30)) << "nothing printed";

    // Escape in the page: back, which closes the window; the base window
    // shows no marks.
    input.MouseMove(wxPoint(600, 600));
    UiTestRunFor(300);
    input.MouseClick();
    UiTestRunFor(300);
    input.Char(WXK_ESCAPE);
    EXPECT_TRUE(WaitForScreen(
        "closed",
        [](const wxImage& screen) {
            const SMarks now = CountMarks(screen);
            return now.m_plain + now.m_selected == 0;
        },
        20))
        << "Escape left the document window open";

    EXPECT_EQ(Stop(), 0) << Log();
}

}  // namespace
