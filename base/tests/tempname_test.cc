// GetTempName over the in-memory test environment: the counter found by a
// scan of the folder's matching files and then only growing (shared by
// every folder and pattern), zero-filled and cut numbers, names that exist
// passed over, a drive root as the folder, the result limits (a path that
// does not fit gives an empty result, never a cut one) and the refusals
// that used to search for ever.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/tempname.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"

namespace {

class TempNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        TestResetTempNameCounter();
        ASSERT_EQ(m_env.MakeDir("/tmp"), 0);
    }
    void TearDown() override
    {
        m_scope.reset();
        ResetDriveMap();
        TestResetTempNameCounter();
    }

    std::string Next(const char* folder, const char* pattern, int size = 200)
    {
        char dst[200];
        std::strcpy(dst, "untouched");
        char* result = GetTempName(folder, pattern, dst, size);
        EXPECT_EQ(result == nullptr, dst[0] == '\0') << "null goes with an empty result";
        return dst;
    }

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

}  // namespace

TEST_F(TempNameTest, CounterStartsAboveTheLargestNumberFound)
{
    ASSERT_TRUE(m_env.PutFile("/tmp/List0007.txt", ""));
    ASSERT_TRUE(m_env.PutFile("/tmp/List0012.txt", ""));
    ASSERT_TRUE(m_env.PutFile("/tmp/List0099.doc", ""));  // another pattern
    ASSERT_TRUE(m_env.PutFile("/tmp/Other0500.txt", ""));
    EXPECT_EQ(Next("C:\\tmp", "List????.txt"), "C:\\tmp\\List0013.txt");
    EXPECT_EQ(Next("C:\\tmp", "List????.txt"), "C:\\tmp\\List0014.txt");
}

TEST_F(TempNameTest, CounterIsSharedAndExistingNamesArePassed)
{
    EXPECT_EQ(Next("C:\\tmp", "a??.tmp"), "C:\\tmp\\a01.tmp");  // none found: 1
    ASSERT_TRUE(m_env.PutFile("/tmp/b02.tmp", ""));
    ASSERT_TRUE(m_env.PutFile("/tmp/b03.tmp", ""));
    EXPECT_EQ(Next("C:\\tmp\\", "b??.tmp"), "C:\\tmp\\b04.tmp");  // no rescan; 2 and 3 exist
    EXPECT_EQ(Next("C:\\tmp", "c?.x"), "C:\\tmp\\c5.x");
    ASSERT_EQ(m_env.MakeDir("/other"), 0);
    EXPECT_EQ(Next("C:\\other", "a??.tmp"), "C:\\other\\a06.tmp");
}

TEST_F(TempNameTest, LongNumbersKeepTheirLastDigits)
{
    ASSERT_TRUE(m_env.PutFile("/tmp/n99.t", ""));
    EXPECT_EQ(Next("C:\\tmp", "n??.t"), "C:\\tmp\\n00.t");  // 100 keeps "00"
    EXPECT_EQ(Next("C:\\tmp", "n??.t"), "C:\\tmp\\n01.t");
}

TEST_F(TempNameTest, DriveRootGetsOneSeparator)
{
    EXPECT_EQ(Next("C:\\", "r???.x"), "C:\\r001.x");
}

TEST_F(TempNameTest, NonDigitsAtTheRunCountAsLowNumbers)
{
    ASSERT_TRUE(m_env.PutFile("/tmp/Listabcd.txt", ""));
    ASSERT_TRUE(m_env.PutFile("/tmp/List04zz.txt", ""));  // leading digits only
    EXPECT_EQ(Next("C:\\tmp", "List????.txt"), "C:\\tmp\\List0005.txt");
}

TEST_F(TempNameTest, RefusalsGiveAnEmptyResult)
{
    EXPECT_EQ(Next("C:\\missing", "a?.x"), "");
    EXPECT_EQ(Next("C:\\tmp", "plain.x"), "");  // no '?' run
    EXPECT_EQ(Next(nullptr, "a?.x"), "");
    EXPECT_EQ(Next("C:\\tmp", nullptr), "");
    char dst[8] = "x";
    EXPECT_EQ(GetTempName("C:\\tmp", "a?.x", nullptr, 10), nullptr);
    EXPECT_EQ(GetTempName("C:\\tmp", "a?.x", dst, 0), nullptr);
    EXPECT_STREQ(dst, "x");
}

TEST_F(TempNameTest, EveryNameTakenEndsTheSearch)
{
    for (char digit = '0'; digit <= '9'; ++digit)
        ASSERT_TRUE(m_env.PutFile(std::string("/tmp/f") + digit + ".x", ""));
    EXPECT_EQ(Next("C:\\tmp", "f?.x"), "");
}

TEST_F(TempNameTest, PathsThatDoNotFitAreNotCut)
{
    // The folder is made so that the result is exactly 118 characters.
    std::string name(118 - std::strlen("C:\\") - std::strlen("\\t01.x"), 'd');
    ASSERT_EQ(m_env.MakeDir("/" + name), 0);
    std::string folder = "C:\\" + name;
    std::string fits = Next(folder.c_str(), "t??.x");
    EXPECT_EQ(fits, folder + "\\t01.x");
    EXPECT_EQ(fits.size(), 118u);

    EXPECT_EQ(Next(folder.c_str(), "tt??.x"), "");   // 119 characters: refused
    EXPECT_EQ(Next(folder.c_str(), "t??.x", 118), "");  // the given size is too small
    EXPECT_EQ(Next(folder.c_str(), "t??.x", 119), folder + "\\t04.x");
}
