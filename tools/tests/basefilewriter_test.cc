// A base file written in pieces over the OS seam's test implementation:
// whatever the pieces, the file holds their bytes in order; the first
// failure (of the open, a write or the close) is the one Close answers, and
// nothing after it is written. A compiled base's source list names every
// source file, a line each.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/win/testenv.h"
#include "platform/win/winpath.h"
#include "tools/htmlbase/basefiles.h"
#include "tools/tests/htmlbasekit.h"

namespace {

constexpr size_t kPiece = ClBaseFileWriter::kPieceBytes;

TEST(BaseFileWriter, ThePiecesMakeTheWholeFile)
{
    const struct {
        const char* m_name;
        std::vector<std::string> m_appends;
    } cases[] = {
        {"nothing", {}},
        {"one short piece", {"C:\\base\\Files\\page.html\r\n"}},
        {"pieces just short of a write, then over it", {std::string(kPiece - 1, 'a'), "b", "c"}},
        {"one piece larger than two writes", {"x", std::string(2 * kPiece + 17, 'y'), "z"}},
        {"a large piece first, then short ones", {std::string(kPiece + 3, 'w'), "v", "u"}},
        {"many lines", std::vector<std::string>(20000, "C:\\base\\Files\\folder\\page.html\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_TRUE(env.PutFile("/base/Sources.lsp", "an older, longer content that must go"));
        ClBaseFileWriter writer("/base/Sources.lsp");
        std::string expected;
        for (const std::string& piece : c.m_appends) {
            writer.Append(piece);
            expected += piece;
        }
        ASSERT_EQ(writer.Close(), 0);
        std::string written;
        ASSERT_TRUE(env.GetFile("/base/Sources.lsp", &written));
        EXPECT_EQ(written, expected);
    }
}

TEST(BaseFileWriter, TheFirstFailureIsTheAnswer)
{
    const struct {
        const char* m_name;
        unsigned m_ops;
        uint64_t m_nth;
        int m_err;
        size_t m_writesAfter;  // the writes the log holds
    } cases[] = {
        {"the first write", kTestOpWrite, 1, ENOSPC, 0},
        {"a later write", kTestOpWrite, 2, EIO, 1},
        {"the close", kTestOpClose, 1, EIO, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_TRUE(env.PutFile("/base/keep", ""));
        env.ClearLog();
        env.FailCall(c.m_ops, c.m_nth, c.m_err);
        ClBaseFileWriter writer("/base/Sources.lsp");
        for (int i = 0; i < 3; ++i)
            writer.Append(std::string(kPiece, 'p'));
        EXPECT_EQ(writer.Close(), c.m_err);
        size_t writes = 0;
        for (const ClTestLogEntry& entry : env.Log())
            writes += entry.m_kind == ClTestLogEntry::kWrite ? 1 : 0;
        EXPECT_EQ(writes, c.m_writesAfter);
    }
    // A file that cannot be made: its pieces go nowhere.
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ClBaseFileWriter writer("/no such folder/Sources.lsp");
    writer.Append(std::string(2 * kPiece, 'p'));
    EXPECT_EQ(writer.Close(), ENOENT);
}

TEST(CompiledBaseFiles, TheSourceListNamesEverySourceFile)
{
    htmlbasetest::ClTestCompile compile;
    ASSERT_EQ(compile.Run(), ClCompileResult::kDone);
    const std::string list = htmlbasetest::ReadHostFile(compile.Target() + "/Sources.lsp");
    std::vector<std::string> lines;
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
        lines.push_back(list.substr(at, end - at));
        at = end + 2;
    }
    EXPECT_EQ(lines.size(), static_cast<size_t>(compile.m_figures.m_files));
    std::string fixture;
    ASSERT_TRUE(WinPathFromHost(htmlbasetest::FixtureFolder(), &fixture));
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind(fixture, 0), 0u) << line;
}

}  // namespace
