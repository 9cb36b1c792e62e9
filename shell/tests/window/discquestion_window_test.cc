// A base's disc in the program itself (run under xvfb-run; skipped
// without a display): the compiled test base lies on a hard disk, but its
// configuration names a disc label, as a base copied from its disc does.
// A hard disk takes no disc, so nobody is asked to insert one: the base's
// window opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/tests/window/programrunkit.h"
#include "shell/tests/window/shownwindows.h"

namespace {

namespace fs = std::filesystem;

class DiscQuestionTest : public programrun::Fixture {
protected:
    // How many of the program's windows the display shows: its main
    // window, and the box while one is asked.
    static int ProgramWindows() { return static_cast<int>(shownwindows::Titles().size()); }
    static std::string AllTitles()
    {
        std::string all;
        for (const std::string& title : shownwindows::Titles())
            all += "[" + title + "] ";
        return all;
    }
};

TEST_F(DiscQuestionTest, ABaseOnAHardDiskOpensWithoutAskingForItsDisc)
{
    // The base's configuration names the disc it would come on.
    const fs::path ini = compiledbase::BaseFolder(m_dir) / "Help.ini";
    std::ifstream in(ini, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::string configuration = text.str();
    const size_t label = configuration.find("CDRomLabel =");
    ASSERT_NE(label, std::string::npos);
    configuration.insert(label + std::string("CDRomLabel =").size(), " NODISC");
    std::ofstream(ini, std::ios::binary) << configuration;

    Start("OrvP://" + m_baseId + "/{00000000-0000-0000-0000-000000000000}");
    // The base's window shows, or a box beside the main window asks.
    ASSERT_TRUE(WaitFor([] { return ProgramWindows() >= 2 || ClientAreaShowsAWindow("discquestion.png"); }, 60))
        << "nothing shown: " << AllTitles() << "\n"
        << Log();
    UiTestRunFor(2000);
    EXPECT_EQ(ProgramWindows(), 1) << "a box asks: " << AllTitles();
    EXPECT_TRUE(ClientAreaShowsAWindow("discquestion.png")) << "the base's window is not shown";
    EXPECT_TRUE(Running()) << Log();
    EXPECT_EQ(Stop(), 0) << Log();
}

}  // namespace
