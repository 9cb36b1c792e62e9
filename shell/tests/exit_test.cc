// The library's start and end: the run's temporary folder is private
// (mode 0700, an unpredictable name after the program's name) and set for
// the common model; the end lets go of the master and deletes that folder
// without following a link inside it; ending twice is harmless.
#include <sys/stat.h>

#include "common/model/navhistory.h"
#include "common/model/orvhelpers.h"
#include "platform/win/winpath.h"
#include "shell/tests/shelltestkit.h"

using shelltest::ShellTest;

namespace {

TEST_F(ShellTest, TheRunsFolderIsPrivateAndGoesAtTheEndWithoutFollowingLinks)
{
    GuiApp().InitLibrary();
    ASSERT_NE(GuiApp().History(), nullptr);
    LPCSTR folder = OvcGetTemporaryDirectory();
    ASSERT_NE(folder, nullptr);
    const std::string winFolder = folder;
    EXPECT_EQ(winFolder.back(), '\\');
    std::string hostFolder;
    ASSERT_EQ(WinResolvePath(winFolder.c_str(), &hostFolder), 0u);
    while (hostFolder.size() > 1 && hostFolder.back() == '/')
        hostFolder.pop_back();
    // The program is shell_tests: the prefix "shell_testsTemp" keeps its first three characters.
    EXPECT_EQ(shelltest::fs::path(hostFolder).filename().string().rfind("she", 0), 0u)
        << hostFolder;
    struct stat info {};
    ASSERT_EQ(::stat(hostFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link inside points at a folder outside, with a file.
    const shelltest::fs::path outside = m_dir / "outside";
    shelltest::fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "kept";
    shelltest::fs::create_directory_symlink(outside, shelltest::fs::path(hostFolder) / "link");
    std::ofstream(shelltest::fs::path(hostFolder) / "page.htm") << "x";

    Start();
    _OrvGuiExit();
    EXPECT_FALSE(shelltest::fs::exists(shelltest::fs::symlink_status(hostFolder)));
    EXPECT_TRUE(shelltest::fs::exists(outside / "keep.txt"));
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
    EXPECT_EQ(GuiApp().History(), nullptr);
    EXPECT_EQ(GuiApp().StorageMaster(), nullptr);

    // Again: nothing is left to do.
    _OrvGuiExit();
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
    EXPECT_TRUE(shelltest::fs::exists(outside / "keep.txt"));
}

}  // namespace
