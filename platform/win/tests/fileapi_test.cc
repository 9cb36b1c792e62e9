// The kernel-style file functions over the in-memory test environment:
// creation dispositions and their last errors, reading, writing and the file
// pointer, sharing between opens, host failures turned into last errors,
// read-only files, folders, copy and move, find patterns and listings, the
// temporary folder, and time conversions.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win/drives.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/testenv.h"

namespace {

class FileApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // While the scope lives, the file functions work on m_env, so a test can prepare and
        // inspect files there directly. It has to come before the folder and file calls of the
        // tests.
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        // The tests count on C: standing for the host's root, so that C:\W\f reaches /w/f;
        // resetting removes whatever mapping an earlier test left.
        ResetDriveMap();
        ASSERT_EQ(m_env.MakeDir("/w"), 0);
    }
    void TearDown() override { m_scope.reset(); }

    // The marker tells a missing file from an empty one, which the disposition table and the
    // delete-on-close test depend on.
    std::string Bytes(const std::string& host)
    {
        std::string bytes;
        return m_env.GetFile(host, &bytes) ? bytes : "<missing>";
    }

    // Declared before the scope, which holds a pointer to it, so even without TearDown the scope
    // would be destroyed first.
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

// Shares reading and writing unless told otherwise, so tests that are not about sharing can hold
// two handles on one file.
HANDLE Open(const char* name, DWORD access, DWORD disposition, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE)
{
    return CreateFileA(name, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(FileApiTest, CreationDispositions)
{
    // m_exists says whether the file holds "old" beforehand and m_after what it holds once the
    // handle is closed. Nothing is written in between, so a changed content is the work of the
    // disposition. ERROR_ALREADY_EXISTS goes with a successful open in the CREATE_ALWAYS and
    // OPEN_ALWAYS rows: the handle is valid and the code merely tells that the file was there.
    struct {
        DWORD m_disposition;
        bool m_exists;
        bool m_opens;
        DWORD m_error;
        const char* m_after;
    } const cases[] = {
        {CREATE_NEW, false, true, NO_ERROR, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, NO_ERROR, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
        {OPEN_EXISTING, true, true, NO_ERROR, "old"},
        {OPEN_ALWAYS, false, true, NO_ERROR, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
        {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
        {0, true, false, ERROR_INVALID_PARAMETER, "old"},
    };
    for (const auto& c : cases) {
        (void)m_env.RemoveFile("/w/f");
        if (c.m_exists) {
            ASSERT_TRUE(m_env.PutFile("/w/f", "old"));
        }
        // An unlikely value, so rows expecting NO_ERROR prove that a successful open clears the
        // last error and does not just leave it alone.
        SetLastError(12345);
        HANDLE h = Open("C:\\W\\f", GENERIC_READ | GENERIC_WRITE, c.m_disposition);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.m_opens) << c.m_disposition << "/" << c.m_exists;
        EXPECT_EQ(GetLastError(), c.m_error) << c.m_disposition << "/" << c.m_exists;
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        EXPECT_EQ(Bytes("/w/f"), c.m_after) << c.m_disposition << "/" << c.m_exists;
    }
    // A missing folder on the way gives "path not found", unlike the missing file in the table. A
    // folder opened as a file is denied, and a drive letter without a mapping counts as a missing
    // path.
    EXPECT_EQ(Open("C:\\w\\nofolder\\f", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(Open("C:\\w", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Open("Q:\\f", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileApiTest, ReadWriteAndThePointer)
{
    HANDLE h = Open("C:\\w\\data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    // Ten bytes were written, so the pointer stands at 10 and moving back 4 gives 6.
    EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_CURRENT), 6u);
    char buffer[16] = {};
    // Sixteen bytes are asked for and four remain. A short read is a success, and done tells how
    // much arrived.
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "6789");
    ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u);  // at the end: success with nothing read

    // The end is at 10, so -11 would land at -1. A negative position is refused with its own
    // error.
    EXPECT_EQ(SetFilePointer(h, -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // 0xFFFFFFFF is a valid low part when the high part is asked for.
    LONG high = -1;
    SetLastError(99);
    EXPECT_EQ(SetFilePointer(h, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    // The same low part with high part 0 is position 4294967295, which is valid. The return value
    // equals INVALID_SET_FILE_POINTER in both cases, so only the last error tells them apart, and
    // a success has to reset the ERROR_NEGATIVE_SEEK left by the call before.
    high = 0;
    EXPECT_EQ(SetFilePointer(h, static_cast<LONG>(0xFFFFFFFF), &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), NO_ERROR);
    EXPECT_EQ(high, 0);
    // Moves to 4294967296 + 5; the low part is returned and the high part comes back through the
    // pointer.
    high = 1;
    EXPECT_EQ(SetFilePointer(h, 5, &high, FILE_BEGIN), 5u);
    EXPECT_EQ(high, 1);
    LARGE_INTEGER move, now;
    move.QuadPart = 4;
    // Brings the pointer back to 4 because SetEndOfFile cuts the file where the pointer stands. Of
    // the ten bytes "0123" remain.
    ASSERT_TRUE(SetFilePointerEx(h, move, &now, FILE_BEGIN));
    EXPECT_EQ(now.QuadPart, 4);
    ASSERT_TRUE(SetEndOfFile(h));

    // Starts at 7 to show that the high part is written even when it is zero.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 4u);
    EXPECT_EQ(sizeHigh, 0u);
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 4);
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(Bytes("/w/data.bin"), "0123");

    // The handle was closed just above, so a second close and a read must both be refused.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(h, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileApiTest, AccessOfTheHandle)
{
    ASSERT_TRUE(m_env.PutFile("/w/f", "abc"));
    // The right to read or write belongs to the handle, not to the file: the same file is open
    // through two handles and each refuses what it was not opened for.
    HANDLE reader = Open("C:\\w\\f", GENERIC_READ, OPEN_EXISTING);
    DWORD done = 0;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Changing the length counts as writing, so a reading handle may not do it.
    EXPECT_FALSE(SetEndOfFile(reader));
    HANDLE writer = Open("C:\\w\\f", GENERIC_WRITE, OPEN_EXISTING);
    char c;
    EXPECT_FALSE(ReadFile(writer, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
    CloseHandle(writer);
}

TEST_F(FileApiTest, SharingBetweenOpens)
{
    ASSERT_TRUE(m_env.PutFile("/w/f", "abc"));
    // The check runs both ways: the second open's access must be allowed by the first one's share
    // mode, and the first one's access by the second's share mode. In the third row the second
    // wants to write while the first shares reading only; in the fourth the first is writing and
    // the second does not share that.
    struct {
        DWORD m_firstAccess, m_firstShare, m_secondAccess, m_secondShare;
        bool m_secondOpens;
    } const cases[] = {
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // second must share writing
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE,
         FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    for (const auto& c : cases) {
        HANDLE first = Open("C:\\w\\f", c.m_firstAccess, OPEN_EXISTING, c.m_firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // Spelled in another case on purpose: sharing is a matter of the file, so a different
        // spelling must not slip past the first open.
        HANDLE second = Open("C:\\W\\F", c.m_secondAccess, OPEN_EXISTING, c.m_secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.m_secondOpens);
        if (second == INVALID_HANDLE_VALUE)
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        else
            CloseHandle(second);
        CloseHandle(first);
    }
    // Asks for exclusive use, which fails if one of the handles above is still registered.
    HANDLE after = Open("C:\\w\\f", GENERIC_READ, OPEN_EXISTING, 0);  // all closed: nothing in the way
    EXPECT_NE(after, INVALID_HANDLE_VALUE);
    CloseHandle(after);
}

TEST_F(FileApiTest, HostFailuresBecomeTheLastError)
{
    HANDLE h = Open("C:\\w\\f", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    struct {
        int m_errno;
        DWORD m_error;
    } const cases[] = {{ENOSPC, ERROR_DISK_FULL}, {EIO, ERROR_GEN_FAILURE}, {EACCES, ERROR_ACCESS_DENIED}};
    // The same handle serves all the rows, so a failed write must leave it usable. The failure is
    // set up anew before each write.
    for (const auto& c : cases) {
        m_env.FailCall(kTestOpWrite, 1, c.m_errno);
        // Starts at 99 so that the zero checked below has to come from the failing call.
        DWORD done = 99;
        EXPECT_FALSE(WriteFile(h, "abc", 3, &done, nullptr));
        EXPECT_EQ(GetLastError(), c.m_error);
        EXPECT_EQ(done, 0u);
    }
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 0u);  // a failed write does not move the pointer
    m_env.FailCall(kTestOpSync, 1, EIO);
    EXPECT_FALSE(FlushFileBuffers(h));
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    m_env.FailCall(kTestOpRead, 1, EIO);
    char c;
    DWORD done = 0;
    EXPECT_FALSE(ReadFile(h, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    // The close's own failure is the close's answer; the handle is gone all the same.
    m_env.FailCall(kTestOpClose, 1, EIO);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The file exists by now, so a refused open can only come from the host's error.
    m_env.FailCall(kTestOpOpen, 1, EMFILE);
    EXPECT_EQ(Open("C:\\w\\f", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_OPEN_FILES);
}

TEST_F(FileApiTest, ReadOnlyFiles)
{
    ASSERT_TRUE(m_env.PutFile("/w/f", "abc"));
    // A file without special attributes reports FILE_ATTRIBUTE_NORMAL rather than 0.
    EXPECT_EQ(GetFileAttributesA("C:\\w\\f"), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(SetFileAttributesA("C:\\w\\f", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA("C:\\w\\f"), FILE_ATTRIBUTE_READONLY);
    // The attribute blocks opening for writing and deleting alike, and both report access denied.
    // It has to be taken off before the file can be deleted.
    EXPECT_EQ(Open("C:\\w\\f", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileA("C:\\w\\f"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(SetFileAttributesA("C:\\w\\f", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA("C:\\w\\f"));
    EXPECT_EQ(GetFileAttributesA("C:\\w\\f"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // The attribute given at creation binds later opens, not the handle that creates the file;
    // otherwise a read-only file could not be filled.
    HANDLE made = CreateFileA("C:\\w\\ro", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(made, "x", 1, &done, nullptr));  // the creating handle still writes
    CloseHandle(made);
    EXPECT_EQ(GetFileAttributesA("C:\\w\\ro"), FILE_ATTRIBUTE_READONLY);
}

TEST_F(FileApiTest, DeleteOnClose)
{
    HANDLE h = CreateFileA("C:\\w\\tmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // While the handle is open the file is really there, with no content; the marker for a missing
    // file appears only after the close.
    EXPECT_EQ(Bytes("/w/tmp"), "");
    CloseHandle(h);
    EXPECT_EQ(Bytes("/w/tmp"), "<missing>");
}

TEST_F(FileApiTest, FoldersAndDeletion)
{
    EXPECT_TRUE(CreateDirectoryA("C:\\w\\d", nullptr));
    EXPECT_EQ(GetFileAttributesA("C:\\W\\D"), FILE_ATTRIBUTE_DIRECTORY);
    // Names are compared without regard to case, so "D" collides with the existing "d".
    EXPECT_FALSE(CreateDirectoryA("C:\\w\\D", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA("C:\\w\\x\\y", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // The folder now has one file, which serves the next checks: a folder with content is not
    // removed, RemoveDirectoryA refuses a file, and DeleteFileA refuses a folder, each with its
    // own error.
    ASSERT_TRUE(m_env.PutFile("/w/d/f", "1"));
    EXPECT_FALSE(RemoveDirectoryA("C:\\w\\d"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(RemoveDirectoryA("C:\\w\\d\\f"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_FALSE(DeleteFileA("C:\\w\\d"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Deletes "f" under another spelling. The following calls tell a missing file from a missing
    // folder on the way to it.
    EXPECT_TRUE(DeleteFileA("C:\\w\\d\\F"));
    EXPECT_FALSE(DeleteFileA("C:\\w\\d\\f"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA("C:\\w\\none\\f"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Works now that the folder is empty, and accepts a trailing backslash.
    EXPECT_TRUE(RemoveDirectoryA("C:\\w\\d\\"));
    EXPECT_FALSE(RemoveDirectoryA("C:\\w\\d"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileApiTest, CopyAndMove)
{
    ASSERT_TRUE(m_env.PutFile("/w/a", "alpha"));
    ASSERT_TRUE(m_env.PutFile("/w/b", "beta"));
    // TRUE means "fail if the target exists", and "B" finds the existing "b". With FALSE the same
    // call overwrites that file, which keeps its stored name.
    EXPECT_FALSE(CopyFileA("C:\\w\\a", "C:\\w\\B", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(CopyFileA("C:\\w\\a", "C:\\w\\B", FALSE));
    EXPECT_EQ(Bytes("/w/b"), "alpha");
    EXPECT_TRUE(CopyFileA("C:\\w\\a", "C:\\w\\c", TRUE));
    EXPECT_EQ(Bytes("/w/c"), "alpha");
    EXPECT_FALSE(CopyFileA("C:\\w\\none", "C:\\w\\d", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // A plain move does not replace an existing target; that takes MOVEFILE_REPLACE_EXISTING, as
    // below.
    EXPECT_FALSE(MoveFileA("C:\\w\\a", "C:\\w\\b"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(m_env.PutFile("/w/a", "new"));
    // Emptied so that the log holds just what the move does: two entries, the second being the
    // folder sync. The order matters, since a sync made before the rename would not cover it.
    m_env.ClearLog();
    EXPECT_TRUE(MoveFileExA("C:\\w\\a", "C:\\w\\b", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Bytes("/w/b"), "new");
    EXPECT_EQ(Bytes("/w/a"), "<missing>");
    std::vector<ClTestLogEntry> log = m_env.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].m_kind, ClTestLogEntry::kSyncDir);  // write-through makes the rename durable

    EXPECT_TRUE(MoveFileA("C:\\w\\B", "C:\\w\\BIG"));
    EXPECT_EQ(Bytes("/w/BIG"), "new");
    // Source and target lead to the same file here, so the target must not count as already
    // existing, or a change of case would be refused like the move onto "b" above.
    EXPECT_TRUE(MoveFileA("C:\\w\\big", "C:\\w\\Big"));  // a change of case only
    EXPECT_EQ(Bytes("/w/Big"), "new");
    EXPECT_EQ(Bytes("/w/BIG"), "<missing>");
    EXPECT_FALSE(MoveFileA("C:\\w\\none", "C:\\w\\x"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FindPattern, WindowsRules)
{
    // "*.*" matches names without a dot, and the ".*" in "file.*" may match nothing at all, dot
    // included. A trailing dot asks for no extension, so "name." takes "name" but not "name.x".
    // Letters match without regard to case, Cyrillic ones included, and an empty pattern does not
    // match "a".
    struct {
        const char* m_pattern;
        const char* m_name;
        bool m_matches;
    } const cases[] = {
        {"*", "abc", true},           {"*.*", "abc", true},         {"*.*", "a.b.c", true},
        {"*.txt", "FILE.TXT", true},  {"*.txt", "file.txt.bak", false}, {"*.TXT", "a.txt", true},
        {"a?c", "ABC", true},         {"a?c", "ac", false},         {"a*c", "abbbc", true},
        {"a*c", "abcd", false},       {"*a*b*", "xxaYYbzz", true},  {"file.*", "file", true},
        {"file.*", "file.txt", true}, {"fi*.*", "fil", true},       {"name.", "name", true},
        {"name.", "name.x", false},   {"ДОК*", "документ", true},   {"?", "ё", true},
        {"ё*", "Ё1", true},           {"abc", "abd", false},         {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinMatchPattern(c.m_pattern, c.m_name), c.m_matches) << c.m_pattern << " / " << c.m_name;
}

TEST_F(FileApiTest, FindListsInOrderWithDots)
{
    // Created out of order, so the sorted listing below cannot simply be the order of creation.
    ASSERT_TRUE(m_env.PutFile("/w/b.TXT", "22"));
    ASSERT_TRUE(m_env.PutFile("/w/A.txt", "1"));
    ASSERT_TRUE(m_env.PutFile("/w/c.dat", "333"));
    ASSERT_EQ(m_env.MakeDir("/w/sub"), 0);

    // FindFirstFileA already delivers the first entry, hence the do-while. A failed start gives an
    // empty list.
    auto list = [](const char* pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(pattern, &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(find, &data));
        // The end of a listing and a failure both make FindNextFileA return false; the last error
        // tells which it was. It is read before FindClose, which might change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(find));
        return names;
    };
    EXPECT_EQ(list("C:\\w\\*.*"), (std::vector<std::string>{".", "..", "A.txt", "b.TXT", "c.dat", "sub"}));
    // Forward slashes and a lower-case drive letter are accepted. The dot entries go through the
    // pattern as well, so "*.txt" leaves them out.
    EXPECT_EQ(list("c:/W/*.txt"), (std::vector<std::string>{"A.txt", "b.TXT"}));
    // A name without wildcards finds one entry and reports the stored spelling, not the one asked
    // for.
    EXPECT_EQ(list("C:\\w\\SUB"), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(list("C:\\w\\sub\\*"), (std::vector<std::string>{".", ".."}));

    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("C:\\w\\c.dat", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    FindClose(find);
    find = FindFirstFileA("C:\\w\\s*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(find);

    // An existing folder without a match gives "file not found", a missing folder "path not
    // found", and a host failure while listing its own translation.
    EXPECT_EQ(FindFirstFileA("C:\\w\\*.none", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA("C:\\missing\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    m_env.FailCall(kTestOpList, 1, EACCES);
    EXPECT_EQ(FindFirstFileA("C:\\w\\*.*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(FindClose(reinterpret_cast<HANDLE>(0x4)));
}

TEST_F(FileApiTest, TempPathAndTicks)
{
    // The text is copied at once, because changing the environment may invalidate the pointer
    // getenv returned. Afterwards the pointer is only tested for null.
    const char* saved = getenv("TMPDIR");
    std::string restore = saved ? saved : "";
    setenv("TMPDIR", "/var/tmp/", 1);
    char buffer[MAX_PATH];
    // On success the length leaves out the NUL: 3 for the drive, 4 for "var\" and 4 for "tmp\"
    // make 11. The final slash is not doubled.
    EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 11u);
    EXPECT_STREQ(buffer, "C:\\var\\tmp\\");
    // When the buffer is too small the answer is the size needed, this time with the NUL: 12. A
    // caller can tell the two cases apart by comparing the result with the size it passed.
    EXPECT_EQ(GetTempPathA(5, buffer), 12u);
    // Without TMPDIR the host's /tmp is used, 7 characters as a Windows path.
    unsetenv("TMPDIR");
    EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 7u);
    EXPECT_STREQ(buffer, "C:\\tmp\\");
    if (saved)
        setenv("TMPDIR", restore.c_str(), 1);

    DWORD start = GetTickCount();
    Sleep(250);  // the test environment's clock: no real waiting
    EXPECT_EQ(GetTickCount() - start, 250u);
}

TEST_F(FileApiTest, FileTimesComeFromTheClock)
{
    // Moves the clock on before the file is made. Nothing advances it afterwards, so the write
    // time must equal the clock's present value exactly.
    m_env.AdvanceMillis(5000);
    HANDLE h = Open("C:\\w\\t", GENERIC_WRITE, CREATE_NEW);
    FILETIME created, accessed, written;
    ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
    FILETIME expected = HostNanosToFileTime(m_env.NowNanos());
    EXPECT_EQ(written.dwLowDateTime, expected.dwLowDateTime);
    EXPECT_EQ(written.dwHighDateTime, expected.dwHighDateTime);
    CloseHandle(h);
}

TEST(TimeApi, CalendarConversions)
{
    // Ticks are units of 100 ns since the start of 1601. In the last row 12:34:56.789 is 45296.789
    // seconds, or 452967890000 ticks, added to a leap day. Days of the week count from Sunday as
    // 0, so 1 January 1970, a Thursday, has 4.
    struct {
        uint64_t m_ticks;
        SYSTEMTIME m_time;  // year, month, day of week, day, hour, minute, second, ms
    } const cases[] = {
        {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {116444736000000000ULL, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {125911584000000000ULL, {2000, 1, 6, 1, 0, 0, 0, 0}},
        {125962560000000000ULL + 452967890000ULL, {2000, 2, 2, 29, 12, 34, 56, 789}},
    };
    for (const auto& c : cases) {
        FILETIME ft{static_cast<DWORD>(c.m_ticks), static_cast<DWORD>(c.m_ticks >> 32)};
        SYSTEMTIME st;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
        // The structure is eight 16-bit fields without padding, so comparing its bytes is reliable
        // and covers the day of the week too.
        EXPECT_EQ(std::memcmp(&st, &c.m_time, sizeof st), 0) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        FILETIME back;
        ASSERT_TRUE(SystemTimeToFileTime(&c.m_time, &back));
        EXPECT_EQ(back.dwLowDateTime, ft.dwLowDateTime);
        EXPECT_EQ(back.dwHighDateTime, ft.dwHighDateTime);
    }
    // Each row has one field out of range: 29 February in a common year, month 13, a year before
    // the epoch, hour 24, day 0, and 1000 milliseconds.
    const SYSTEMTIME invalid[] = {
        {2001, 2, 0, 29, 0, 0, 0, 0}, {2000, 13, 0, 1, 0, 0, 0, 0}, {1600, 12, 0, 31, 0, 0, 0, 0},
        {2000, 1, 0, 1, 24, 0, 0, 0}, {2000, 1, 0, 0, 0, 0, 0, 0},   {2000, 1, 0, 1, 0, 0, 0, 1000},
    };
    for (const SYSTEMTIME& st : invalid) {
        FILETIME ft;
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // The high part alone sets the top bit of the 64-bit count, which would be negative as a
    // signed number and is refused.
    FILETIME huge{0, 0x80000000};
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
    // The value is a multiple of 100 ns, the unit of a FILETIME, so nothing is rounded off on the
    // way there and back.
    EXPECT_EQ(FileTimeToHostNanos(HostNanosToFileTime(1234567800)), 1234567800);
}

TEST(TimeApi, LocalTimeUsesTheZoneBias)
{
    const char* saved = getenv("TZ");
    std::string restore = saved ? saved : "";
    setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no summer time
    // The C library has to be told to read TZ again; without this the conversions could still use
    // the earlier zone.
    tzset();
    FILETIME utc{0, 0x01D00000}, local, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    // The halves are joined before subtracting because three hours are 108000000000 ticks, more
    // than 32 bits hold, so the difference carries into the high part.
    uint64_t delta = ((uint64_t(local.dwHighDateTime) << 32) | local.dwLowDateTime) -
                     ((uint64_t(utc.dwHighDateTime) << 32) | utc.dwLowDateTime);
    EXPECT_EQ(delta, 3ULL * 3600 * 10000000);
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(back.dwLowDateTime, utc.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, utc.dwHighDateTime);
    if (saved)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    // Called again after TZ is put back, so that later tests in this process get the original
    // zone.
    tzset();
}

}  // namespace
