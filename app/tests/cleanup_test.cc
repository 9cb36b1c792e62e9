// What the program removes at exit: the temporary registry key with two
// levels of sub-keys; the -TmpDir folder, which is never the root, the home
// or the program's folder nor above them, and whose links are removed, not
// followed.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/orvcleanup.h"
#include "app/tests/apptestkit.h"

namespace {

namespace fs = std::filesystem;

TEST(OrvCleanup, RegistryKeyWithItsSubKeys)
{
    ClAppTestFolder folder;
    HKEY key = nullptr;
    for (const char* path : {"Software\\Z9_Temp_orv\\a\\a1", "Software\\Z9_Temp_orv\\a\\a2",
                             "Software\\Z9_Temp_orv\\b", "Software\\Z9_Temp_orvx"}) {
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    EXPECT_EQ(OrvDeleteRegKeyTree(HKEY_CURRENT_USER, "Software\\Z9_Temp_orv"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists("Software\\Z9_Temp_orv"));
    EXPECT_TRUE(KeyExists("Software\\Z9_Temp_orvx"));
    EXPECT_EQ(OrvDeleteRegKeyTree(HKEY_CURRENT_USER, "Software\\Z9_Temp_orv"), ERROR_FILE_NOT_FOUND);
}

TEST(OrvCleanup, FoldersThatAreNeverDeleted)
{
    ClAppTestFolder folder;
    const std::string home = folder.File("home");
    const std::string program = folder.File("opt/orv/bin");
    fs::create_directories(home);
    fs::create_directories(program);
    fs::create_directories(folder.File("tmp"));
    fs::create_symlink(home, folder.File("linktohome"));
    struct {
        std::string m_folder;
        bool m_deletable;
    } const cases[] = {
        {"/", false},
        {home, false},
        {home + "/", false},
        {home + "/..", false},
        {folder.Path(), false},
        {program, false},
        {folder.File("opt"), false},
        {folder.File("linktohome"), false},
        {"", false},
        {folder.File("tmp"), true},
        {home + "/sub", true},
        {folder.File("opt/orv/bin2"), true},
        {folder.File("missing"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_folder);
        EXPECT_EQ(OrvTmpDirDeletable(c.m_folder, home, program), c.m_deletable);
    }
}

TEST(OrvCleanup, DeletesContentsWithoutFollowingLinks)
{
    ClAppTestFolder folder;
    const std::string outside = folder.File("outside");
    const std::string tmp = folder.File("tmp");
    fs::create_directories(outside);
    folder.Write("outside/kept.txt", "kept");
    fs::create_directories(tmp + "/sub/deeper");
    folder.Write("tmp/sub/deeper/file.txt", "x");
    fs::create_symlink(outside, tmp + "/link");
    EXPECT_TRUE(OrvDeleteTmpDir(tmp));
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_TRUE(fs::exists(outside + "/kept.txt"));

    // A -TmpDir that is itself a link to a folder is not emptied through it.
    fs::create_symlink(outside, folder.File("tmplink"));
    OrvDeleteTmpDir(folder.File("tmplink"));
    EXPECT_TRUE(fs::exists(outside + "/kept.txt"));
}

}  // namespace
