// SrvStreamGets over memory streams (line feeds kept, NUL ends a line,
// control bytes skipped on request, long lines cut and continued) and
// SrvCreateFileFromStream over the OS seam's test environment: the whole
// stream is copied from its start, short reads do not end the copy, and a
// failed read, write or close leaves no file behind and gives 0.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/streamhelp.h"
#include "base/streammem.h"
#include "base/tests/testenvfixture.h"

namespace {

// A stream that hands out its bytes in chunks of a fixed size and can fail
// its n-th read or its rewind.
class ChunkStream : public ClStreamMem {
public:
    // Create gets a pointer into m_bytes, so it is called in the body, once the member holds the
    // bytes. The base class is constructed before m_bytes and could not be bound earlier.
    ChunkStream(std::string bytes, ULONG chunk) : m_bytes(std::move(bytes)), m_chunk(chunk)
    {
        Create(reinterpret_cast<unsigned char*>(m_bytes.data()), static_cast<ULONG>(m_bytes.size()));
    }
    // Reads are counted from 1, so m_failRead at 0 never matches and no read fails. The failing
    // read returns before the base class is called and so leaves the position alone. Other reads
    // are capped: with a chunk of 1000, a request for 4096 gives at most 1000.
    STDMETHOD(Read)(void* buffer, ULONG wanted, ULONG* count) override
    {
        if (++m_reads == m_failRead)
            return STG_E_READFAULT;
        return ClStreamMem::Read(buffer, wanted < m_chunk ? wanted : m_chunk, count);
    }
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        return m_failSeek ? STG_E_INVALIDFUNCTION : ClStreamMem::Seek(move, origin, newPosition);
    }
    int m_failRead = 0;
    bool m_failSeek = false;

private:
    std::string m_bytes;
    ULONG m_chunk;
    int m_reads = 0;
};

// The term i / 251 keeps chunks of 4096 bytes from being alike. With i * 7 alone the pattern would
// repeat every 256 bytes; with it, byte 0 is 0 and byte 4096 is 16, so a repeated or misplaced
// chunk shows up.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(SrvStreamGets, LineTable)
{
    struct Case {
        const char* label;
        std::string input;
        int size;
        int skipControl;
        std::vector<const char*> lines;  // successive results; null for a null result
    };
    // The size includes the closing NUL, so size 4 returns at most three characters and the rest
    // of a long line comes with the next calls. Each list ends in null to check that the stream is
    // used up. A NUL byte gives an empty line, but a stream holding only skipped bytes gives null.
    const std::vector<Case> cases = {
        {"control skipped", "a\r\nb", 80, 1, {"a\n", "b", nullptr}},
        {"control kept", "a\r\nb", 80, 0, {"a\r\n", "b", nullptr}},
        {"0x1A skipped", "x\x1Ay\n", 80, 1, {"xy\n", nullptr}},
        {"cut at size", "abcdefghij", 4, 0, {"abc", "def", "ghi", "j", nullptr}},
        {"line feed fills the room", "ab\ncd", 4, 0, {"ab\n", "cd", nullptr}},
        {"NUL ends a line", std::string("ab\0cd", 5), 80, 0, {"ab", "cd", nullptr}},
        {"NUL first gives an empty line", std::string("\0x", 2), 80, 0, {"", "x", nullptr}},
        {"only skipped bytes", "\r\r", 80, 1, {nullptr}},
        {"empty stream", "", 80, 0, {nullptr}},
        {"size 1", "abc", 1, 0, {nullptr}},
        {"size 0", "abc", 0, 0, {nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Create takes a pointer to writable bytes, hence the copy of the constant row. It is
        // declared before the stream so that it outlives it.
        std::string bytes = c.input;
        ClStreamMem stream;
        stream.Create(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(bytes.size()));
        for (const char* expect : c.lines) {
            // The buffer must be at least as large as the largest size in the table, which is 80.
            char buffer[80];
            const char* got = SrvStreamGets(buffer, c.size, &stream, c.skipControl);
            if (!expect) {
                EXPECT_EQ(got, nullptr);
            } else {
                // ASSERT stops the test here, before a null result could reach the std::string
                // constructor below.
                ASSERT_EQ(got, buffer);
                EXPECT_EQ(std::string(got), expect);
            }
        }
    }
}

TEST(SrvStreamGets, NullArgumentsGiveNull)
{
    char buffer[8];
    ClStreamMem stream;
    EXPECT_EQ(SrvStreamGets(buffer, 8, nullptr, 0), nullptr);
    EXPECT_EQ(SrvStreamGets(nullptr, 8, &stream, 0), nullptr);
}

class SrvCreateFileFromStreamTest : public TestEnvFixture {
protected:
    bool FileExists(const char* hostPath)
    {
        std::string bytes;
        // The result tells whether the file is there, so an empty file counts as existing.
        return m_env.GetFile(hostPath, &bytes);
    }
};

TEST_F(SrvCreateFileFromStreamTest, CopiesWholeStreamsFromTheirStart)
{
    struct Case {
        const char* label;
        size_t size;
        ULONG chunk;  // what one Read gives at most
    };
    // In the last row 10000 bytes arrive 1000 at a time. A copy that took a short read for the end
    // would stop after the first 1000.
    const Case cases[] = {
        {"empty", 0, 4096},
        {"one short chunk", 100, 4096},
        {"exact chunks", 3 * 4096, 4096},
        {"chunks and a tail", 3 * 4096 + 5, 4096},
        {"short reads go on", 10000, 1000},
    };
    // The rows write to the same path, so each also replaces the file of the row before. The last
    // one puts 10000 bytes over 12293, and the comparison would show any old tail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = Pattern(c.size);
        ChunkStream stream(bytes, c.chunk);
        char skip[3];
        stream.Read(skip, 3, nullptr);  // the copy rewinds first
        EXPECT_EQ(SrvCreateFileFromStream(&stream, "C:\\made\\sub\\copy.bin"), 1);
        EXPECT_EQ(FileBytes("/made/sub/copy.bin"), bytes);
    }
}

TEST_F(SrvCreateFileFromStreamTest, FailureLeavesNoFile)
{
    const std::string bytes = Pattern(5 * 4096);
    {
        SCOPED_TRACE("write fails after the first chunk");
        ChunkStream stream(bytes, 4096);
        // The second write fails, when the file already holds the first chunk, so the function has
        // to remove what it created.
        m_env.FailCall(kTestOpWrite, 2, ENOSPC);
        EXPECT_EQ(SrvCreateFileFromStream(&stream, "C:\\out\\w.bin"), 0);
        EXPECT_FALSE(FileExists("/out/w.bin"));
    }
    {
        SCOPED_TRACE("read fails in the middle");
        // A new stream is needed in each block, because the read counter runs from construction
        // and is not reset by a rewind.
        ChunkStream stream(bytes, 4096);
        stream.m_failRead = 3;
        EXPECT_EQ(SrvCreateFileFromStream(&stream, "C:\\out\\r.bin"), 0);
        EXPECT_FALSE(FileExists("/out/r.bin"));
    }
    {
        SCOPED_TRACE("an earlier file of that name is not kept half-replaced");
        ASSERT_TRUE(m_env.PutFile("/out/old.bin", "old"));
        ChunkStream stream(bytes, 4096);
        m_env.FailCall(kTestOpWrite, 1, EIO);
        EXPECT_EQ(SrvCreateFileFromStream(&stream, "C:\\out\\old.bin"), 0);
        // The old contents are not brought back: after a failed copy there is no file of that
        // name.
        EXPECT_FALSE(FileExists("/out/old.bin"));
    }
}

TEST_F(SrvCreateFileFromStreamTest, RefusesBeforeCreatingAnything)
{
    ChunkStream stream("abc", 4096);
    EXPECT_EQ(SrvCreateFileFromStream(nullptr, "C:\\out\\a.bin"), 0);
    EXPECT_EQ(SrvCreateFileFromStream(&stream, nullptr), 0);
    stream.m_failSeek = true;
    EXPECT_EQ(SrvCreateFileFromStream(&stream, "C:\\out\\a.bin"), 0);
    EXPECT_FALSE(FileExists("/out/a.bin"));
    // The rewind must work again, or the call would end there and not reach the injected open
    // failure.
    stream.m_failSeek = false;
    m_env.FailCall(kTestOpOpen, 1, EACCES);
    EXPECT_EQ(SrvCreateFileFromStream(&stream, "C:\\out\\a.bin"), 0);
}

}  // namespace
