// The program itself ending and carrying on while a loop of its own runs
// (run under xvfb-run; skipped without a display), on the compiled test
// base with the program's configuration (programrunkit.h):
// - with two bases and no address, the start asks for a base in the
//   select-base dialog; SIGTERM then ends the program, status 0;
// - SIGTERM ends the program also while a message box (the search the
//   command line asked for found nothing) waits for the user, status 0;
// - "Конфигурация БД..." (the configuration toolbar's button) closes the
//   windows, hides the main window while the configuration program runs
//   and shows it again with the base's window once the program has ended;
//   the program then still ends on SIGTERM, status 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/uiaction.h>

#include "platform/ui/uiapp.h"
#include "shell/tests/window/programrunkit.h"
#include "shell/tests/window/shownwindows.h"
#include "tools/tests/basemakerun.h"

namespace {

namespace fs = std::filesystem;
using compiledbase::BinDir;
using compiledbase::SourceDir;

// The configuration toolbar's picture strip: 16 by 15 pixels a button.
constexpr int kSmallWidth = 16;
constexpr int kSmallHeight = 15;
constexpr int kConfigureButton = 1;  // "Конфигурация БД..." in toolbar 342

wxImage ConfigurePicture()
{
    const wxImage strip(wxString::FromUTF8((BinDir() / "orv.res" / "bitmap" / "342.png").string()));
    return strip.IsOk() ? strip.GetSubImage(wxRect(kConfigureButton * kSmallWidth, 0, kSmallWidth, kSmallHeight))
                        : wxImage();
}

// The top left of the first place where screen shows picture: its opaque
// pixels within a few steps of colour, the bar's light where it is clear
// (its edges blend with the bar); (-1, -1) for none.
wxPoint FindToolPicture(const wxImage& screen, const wxImage& picture)
{
    const int w = picture.GetWidth(), h = picture.GetHeight();
    for (int y = 0; y + h <= screen.GetHeight(); ++y) {
        for (int x = 0; x + w <= screen.GetWidth(); ++x) {
            bool same = true;
            for (int py = 0; py < h && same; ++py) {
                for (int px = 0; px < w && same; ++px) {
                    const int alpha = picture.HasAlpha() ? picture.GetAlpha(px, py) : 255;
                    if (alpha < 10) {
                        // The bar shows through: light.
                        same = screen.GetRed(x + px, y + py) + screen.GetGreen(x + px, y + py) +
                                   screen.GetBlue(x + px, y + py) > 500;
                        continue;
                    }
                    if (alpha < 250)
                        continue;
                    same = std::abs(picture.GetRed(px, py) - screen.GetRed(x + px, y + py)) <= 12 &&
                           std::abs(picture.GetGreen(px, py) - screen.GetGreen(x + px, y + py)) <= 12 &&
                           std::abs(picture.GetBlue(px, py) - screen.GetBlue(x + px, y + py)) <= 12;
                }
            }
            if (same)
                return wxPoint(x, y);
        }
    }
    return wxPoint(-1, -1);
}

// Whether the select-base dialog's list, white, fills the middle of the
// screen, where the empty main window shows its grey.
bool ScreenShowsTheBaseList(const wxImage& screen)
{
    const wxRect middle(screen.GetWidth() / 2 - 40, screen.GetHeight() / 2 - 40, 80, 80);
    return !UiTestAnyPixel(screen, middle, [](int r, int g, int b) { return r + g + b < 3 * 255; });
}

class ProgramEndTest : public programrun::Fixture {
protected:
    ProgramEndTest() { m_shotPrefix = "programend_"; }
    // Adds key = value to the main section of the program's configuration.
    void AddMainKey(const std::string& line)
    {
        std::ifstream in(m_dir / "Orv.ini", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t section = text.find("[Orv]\n");
        ASSERT_NE(section, std::string::npos);
        text.insert(section + 6, line + "\n");
        std::ofstream(m_dir / "Orv.ini", std::ios::binary) << text;
    }
};

TEST_F(ProgramEndTest, SigtermEndsTheProgramWhileTheStartAsksForABase)
{
    // A second base, so that the start asks which one.
    ASSERT_FALSE(basemaketest::CompileBase(m_dir, "Other", SourceDir() / "testdata" / "htmlbase" / "guide").empty());
    std::ofstream(m_dir / "OrvDbLst.ini", std::ios::app) << "#include = [St,Other\\Other.ini]\n";
    Start("");
    ASSERT_TRUE(WaitForScreen("ask", ScreenShowsTheBaseList, 60)) << "no base list; the program "
                                                           << (Running() ? "runs" : "ended") << ":\n"
                                                           << Log();
    EXPECT_EQ(Stop(), 0) << "the program did not end:\n" << Log();
}

TEST_F(ProgramEndTest, SigtermEndsTheProgramWhileAMessageBoxIsShown)
{
    // The search the command line asks for finds nothing: the program says
    // so in a box, which waits for the user while the program runs.
    std::ofstream(m_dir / "q.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<OrvFind VER=\"1.1\">"
           "<QUERY SEARCH=\"Y\"><TEXT><INCLUDE>zzzнетслова</INCLUDE></TEXT></QUERY></OrvFind>\n";
    Start(QueryFileAddress());
    const std::string box = UiText("Результаты поиска").utf8_string();
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::vector<std::string> titles = shownwindows::Titles();
            return std::find(titles.begin(), titles.end(), box) != titles.end();
        },
        60))
        << "no message box; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    EXPECT_EQ(Stop(), 0) << "the program did not end:\n" << Log();
}

TEST_F(ProgramEndTest, TheWindowComesBackAfterTheConfigurationProgram)
{
    // The configuration program: it notes that it ran, then takes a while.
    const fs::path program = m_dir / "cfg" / "OrvCfg";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\ntouch \"" << (m_dir / "cfg" / "ran").string() << "\"\nsleep 2\n";
    ::chmod(program.c_str(), 0700);
    ASSERT_NO_FATAL_FAILURE(AddMainKey("ConfigPgm = " + program.string()));
    Start("");
    const wxImage picture = ConfigurePicture();
    ASSERT_TRUE(picture.IsOk()) << "no picture strip beside the program";
    wxPoint button(-1, -1);
    ASSERT_TRUE(WaitForScreen(
        "start",
        [&](const wxImage& screen) {
            button = FindToolPicture(screen, picture);
            return button.x >= 0;
        },
        60))
        << "no configuration button; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    UiTestRunFor(2000);
    wxUIActionSimulator input;
    input.MouseMove(button + wxPoint(kSmallWidth / 2, kSmallHeight / 2));
    UiTestRunFor(200);
    input.MouseClick();
    UiTestRunFor(500);
    UiTestShot("programend_clicked.png");
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_dir / "cfg" / "ran"); }, 30)) << "the program did not run at " << button.x << "," << button.y;
    // Back with the base's window once the configuration program ended.
    EXPECT_TRUE(WaitForScreen(
        "back",
        [&](const wxImage& screen) { return FindToolPicture(screen, picture).x >= 0; },
        30))
        << "the main window did not come back";
    EXPECT_EQ(Stop(), 0) << "the program did not end:\n" << Log();
}

}  // namespace
