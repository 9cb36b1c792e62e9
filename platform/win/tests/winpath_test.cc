// Windows-style paths: full forms (separators, "." and "..", drive-relative
// and rooted forms, the length limit, the buffer rules of
// GetFullPathNameA), resolution to host paths through the drive map with
// case-insensitive lookup component by component (Windows-1251 names, UTF-8
// on disk), the way back from host paths, the drive map from ORV_DRIVES and
// GetDriveTypeA. Resolution runs over the in-memory test environment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "platform/win/drives.h"
#include "platform/win/hresult.h"
#include "platform/win/testenv.h"
#include "platform/win/winpath.h"

namespace {

// A u8 literal is UTF-8 whatever character set the plain literals are compiled in, so it suits
// names on the host disk. In C++20 its type is char8_t, which does not convert to std::string;
// reading its bytes through const char* is allowed.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Installs a test environment with a small tree, a current directory of
// C:\Data, and a clean drive map; restores all of it afterwards.
class WinPathTest : public ::testing::Test {
protected:
    // The order matters. The old directory is read while the former environment is still in place,
    // and only then does m_scope install m_env. The tree and the drive map must be ready before
    // the last call, because SetCurrentDirectoryA fails for a folder that does not exist.
    void SetUp() override
    {
        char saved[MAX_PATH];
        ASSERT_GT(GetCurrentDirectoryA(sizeof saved, saved), 0u);
        m_savedCurrent = saved;
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ASSERT_TRUE(m_env.PutFile("/Data/Sub/File.TXT", "x"));
        ASSERT_TRUE(m_env.PutFile(U8(u8"/Data/Сводка/Отчёт.htm"), "y"));
        ASSERT_EQ(m_env.MakeDir("/media"), 0);
        ASSERT_EQ(m_env.MakeDir("/media/cd"), 0);
        ResetDriveMap();
        ASSERT_TRUE(SetCurrentDirectoryA("C:\\Data"));
    }

    // The former environment comes back first, since the saved directory belongs to it. Mappings
    // added by the test are dropped next, so that the saved path is looked up through a fresh map.
    void TearDown() override
    {
        m_scope.reset();
        ResetDriveMap();
        SetCurrentDirectoryA(m_savedCurrent.c_str());
    }

    // Declared before m_scope and so destroyed after it, because the scope was given a pointer to
    // this object.
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    std::string m_savedCurrent;
};

TEST_F(WinPathTest, FullPathForms)
{
    // The text and the current directory decide the result; C:\a need not exist. In C:\a\b\..\c
    // the ".." removes b, giving C:\a\c, while in C:\..\..\x nothing is left to remove and the
    // root stays. C:f continues the current directory C:\Data, but D:x, on another drive, starts
    // at that drive's root.
    struct {
        const char* m_in;
        const char* m_full;
        const char* m_filePart;  // null: ends in a separator
    } const cases[] = {
        {"C:\\a\\b\\..\\c", "C:\\a\\c", "c"},
        {"c:/a//b/", "C:\\a\\b\\", nullptr},
        {"C:\\..\\..\\x", "C:\\x", "x"},
        {"C:\\a\\.", "C:\\a", "a"},
        {"C:\\", "C:\\", nullptr},
        {"\\\\srv\\share\\x\\..\\y", "\\\\srv\\share\\y", "y"},
        {"//srv/share", "\\\\srv\\share", "share"},
        {"sub\\f.txt", "C:\\Data\\sub\\f.txt", "f.txt"},
        {".", "C:\\Data", "Data"},
        {"..\\..", "C:\\", nullptr},
        {"C:", "C:\\Data", "Data"},
        {"C:f", "C:\\Data\\f", "f"},
        {"D:x", "D:\\x", "x"},
        {"/tmp/x", "C:\\tmp\\x", "x"},
        {"\\tmp\\x", "C:\\tmp\\x", "x"},
    };
    for (const auto& c : cases) {
        char buffer[MAX_PATH];
        // Starts non-null, so a null seen afterwards must have been stored by the call.
        char* filePart = buffer;
        DWORD length = GetFullPathNameA(c.m_in, sizeof buffer, buffer, &filePart);
        EXPECT_EQ(std::string(buffer), c.m_full) << c.m_in;
        EXPECT_EQ(length, std::strlen(c.m_full)) << c.m_in;
        if (c.m_filePart)
            EXPECT_STREQ(filePart ? filePart : "<null>", c.m_filePart) << c.m_in;
        else
            EXPECT_EQ(filePart, nullptr) << c.m_in;
    }
}

TEST_F(WinPathTest, FullPathBufferRulesAndRefusals)
{
    char buffer[8] = "unset";
    // The path has 9 characters and needs 10 bytes. Given 8, the call returns 10 and leaves the
    // buffer alone; given exactly 10, it returns 9. A result below the size passed is therefore a
    // length, and a larger one is the size to provide.
    EXPECT_EQ(GetFullPathNameA("C:\\abcdef", 8, buffer, nullptr), 10u);  // size needed, NUL included
    EXPECT_STREQ(buffer, "unset");
    EXPECT_EQ(GetFullPathNameA("C:\\abcdef", 0, nullptr, nullptr), 10u);
    char exact[10];
    EXPECT_EQ(GetFullPathNameA("C:\\abcdef", 10, exact, nullptr), 9u);
    EXPECT_STREQ(exact, "C:\\abcdef");

    struct {
        const char* m_in;
        DWORD m_error;
    } const refusals[] = {
        {"", ERROR_INVALID_NAME},
        {"\\\\srv", ERROR_INVALID_NAME},
        {"\\\\srv\\", ERROR_INVALID_NAME},
    };
    for (const auto& r : refusals) {
        // Cleared for each case, because the cases share one expected code and a value left by the
        // case before would hide a call that sets none.
        SetLastError(0);
        EXPECT_EQ(GetFullPathNameA(r.m_in, sizeof exact, exact, nullptr), 0u) << r.m_in;
        EXPECT_EQ(GetLastError(), r.m_error) << r.m_in;
    }
    // 263 characters. The result is 0 and not a needed size, although exact is too small as well:
    // the length limit takes precedence over the buffer rule.
    std::string tooLong = "C:\\" + std::string(MAX_PATH, 'a');
    EXPECT_EQ(GetFullPathNameA(tooLong.c_str(), sizeof exact, exact, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    std::string longest = "C:\\" + std::string(MAX_PATH - 4, 'a');  // MAX_PATH - 1 characters: allowed
    std::string full;
    // WinFullPath returns the error code itself, with 0 for success, so GetLastError is not
    // consulted.
    EXPECT_EQ(WinFullPath(longest.c_str(), &full), 0u);
    EXPECT_EQ(WinFullPath(nullptr, &full), ERROR_INVALID_PARAMETER);
}

TEST_F(WinPathTest, ResolvesIgnoringCaseComponentByComponent)
{
    // Both roots are mapped in one spelling and used in another below, which shows that drive
    // letters and share names match regardless of case.
    ASSERT_TRUE(SetDriveMapping("d:", "/media/cd"));
    ASSERT_TRUE(SetDriveMapping("\\\\Srv\\Share", "/media"));
    // Components found on disk take the disk's spelling; from the first missing one on, the text
    // is kept as given and the call still succeeds. For C:\DATA\Missing\X\y, DATA is found as Data
    // and Missing is not found, which gives /Data/Missing/X/y.
    struct {
        const char* m_in;
        // A std::string and not a pointer, because U8 returns a temporary whose characters would
        // be gone once the table is built.
        std::string m_host;
    } const cases[] = {
        {"C:\\data\\sub\\file.txt", "/Data/Sub/File.TXT"},
        {"c:/DATA/sub\\FILE.txt", "/Data/Sub/File.TXT"},
        {"\\data\\sub\\file.txt", "/Data/Sub/File.TXT"},
        {"/Data/Sub/File.TXT", "/Data/Sub/File.TXT"},
        {"sub\\FILE.TXT", "/Data/Sub/File.TXT"},
        {"C:\\data\\.\\sub\\..\\SUB\\file.txt", "/Data/Sub/File.TXT"},
        {"C:\\data\\sub\\new.txt", "/Data/Sub/new.txt"},
        {"C:\\DATA\\Missing\\X\\y", "/Data/Missing/X/y"},
        {"C:\\data\\СВОДКА\\отчёт.HTM", U8(u8"/Data/Сводка/Отчёт.htm")},
        {"C:\\data\\сводка\\Новый", U8(u8"/Data/Сводка/Новый")},
        {"C:\\", "/"},
        {"D:\\", "/media/cd"},
        {"d:\\x\\y", "/media/cd/x/y"},
        {"\\\\srv\\SHARE\\CD", "/media/cd"},
    };
    for (const auto& c : cases) {
        std::string host;
        EXPECT_EQ(WinResolvePath(c.m_in, &host), 0u) << c.m_in;
        EXPECT_EQ(host, c.m_host) << c.m_in;
    }
}

TEST_F(WinPathTest, ResolutionRefusals)
{
    // An unknown drive and an unknown share give different codes. In the control character case
    // the literal is split because a hex escape takes every hex digit that follows, so the b would
    // become part of it.
    struct {
        const char* m_in;
        DWORD m_error;
    } const cases[] = {
        {"Q:\\x", ERROR_PATH_NOT_FOUND},
        {"\\\\nobody\\share\\x", ERROR_BAD_NETPATH},
        {"C:\\data\\a*b", ERROR_INVALID_NAME},
        {"C:\\data\\a?b", ERROR_INVALID_NAME},
        {"C:\\data\\a|b", ERROR_INVALID_NAME},
        {"C:\\data\\a\"b", ERROR_INVALID_NAME},
        {"C:\\data\\a\x01" "b", ERROR_INVALID_NAME},
        {"C:\\data\\a:b", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        std::string host;
        EXPECT_EQ(WinResolvePath(c.m_in, &host), c.m_error) << c.m_in;
    }
}

TEST_F(WinPathTest, HostPathsBackToWindowsForm)
{
    // The trailing slash must not matter: /media/cd without it still maps to the root D:\.
    ASSERT_TRUE(SetDriveMapping("D:", "/media/cd/"));
    ASSERT_TRUE(SetDriveMapping("\\\\srv\\share", "/mnt/share"));
    // C: stands for "/" and so contains each of these paths, yet the longer mapping wins:
    // /media/cd/a/b loses /media/cd and becomes D:\a\b.
    struct {
        std::string m_host;
        const char* m_win;
    } const cases[] = {
        {"/tmp/x", "C:\\tmp\\x"},
        {"/", "C:\\"},
        {"/media/cd", "D:\\"},
        {"/media/cd/a/b", "D:\\a\\b"},
        {"/media/cdrom", "C:\\media\\cdrom"},  // a longer name is not inside the folder
        {"/mnt/share/q", "\\\\srv\\share\\q"},
        {U8(u8"/Data/Сводка"), "C:\\Data\\Сводка"},
    };
    for (const auto& c : cases) {
        std::string win;
        EXPECT_TRUE(WinPathFromHost(c.m_host, &win)) << c.m_host;
        EXPECT_EQ(win, c.m_win) << c.m_host;
    }
    std::string win;
    EXPECT_FALSE(WinPathFromHost("relative", &win));
    EXPECT_FALSE(WinPathFromHost("/tmp/\xE6\x97\xA5", &win));  // no Windows-1251 form
}

TEST_F(WinPathTest, CurrentDirectory)
{
    char buffer[MAX_PATH];
    ASSERT_TRUE(SetCurrentDirectoryA("c:/data/"));
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 7u);
    EXPECT_STREQ(buffer, "C:\\data");  // the name as given, made full, as Windows keeps it
    // C:\data needs 7 characters and a NUL, so the call asks for 8 and leaves the 4-byte buffer as
    // it was.
    char small[4] = "xyz";
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), 8u);
    EXPECT_STREQ(small, "xyz");

    EXPECT_FALSE(SetCurrentDirectoryA("C:\\nowhere"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\data\\sub\\file.txt"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // A relative name also shows that the two failed calls above left C:\data current.
    EXPECT_TRUE(SetCurrentDirectoryA("sub\\"));
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 11u);
    EXPECT_STREQ(buffer, "C:\\data\\sub");
}

TEST_F(WinPathTest, DriveTypes)
{
    ASSERT_TRUE(SetDriveMapping("D:", "/media/cd", DRIVE_CDROM));
    // A mapping may name a folder that does not exist; the drive then reports DRIVE_NO_ROOT_DIR
    // below.
    ASSERT_TRUE(SetDriveMapping("E:", "/media/gone"));
    ASSERT_TRUE(SetDriveMapping("\\\\srv\\share", "/media"));
    struct {
        const char* m_root;
        UINT m_type;
    } const cases[] = {
        {"C:\\", DRIVE_FIXED},   {"c:", DRIVE_FIXED},         {"C:/", DRIVE_FIXED},
        {"D:\\", DRIVE_CDROM},   {"E:\\", DRIVE_NO_ROOT_DIR}, {"Q:\\", DRIVE_NO_ROOT_DIR},
        {"\\\\srv\\share\\", DRIVE_REMOTE}, {"\\\\srv\\share", DRIVE_REMOTE},
        {"\\\\srv\\other\\", DRIVE_NO_ROOT_DIR}, {"C:\\Data\\", DRIVE_NO_ROOT_DIR},
        {"xyz", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDriveTypeA(c.m_root), c.m_type) << c.m_root;
    EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_FIXED);  // the current directory's drive
    EXPECT_TRUE(SetDriveMapping("D:", ""));
    EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_FALSE(SetDriveMapping("DD:", "/x"));
}

TEST(DriveMapEnvironment, ReadsOrvDrives)
{
    setenv("ORV_DRIVES", "D=/media/cdrom,cdrom;\\\\srv\\share=/mnt/share;E=relative;bogus;F=/f,unknown", 1);
    // The variable is read during this call, so it can be removed at once and the lookups below
    // still see its entries. Entries without "=" or with a relative folder are skipped and do not
    // stop the ones after them.
    ResetDriveMap();
    unsetenv("ORV_DRIVES");
    std::string folder;
    UINT type = 0;
    ASSERT_TRUE(LookupDrive("d:", &folder, &type));
    EXPECT_EQ(folder, "/media/cdrom");
    EXPECT_EQ(type, DRIVE_CDROM);
    ASSERT_TRUE(LookupDrive("//SRV/Share", &folder, &type));
    EXPECT_EQ(folder, "/mnt/share");
    EXPECT_EQ(type, DRIVE_REMOTE);
    ASSERT_TRUE(LookupDrive("F:", &folder, &type));
    EXPECT_EQ(folder, "/f,unknown");  // not a type word: part of the folder name
    EXPECT_EQ(type, DRIVE_FIXED);
    EXPECT_FALSE(LookupDrive("E:", &folder, &type));
    // C: has no entry in the variable and falls back to the host root.
    ASSERT_TRUE(LookupDrive("C:", &folder, &type));
    EXPECT_EQ(folder, "/");
    // With the variable gone this drops the entries, so they do not reach tests that run later in
    // the process.
    ResetDriveMap();
    EXPECT_FALSE(LookupDrive("D:", &folder, &type));
}

}  // namespace
