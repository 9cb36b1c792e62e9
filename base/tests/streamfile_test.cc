// The file stream over the OS seam's in-memory test environment: Open's
// mode table (access, share and create bits, refused combinations), reads
// and writes that keep the 64-bit position and say S_FALSE at the end,
// seeks, SetSize keeping the position, Stat's fields, and failures of the
// file functions coming back as HRESULT_FROM_WIN32 of the last error.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/streamfile.h"
#include "base/tests/seekmove.h"
#include "base/tests/testenvfixture.h"
#include "platform/com/combase.h"
#include "platform/win/fileapi.h"

namespace {

// Assigning QuadPart sets both 32-bit halves at once, so SetSize is never handed an unset high
// half.
ULARGE_INTEGER Size(uint64_t value)
{
    ULARGE_INTEGER size;
    size.QuadPart = value;
    return size;
}

// The tests start from a ten-byte file in which each digit equals its own offset, so a position
// can be read off the data. Streams reach it as C:\data\ten.txt, while m_env and FileBytes use the
// host path /data/ten.txt.
class StreamFileTest : public TestEnvFixture {
protected:
    void SetUp() override { ASSERT_TRUE(m_env.PutFile("/data/ten.txt", "0123456789")); }
};

TEST_F(StreamFileTest, OpenModeTable)
{
    struct Case {
        const char* label;
        const char* name;
        DWORD mode;
        HRESULT expect;
    };
    // A mode needs an access value of 0 to 2 and, among the rows here, share bits of 0x10 to 0x40.
    // STGM_READ is 0, so the row "share bits 0" passes a mode of plain 0 and is refused for naming
    // no share mode. STGM_CREATE is refused together with read access.
    const Case cases[] = {
        {"read deny write", "C:\\data\\ten.txt", STGM_READ | STGM_SHARE_DENY_WRITE, S_OK},
        {"name in other case", "c:/DATA/Ten.TXT", STGM_READ | STGM_SHARE_DENY_NONE, S_OK},
        {"read write exclusive", "C:\\data\\ten.txt", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, S_OK},
        {"write deny read", "C:\\data\\ten.txt", STGM_WRITE | STGM_SHARE_DENY_READ, S_OK},
        {"create with folders", "C:\\new\\deep\\f.bin", STGM_WRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE, S_OK},
        {"read with create", "C:\\data\\x.bin", STGM_READ | STGM_CREATE | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        {"access bits 3", "C:\\data\\ten.txt", 3 | STGM_SHARE_EXCLUSIVE, STG_E_INVALIDFLAG},
        {"share bits 0", "C:\\data\\ten.txt", STGM_READ, STG_E_INVALIDFLAG},
        {"share bits 0x50", "C:\\data\\ten.txt", STGM_READ | 0x50, STG_E_INVALIDFLAG},
        {"share bits 0x70", "C:\\data\\ten.txt", STGM_READ | 0x70, STG_E_INVALIDFLAG},
        {"missing file", "C:\\data\\none.txt", STGM_READ | STGM_SHARE_DENY_NONE,
         HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"null name", nullptr, STGM_READ | STGM_SHARE_DENY_NONE, STG_E_INVALIDPOINTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The stream lives for one row only. An exclusive open that outlasted its row would make
        // the next open of ten.txt fail with a sharing violation.
        ClStreamFile stream;
        EXPECT_EQ(stream.Open(c.name, c.mode), c.expect);
    }
    std::string created;
    EXPECT_TRUE(m_env.GetFile("/new/deep/f.bin", &created));
    // Two rows opened this file for writing without STGM_CREATE, which must leave its bytes alone.
    EXPECT_EQ(FileBytes("/data/ten.txt"), "0123456789");
}

TEST_F(StreamFileTest, ShareModesAreEnforcedBetweenStreams)
{
    ClStreamFile first;
    ASSERT_EQ(first.Open("C:\\data\\ten.txt", STGM_READ | STGM_SHARE_DENY_WRITE), S_OK);
    ClStreamFile writer;
    // The writer itself denies nothing. It is refused because the first stream, still open, denies
    // writing to others; the reader below asks only for what the first stream allows.
    EXPECT_EQ(writer.Open("C:\\data\\ten.txt", STGM_WRITE | STGM_SHARE_DENY_NONE),
              HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION));
    ClStreamFile reader;
    EXPECT_EQ(reader.Open("C:\\data\\ten.txt", STGM_READ | STGM_SHARE_DENY_NONE), S_OK);
}

TEST_F(StreamFileTest, ReadsToTheEndThenSaysFalse)
{
    ClStreamFile stream;
    ASSERT_EQ(stream.Open("C:\\data\\ten.txt", STGM_READ | STGM_SHARE_DENY_NONE), S_OK);
    char buffer[8];
    ULONG count = 0;
    // Ten bytes read eight at a time give 8, then 2, then 0. The short read of 2 is still S_OK;
    // only a read that gets nothing says S_FALSE.
    EXPECT_EQ(stream.Read(buffer, 8, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "01234567");
    EXPECT_EQ(stream.Read(buffer, 8, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "89");
    // A value other than 0 shows that the read at the end stores its count instead of leaving the
    // variable alone.
    count = 7;
    EXPECT_EQ(stream.Read(buffer, 8, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(stream.Read(nullptr, 8, &count), STG_E_INVALIDPOINTER);
    ULARGE_INTEGER position{};
    // A move of 0 from the current position reports it without changing it. The result is 8 + 2 =
    // 10, so neither the read at the end nor the refused one moved the stream.
    EXPECT_EQ(stream.Seek(SeekMove(0), STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 10u);
}

TEST_F(StreamFileTest, WritesAndSeeksKeepThePosition)
{
    ClStreamFile stream;
    ASSERT_EQ(stream.Open("C:\\out\\w.bin", STGM_READWRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE), S_OK);
    ULONG count = 0;
    EXPECT_EQ(stream.Write("abcdef", 6, &count), S_OK);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(stream.Write(nullptr, 1, &count), STG_E_INVALIDPOINTER);

    struct Case {
        const char* label;
        int64_t move;
        DWORD origin;
        HRESULT expect;
        // The absolute position after the row. A failing row repeats the position of the row
        // before it, since a refused seek must not move.
        uint64_t expectPosition;
    };
    // The rows form a chain and their order matters: each starts where the last one ended, the
    // first at 6 after the write. So "current" gives 2 + 3 = 5 and "end" gives 6 - 1 = 5. The last
    // row returns to 1 for the write after the loop, which would otherwise land at 1 << 33.
    const Case cases[] = {
        {"set", 2, STREAM_SEEK_SET, S_OK, 2},
        {"current", 3, STREAM_SEEK_CUR, S_OK, 5},
        {"end", -1, STREAM_SEEK_END, S_OK, 5},
        {"beyond 32 bits", int64_t{1} << 33, STREAM_SEEK_SET, S_OK, uint64_t{1} << 33},
        {"negative", -1, STREAM_SEEK_SET, HRESULT_FROM_WIN32(ERROR_NEGATIVE_SEEK), uint64_t{1} << 33},
        {"bad origin", 0, 3, STG_E_INVALIDFUNCTION, uint64_t{1} << 33},
        {"back to 1", 1, STREAM_SEEK_SET, S_OK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ULARGE_INTEGER reported{};
        EXPECT_EQ(stream.Seek(SeekMove(c.move), c.origin, &reported), c.expect);
        ULARGE_INTEGER now{};
        // The position is asked for separately because a failed Seek need not fill in what it
        // reports.
        ASSERT_EQ(stream.Seek(SeekMove(0), STREAM_SEEK_CUR, &now), S_OK);
        EXPECT_EQ(now.QuadPart, c.expectPosition);
    }
    // Written at position 1, the two bytes replace "bc" and leave the rest of the file. The null
    // count shows that it is optional.
    EXPECT_EQ(stream.Write("XY", 2, nullptr), S_OK);
    EXPECT_EQ(FileBytes("/out/w.bin"), "aXYdef");
}

TEST_F(StreamFileTest, SetSizeCutsOrExtendsAndKeepsThePosition)
{
    ClStreamFile stream;
    ASSERT_EQ(stream.Open("C:\\data\\ten.txt", STGM_READWRITE | STGM_SHARE_EXCLUSIVE), S_OK);
    // Position 6 lies beyond the cut to 4 bytes and inside the later 8, so a SetSize that left the
    // stream at the new end would put the final "z" in the wrong place.
    ASSERT_EQ(stream.Seek(SeekMove(6), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream.SetSize(Size(4)), S_OK);
    EXPECT_EQ(FileBytes("/data/ten.txt"), "0123");
    EXPECT_EQ(stream.SetSize(Size(8)), S_OK);
    // The length is given because the literal holds NULs; without it the string would stop after
    // "0123".
    EXPECT_EQ(FileBytes("/data/ten.txt"), std::string("0123\0\0\0\0", 8));
    EXPECT_EQ(stream.Write("z", 1, nullptr), S_OK);
    EXPECT_EQ(FileBytes("/data/ten.txt"), std::string("0123\0\0z\0", 8));
}

TEST_F(StreamFileTest, StatReportsNameSizeTimesAndMaskedMode)
{
    ClStreamFile stream;
    // STGM_TRANSACTED lies outside the mask 0x1073 checked below, so Stat must drop it: 0x10040
    // becomes 0x40.
    const DWORD mode = STGM_READ | STGM_SHARE_DENY_NONE | STGM_TRANSACTED;
    // Host names are UTF-8; the system's name is Windows-1251.
    ASSERT_TRUE(m_env.PutFile(reinterpret_cast<const char*>(u8"/data/Отчёт.txt"), "abc"));
    ASSERT_EQ(stream.Open("C:\\data\\Отчёт.txt", mode), S_OK);

    // A second handle supplies the times to compare with. It shares reading and writing, so it can
    // be open beside the stream.
    HANDLE file = CreateFileA("C:\\data\\Отчёт.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME created, accessed, written;
    ASSERT_TRUE(GetFileTime(file, &created, &accessed, &written));
    CloseHandle(file);

    STATSTG statstg;
    ASSERT_EQ(stream.Stat(&statstg, STATFLAG_DEFAULT), S_OK);
    ASSERT_NE(statstg.pwcsName, nullptr);
    EXPECT_EQ(std::u16string(statstg.pwcsName), u"C:\\data\\Отчёт.txt");
    // Stat allocates the name and the caller has to free it with CoTaskMemFree.
    CoTaskMemFree(statstg.pwcsName);
    EXPECT_EQ(statstg.type, static_cast<DWORD>(STGTY_STREAM));
    EXPECT_EQ(statstg.cbSize.QuadPart, 3u);
    EXPECT_EQ(statstg.mtime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(statstg.ctime.dwHighDateTime, created.dwHighDateTime);
    EXPECT_EQ(statstg.atime.dwLowDateTime, accessed.dwLowDateTime);
    EXPECT_EQ(statstg.grfMode, mode & 0x1073);
    EXPECT_EQ(statstg.grfLocksSupported, 0u);
    EXPECT_EQ(statstg.grfStateBits, 0u);

    // The structure still holds the freed pointer from the first call, so this also shows that
    // Stat stores null when no name is wanted.
    ASSERT_EQ(stream.Stat(&statstg, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(statstg.pwcsName, nullptr);
    EXPECT_EQ(stream.Stat(&statstg, 2), STG_E_INVALIDFLAG);
    EXPECT_EQ(stream.Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
}

TEST_F(StreamFileTest, FailuresOfTheFileFunctionsBecomeWin32Results)
{
    ClStreamFile stream;
    ASSERT_EQ(stream.Open("C:\\out\\f.bin", STGM_READWRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE), S_OK);
    // Makes the next write fail with ENOSPC, which has to come back as ERROR_DISK_FULL. The count
    // starts at 9 to show that the failed write sets it to 0.
    m_env.FailCall(kTestOpWrite, 1, ENOSPC);
    ULONG count = 9;
    EXPECT_EQ(stream.Write("abc", 3, &count), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(count, 0u);
    m_env.FailCall(kTestOpRead, 1, EIO);
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4, &count), HRESULT_FROM_WIN32(ERROR_GEN_FAILURE));
    // Nothing was written, so the position has not moved.
    ULARGE_INTEGER now{};
    ASSERT_EQ(stream.Seek(SeekMove(0), STREAM_SEEK_CUR, &now), S_OK);
    EXPECT_EQ(now.QuadPart, 0u);
    // A stream without a file fails through the invalid handle.
    ClStreamFile unopened;
    EXPECT_EQ(unopened.Read(buffer, 4, &count), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
}

TEST_F(StreamFileTest, OpenAgainReleasesTheFirstFile)
{
    ClStreamFile stream;
    ASSERT_EQ(stream.Open("C:\\data\\ten.txt", STGM_READ | STGM_SHARE_EXCLUSIVE), S_OK);
    // The stream object stays alive to the end of the test, so only this second Open can have
    // closed ten.txt. If it kept the old handle, the last open would meet a sharing violation.
    ASSERT_EQ(stream.Open("C:\\other.txt", STGM_WRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE), S_OK);
    // The first file is no longer held exclusively.
    ClStreamFile again;
    EXPECT_EQ(again.Open("C:\\data\\ten.txt", STGM_READ | STGM_SHARE_EXCLUSIVE), S_OK);
}

}  // namespace
