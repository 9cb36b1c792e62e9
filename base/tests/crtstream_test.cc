// Run-time streams over the Windows-style file functions, in the in-memory
// test environment: each mode's creation, truncation, reading and writing
// (appends land at the end even after a seek), refused modes, the error
// numbers of missing files and folders, share flags against each other, a
// refused "w" that leaves the holder's bytes alone, and fclose ending the
// sharing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/crtstream.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"

namespace {

class CrtStreamTest : public ::testing::Test {
protected:
    // The scope is installed first, so the drive map is reset and the file made with the in-memory
    // environment already in force.
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        ASSERT_TRUE(m_env.PutFile("/d/f.txt", "abc"));
    }
    // The scope goes first and the drive map is reset after it, so no mapping from the test
    // environment is carried on.
    void TearDown() override
    {
        m_scope.reset();
        ResetDriveMap();
    }

    // Reads the file from the environment by its host path, past the stream functions, so it shows
    // what was really stored.
    std::string Bytes(const std::string& host)
    {
        std::string bytes;
        EXPECT_TRUE(m_env.GetFile(host, &bytes)) << host;
        return bytes;
    }

    // Declared before the scope that points to it: members are destroyed in reverse order, so the
    // environment outlives its scope.
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

std::string ReadAll(FILE* stream)
{
    std::string text;
    // The character is held in an int, so a byte of 0xFF is not mistaken for EOF.
    for (int c; (c = std::fgetc(stream)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

}  // namespace

TEST_F(CrtStreamTest, ModesReadWriteAndAppend)
{
    // A null write or read skips that step, while an empty read string demands that nothing is
    // left to read. The last field is the file's content after closing.
    struct Case { const char* mode; const char* write; const char* read; const char* after; };
    const Case cases[] = {
        {"r", nullptr, "abc", "abc"},
        {"rb", nullptr, "abc", "abc"},
        {"r+", "X", "bc", "Xbc"},       // writes at the start, reads on behind it
        {"w", "new", nullptr, "new"},
        {"wt", "", nullptr, ""},
        {"w+", "xy", "", "xy"},
        {"a", "de", nullptr, "abcde"},
        {"a+b", "de", "", "abcde"},
    };
    for (const Case& c : cases) {
        // Restores the content for every row, as the modes before may have changed it.
        ASSERT_TRUE(m_env.PutFile("/d/f.txt", "abc"));
        // Starts at -1 so that the 0 checked below must have been stored by the open.
        int error = -1;
        // The path differs from "/d/f.txt" in case and has a drive letter, so each row also passes
        // through the path mapping.
        FILE* stream = SrvOpenCrtStream("C:\\D\\F.TXT", c.mode, kSrvPlainOpen, &error);
        ASSERT_NE(stream, nullptr) << c.mode;
        EXPECT_EQ(error, 0);
        if (c.write) {
            EXPECT_EQ(std::fputs(c.write, stream) >= 0, true) << c.mode;
            // C requires a flush or a seek between writing and reading on an update stream. For
            // "r+" the X replaces the a, and reading goes on at offset 1 with "bc".
            std::fflush(stream);
        }
        if (c.read) {
            EXPECT_EQ(ReadAll(stream), c.read) << c.mode;
        }
        EXPECT_EQ(std::fclose(stream), 0);
        EXPECT_EQ(Bytes("/d/f.txt"), c.after) << c.mode;
    }
}

TEST_F(CrtStreamTest, AppendWritesAtTheEndAfterASeek)
{
    FILE* stream = SrvOpenCrtStream("C:\\d\\f.txt", "a+", kSrvPlainOpen, nullptr);
    ASSERT_NE(stream, nullptr);
    // Reading may start anywhere in "a+"; only writes are tied to the end.
    ASSERT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(stream), "abc");
    // The seek is also what allows a write after the read. Without append handling the Z would
    // land at offset 1 and give "aZc".
    ASSERT_EQ(std::fseek(stream, 1, SEEK_SET), 0);
    std::fputs("Z", stream);
    std::fclose(stream);
    EXPECT_EQ(Bytes("/d/f.txt"), "abcZ");
}

TEST_F(CrtStreamTest, CreatesMissingFilesAndReportsErrors)
{
    // "a" creates a missing file, like "w", whereas "r" in the table below does not.
    FILE* made = SrvOpenCrtStream("C:\\d\\new.txt", "a", kSrvPlainOpen, nullptr);
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    EXPECT_EQ(Bytes("/d/new.txt"), "");

    // A missing file in an existing folder and a missing folder give different errors. Null or
    // unsupported arguments give kCrtInvalid even where the file exists.
    struct Case { const char* path; const char* mode; int error; };
    const Case cases[] = {
        {"C:\\d\\missing.txt", "r", kCrtNoFile},
        {"C:\\nodir\\x.txt", "w", kCrtNoPath},
        {"C:\\d", "r", kCrtAccess},  // a folder
        {"C:\\d\\f.txt", "x", kCrtInvalid},
        {"C:\\d\\f.txt", "", kCrtInvalid},
        {"C:\\d\\f.txt", nullptr, kCrtInvalid},
        {nullptr, "r", kCrtInvalid},
    };
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_EQ(SrvOpenCrtStream(c.path, c.mode, kSrvPlainOpen, &error), nullptr);
        EXPECT_EQ(error, c.error) << (c.path ? c.path : "null") << " " << (c.mode ? c.mode : "null");
    }
}

TEST_F(CrtStreamTest, ShareFlagsAgainstEachOther)
{
    struct Case { int holderFlag; const char* holderMode; int openerFlag; const char* openerMode; bool opens; };
    // Sharing is checked both ways: what the opener wants against what the holder denies, and what
    // the holder already does against what the opener denies. So a plain reader blocks a later
    // SH_DENYRW open, but not an SH_DENYWR one, which denies only writing.
    const Case cases[] = {
        {SH_DENYRW, "r", kSrvPlainOpen, "r", false},
        {SH_DENYRW, "r", SH_DENYNONE, "r", false},
        {SH_DENYWR, "r", SH_DENYWR, "r", true},    // readers that deny writers
        {SH_DENYWR, "r", kSrvPlainOpen, "a", false},
        {SH_DENYRD, "a", kSrvPlainOpen, "r", false},
        {SH_DENYRD, "a", SH_DENYNONE, "a", true},
        {SH_DENYNONE, "r+", SH_DENYNONE, "r+", true},
        {kSrvPlainOpen, "r", SH_DENYRW, "r", false},  // a plain open shares as SH_DENYNONE
        {kSrvPlainOpen, "r", SH_DENYWR, "r", true},
        {SH_COMPAT, "r", kSrvPlainOpen, "r+", true},
        {0x55, "r", kSrvPlainOpen, "r+", true},        // unknown flags share like SH_DENYNONE
    };
    for (const Case& c : cases) {
        FILE* holder = SrvOpenCrtStream("C:\\d\\f.txt", c.holderMode, c.holderFlag, nullptr);
        ASSERT_NE(holder, nullptr);
        int error = 0;
        // The holder is still open here, which is what makes the second open a sharing question.
        FILE* opener = SrvOpenCrtStream("C:\\d\\f.txt", c.openerMode, c.openerFlag, &error);
        EXPECT_EQ(opener != nullptr, c.opens) << c.holderFlag << " " << c.holderMode << " / " << c.openerFlag << " "
                                              << c.openerMode;
        if (opener)
            std::fclose(opener);
        else
            EXPECT_EQ(error, kCrtAccess);
        // Must be closed before the next row, or its flags would decide that row as well.
        std::fclose(holder);
    }
}

TEST_F(CrtStreamTest, RefusedTruncationKeepsTheBytesAndCloseEndsSharing)
{
    FILE* holder = SrvOpenCrtStream("C:\\d\\f.txt", "r", SH_DENYRW, nullptr);
    ASSERT_NE(holder, nullptr);
    // "w" empties the file on opening, so the share check has to come before the truncation for
    // the bytes to survive.
    EXPECT_EQ(SrvOpenCrtStream("C:\\d\\f.txt", "w", kSrvPlainOpen, nullptr), nullptr);
    EXPECT_EQ(Bytes("/d/f.txt"), "abc");
    std::fclose(holder);
    // SH_DENYRW tolerates no other user, so this open succeeds only if fclose really ended the
    // holder's sharing.
    FILE* writer = SrvOpenCrtStream("C:\\d\\f.txt", "w", SH_DENYRW, nullptr);
    ASSERT_NE(writer, nullptr);
    std::fclose(writer);
    EXPECT_EQ(Bytes("/d/f.txt"), "");
}
