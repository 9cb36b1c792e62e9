// Folder helpers over the in-memory test environment (drive C: is its
// root): IsDirExist for roots, folders with and without a trailing slash,
// files and over-long paths; GetFileSizeX; DirCreator one level at a time;
// DirMustExist stepping at each '\' behind a drive or a network share,
// its length limit (256 characters and more are refused without creating
// anything) and the failures it reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/srvdirs.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"

namespace {

class SrvDirsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        ASSERT_TRUE(m_env.PutFile("/data/file.txt", "12345"));
    }
    void TearDown() override
    {
        m_scope.reset();
        ResetDriveMap();
    }

    std::vector<std::string> MadeFolders()
    {
        std::vector<std::string> made;
        for (const ClTestLogEntry& e : m_env.Log()) {
            if (e.m_kind == ClTestLogEntry::kMakeDir)
                made.push_back(e.m_path);
        }
        return made;
    }

    bool IsFolder(const std::string& host)
    {
        ClOsFileInfo info;
        return m_env.Stat(host, &info) == 0 && info.m_isDir;
    }

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

}  // namespace

TEST_F(SrvDirsTest, IsDirExist)
{
    struct Case { std::string path; int want; };
    const Case cases[] = {
        {"C:\\", 1}, {"C:", 1},  // drive roots go by the drive's type
        {"C:\\data", 1}, {"C:\\data\\", 1}, {"c:/DATA/", 1},
        {"C:\\data\\file.txt", 0},  // a file is no folder
        {"C:\\missing", 0}, {"", 0},
        {"C:\\" + std::string(300, 'a'), 0},  // over-long
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDirExist(c.path.c_str()), c.want) << c.path;
    EXPECT_EQ(IsDirExist(nullptr), 0);
}

TEST_F(SrvDirsTest, GetFileSizeX)
{
    EXPECT_EQ(GetFileSizeX("C:\\data\\file.txt"), 5);
    EXPECT_EQ(GetFileSizeX("c:/data/FILE.TXT"), 5);
    EXPECT_EQ(GetFileSizeX("C:\\data\\missing.txt"), -1);
    EXPECT_EQ(GetFileSizeX(nullptr), -1);
}

TEST_F(SrvDirsTest, DirCreatorMakesOneLevel)
{
    EXPECT_EQ(DirCreator("C:\\data"), 0);  // exists already
    EXPECT_EQ(DirCreator("C:\\data\\new"), 0);
    EXPECT_TRUE(IsFolder("/data/new"));
    EXPECT_EQ(DirCreator("C:\\x\\y"), -1);  // two levels missing
    EXPECT_FALSE(IsFolder("/x"));
    EXPECT_EQ(DirCreator("C:\\data\\file.txt"), -1);
    EXPECT_EQ(DirCreator(nullptr), -1);
}

TEST_F(SrvDirsTest, DirMustExistCreatesEachLevel)
{
    struct Case { const char* path; int want; std::vector<std::string> made; };
    const Case cases[] = {
        {"C:\\a\\b\\c", 0, {"/a", "/a/b", "/a/b/c"}},
        {"C:\\t\\u\\", 0, {"/t", "/t/u"}},          // one trailing '\' is dropped
        {"C:\\data\\d", 0, {"/data/d"}},             // existing levels are passed
        {"C:\\data", 0, {}},
        {"C:\\", -1, {}},                            // nothing left to create
        {"C:/s/t", -1, {}},                          // only '\' separates steps: one step, two levels
        {"C:\\data\\file.txt\\x", -1, {}},           // a file in the way
        {"", -1, {}},
    };
    for (const Case& c : cases) {
        m_env.ClearLog();
        EXPECT_EQ(DirMustExist(c.path), c.want) << c.path;
        EXPECT_EQ(MadeFolders(), c.made) << c.path;
    }
    EXPECT_EQ(DirMustExist(nullptr), -1);
}

TEST_F(SrvDirsTest, DirMustExistPassesServerAndShare)
{
    ASSERT_EQ(m_env.MakeDir("/net"), 0);
    ASSERT_TRUE(SetDriveMapping("\\\\srv\\share", "/net"));
    m_env.ClearLog();
    EXPECT_EQ(DirMustExist("\\\\srv\\share\\a\\b"), 0);
    EXPECT_EQ(MadeFolders(), (std::vector<std::string>{"/net/a", "/net/a/b"}));
    EXPECT_EQ(DirMustExist("\\\\srv\\share"), -1);  // no fourth separator
    EXPECT_EQ(DirMustExist("\\\\srv\\share\\"), -1);
}

TEST_F(SrvDirsTest, DirMustExistRefusesPathsOf256CharactersOrMore)
{
    // "C:\" + 251 characters = 254 with the trailing separator dropped from 255.
    std::string longest = "C:\\" + std::string(100, 'p') + "\\" + std::string(150, 'q') + "\\";
    ASSERT_EQ(longest.size(), 255u);
    EXPECT_EQ(DirMustExist(longest.c_str()), 0);
    EXPECT_TRUE(IsFolder("/" + std::string(100, 'p') + "/" + std::string(150, 'q')));

    std::string tooLong = "C:\\" + std::string(100, 'r') + "\\" + std::string(152, 's');
    ASSERT_EQ(tooLong.size(), 256u);
    m_env.ClearLog();
    EXPECT_EQ(DirMustExist(tooLong.c_str()), -1);
    EXPECT_TRUE(MadeFolders().empty());
}
