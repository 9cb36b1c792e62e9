// Duplicating a base in the program itself (run under xvfb-run; skipped
// without a display), on the compiled test base with the program's
// configuration (programrunkit.h), as a user does it: "Дублирование БД..."
// chosen from the base window's "Действие" menu with the keys, a new name
// and folder typed into the dialog, Enter. The duplication asks the
// program to read its list of bases again while the dialog's own loop
// still runs; the dialog then closes, and the new base is listed: a second
// `orv` hands over the new base's address and its window opens, the status
// bar naming the new base. The program ends with status 0 on SIGTERM.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/uiaction.h>

#include "platform/ui/uiapp.h"
#include "platform/win/profile.h"
#include "shell/tests/window/programrunkit.h"
#include "shell/tests/window/shownwindows.h"

namespace {

namespace fs = std::filesystem;

// Long, so that the status bar's "База документов: NAME" reaches far
// beyond where it ends for the sample base ("Help").
constexpr char kNewName[] = "Copy of the help pages";
constexpr char kNewFolder[] = "Copy";

bool Shown(const std::string& title)
{
    const std::vector<std::string> titles = shownwindows::Titles();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// Whether the status bar (the main window fills the screen: its last
// rows) shows letters between x and x + width: from 100 on, "База
// документов: NAME" names the active base; from 190 on, by a name as long
// as kNewName.
bool StatusShowsText(const wxImage& screen, int x, int width)
{
    // Dark letters on the bar's light: the display's black alone is no text.
    const wxRect band(x, screen.GetHeight() - 22, width, 16);
    return UiTestAnyPixel(screen, band, [](int r, int g, int b) { return r + g + b > 600; }) &&
           UiTestAnyPixel(screen, band, [](int r, int g, int b) { return r + g + b < 240; });
}

bool ShowsABase(const wxImage& screen)
{
    return StatusShowsText(screen, 100, 60);
}

bool ShowsTheNewName(const wxImage& screen)
{
    return StatusShowsText(screen, 190, 230);
}

class DuplicateRunTest : public programrun::Fixture {
protected:
    DuplicateRunTest() { m_shotPrefix = "duplicaterun_"; }
};

TEST_F(DuplicateRunTest, TheDialogClosesAndTheNewBaseIsListed)
{
    Start("");
    ASSERT_TRUE(WaitForScreen("start", ShowsABase, 90))
        << "no base window; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    UiTestRunFor(1000);
    ASSERT_FALSE(ShowsTheNewName(UiTestShot("duplicaterun_start.png")));

    // "Действие", then up from its first entry, round to its end: "Список
    // БД...", "Экспорт БД...", "Дублирование БД...".
    wxUIActionSimulator input;
    for (int key : {WXK_F10, WXK_RIGHT, WXK_UP, WXK_UP, WXK_UP, WXK_RETURN}) {
        input.Char(key);
        UiTestRunFor(800);
    }
    const std::string dialog = UiText("Копирование БД").utf8_string();
    ASSERT_TRUE(WaitFor([&] { return Shown(dialog); }, 30)) << "no duplicate dialog:\n" << Log();
    // What a window manager does for a window that opens.
    ASSERT_TRUE(shownwindows::Focus(dialog));
    UiTestRunFor(300);
    // The new name's text is selected; Tab selects the folder's.
    input.Text(kNewName);
    input.Char(WXK_TAB);
    UiTestRunFor(200);
    input.Text(kNewFolder);
    UiTestRunFor(200);
    input.Char(WXK_RETURN);

    EXPECT_TRUE(WaitFor([&] { return !Shown(dialog); }, 60)) << "the dialog stays:\n" << Log();
    ASSERT_TRUE(Running()) << Log();
    // The windows the new configuration closed open again on it. Opening
    // the base again is the start's work (its word forms' dictionary read
    // anew), so it gets the start's time: a sanitizer build on a loaded
    // machine took longer than half a minute.
    EXPECT_TRUE(WaitForScreen("rebuilt", ShowsABase, 90)) << "no base window after the rebuild:\n" << Log();
    EXPECT_EQ(Log().find("Open DB failed"), std::string::npos) << Log();
    const std::string newIni = (m_dir / "Database" / kNewFolder / "Copy.ini").string();
    char id[64] = "";
    GetPrivateProfileStringA("St\\Copy\\Copy", "DBID", "", id, sizeof id, newIni.c_str());
    ASSERT_NE(id[0], '\0') << "no new base in " << newIni;
    std::ifstream list(m_dir / "OrvDbLst.ini", std::ios::binary);
    const std::string listed((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    EXPECT_NE(listed.find("[St,Database\\Copy\\Copy.ini]"), std::string::npos) << listed;

    // The program knows the new base: its address opens its window.
    EXPECT_EQ(StartSecond(std::string("OrvP://") + id + "/<PilotID>"), 0);
    EXPECT_TRUE(WaitForScreen("listed", ShowsTheNewName, 30)) << "no window of the new base:\n" << Log();
    EXPECT_EQ(Stop(), 0) << Log();
}

}  // namespace
