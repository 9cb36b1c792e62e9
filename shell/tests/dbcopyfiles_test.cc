// The file steps of a base copy in the in-memory test environment: which
// folders each mode leaves out at every depth, the count pass that writes
// nothing, the progress, the single-file step, the one retry series per
// copy through the copy hook (the clock only moves by the waits), a target
// that is the source under another spelling, and each failure's message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "platform/win/drives.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/testenv.h"
#include "shell/admin/dbcopyfiles.h"
#include "shell/tests/publishfolder.h"

namespace {

using publishtest::Snapshot;

// The copy hook: a file named here is held by "another program" for that
// many further tries (-1: for good); every try is counted.
struct LockedFiles {
    // The key is compared letter by letter with the source path exactly as the copy passes it, so
    // entries need the full "C:\\s\\..." spelling. An entry that has counted down to 0 stays in
    // the map and means the file is free.
    static inline std::map<std::string, int> s_held;
    static inline std::vector<std::string> s_tries;
    static BOOL Copy(LPCSTR source, LPCSTR target, BOOL failIfExists)
    {
        // Noted before the outcome is decided, so refused tries count as well as successful ones.
        s_tries.push_back(source);
        auto held = s_held.find(source);
        if (held != s_held.end() && held->second != 0) {
            // Only a positive count goes down. -1 therefore stays non-zero and holds the file for
            // good, while 2 refuses two tries and lets the third through.
            if (held->second > 0)
                --held->second;
            // ERROR_SHARING_VIOLATION is 32, the number the tests expect at the end of the message
            // box text.
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        return CopyFileA(source, target, failIfExists);
    }
};

// Gives each test the same source tree, reached as C:\s through the drive map, and an empty target
// C:\d. The file lengths matter: a CD copy takes 5 + 2 + 3 = 10 bytes, an export 5 + 1 + 1 + 2 + 1
// + 3 = 13.
class DbCopyFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        m_env.PutFile("/s/a.dat", "12345");
        m_env.PutFile("/s/DocMark/m.dat", "m");
        m_env.PutFile("/s/search/q.dat", "q");
        m_env.PutFile("/s/BACKUP/b.dat", "b");
        m_env.PutFile("/s/x/c.dat", "cc");
        m_env.PutFile("/s/x/DocMark/deep.dat", "d");
        m_env.PutFile("/s/x/BackUp/deep.dat", "d");
        m_env.PutFile("/s/x/y/e.dat", "eee");
        EXPECT_EQ(m_env.MakeDir("/d"), 0);
    }
    void TearDown() override
    {
        // The held files, the tries and the hook are static and outlive the fixture object, so a
        // test that left them set would change the outcome of the next one.
        LockedFiles::s_held.clear();
        LockedFiles::s_tries.clear();
        ClOrvDbCopyFiles::TestSetCopyHook(nullptr);
        m_scope.reset();
    }

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

TEST_F(DbCopyFilesTest, EachModeLeavesOutItsFoldersAtEveryDepth)
{
    struct Case {
        BOOL m_export;
        std::map<std::string, std::string> m_copied;
        std::vector<std::string> m_absent;
    };
    // The names to leave out are spelled BACKUP at the top and BackUp below x, so the match has to
    // ignore case. DocMark and search are left out by the CD copy only.
    const Case cases[] = {
        {FALSE,
         {{"a.dat", "12345"}, {"x/c.dat", "cc"}, {"x/y/e.dat", "eee"}},
         {"/DocMark", "/search", "/BACKUP", "/x/DocMark", "/x/BackUp"}},
        {TRUE,
         {{"a.dat", "12345"},
          {"DocMark/m.dat", "m"},
          {"search/q.dat", "q"},
          {"x/c.dat", "cc"},
          {"x/DocMark/deep.dat", "d"},
          {"x/y/e.dat", "eee"}},
         {"/BACKUP", "/x/BackUp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_export ? "export" : "CD copy");
        // Both cases share one environment, so each gets its own target folder; otherwise the
        // export would be compared with files left by the CD copy.
        const std::string host = c.m_export ? "/ex" : "/cd";
        const CString target = c.m_export ? "C:\\ex" : "C:\\cd";
        ASSERT_EQ(m_env.MakeDir(host), 0);
        ClOrvDbCopyFiles files;
        DWORD counted = 0;
        // The three flags are progress, copy and export, in that order. With the first two off,
        // the walk only adds file sizes to the counter.
        ASSERT_TRUE(files.WalkTree("C:\\s", target, &counted, FALSE, FALSE, c.m_export));
        std::vector<ClOsDirEntry> made;
        ASSERT_EQ(m_env.ListDir(host, &made), 0);
        EXPECT_TRUE(made.empty()) << "the count pass writes nothing";

        std::vector<DWORD> positions;
        // The callback receives the running total rather than the size of the last file, which is
        // why the last position must equal the sum of all sizes.
        files.SetProgress([&](DWORD total) { positions.push_back(total); });
        DWORD copied = 0;
        ASSERT_TRUE(files.WalkTree("C:\\s", target, &copied, TRUE, TRUE, c.m_export));
        EXPECT_EQ(Snapshot(m_env, host), c.m_copied);
        // The expected map names files only, so a left-out folder that was created but stayed
        // empty is looked for separately.
        for (const std::string& absent : c.m_absent) {
            ClOsFileInfo info;
            EXPECT_NE(m_env.Stat(host + absent, &info), 0) << absent;
        }
        DWORD bytes = 0;
        for (const auto& file : c.m_copied)
            bytes += static_cast<DWORD>(file.second.size());
        EXPECT_EQ(counted, bytes);
        EXPECT_EQ(copied, bytes);
        // This has to be an ASSERT: back() on an empty vector is undefined, and the expected map
        // is not empty.
        ASSERT_EQ(positions.size(), c.m_copied.size()) << "one step per file";
        EXPECT_EQ(positions.back(), bytes);
    }
}

TEST_F(DbCopyFilesTest, OneRetrySeriesPerCopy)
{
    // a.dat is free on its 3rd try; x\c.dat is held as well, later in the same copy.
    LockedFiles::s_held = {{"C:\\s\\a.dat", 2}, {"C:\\s\\x\\c.dat", 1}};
    ClOrvDbCopyFiles::TestSetCopyHook(&LockedFiles::Copy);
    ClScriptedBoxes boxes;
    ClOrvDbCopyFiles files;
    const uint32_t start = m_env.TickCount();
    DWORD total = 0;
    EXPECT_FALSE(files.WalkTree("C:\\s", "C:\\d", &total, FALSE, TRUE, FALSE));

    std::string copied;
    EXPECT_TRUE(m_env.GetFile("/d/a.dat", &copied)) << "the series got the first file through";
    EXPECT_EQ(m_env.TickCount() - start, 2 * kOrvCopyRetryWaitMs) << "a wait before each further try";
    EXPECT_EQ(std::count(LockedFiles::s_tries.begin(), LockedFiles::s_tries.end(), "C:\\s\\x\\c.dat"), 1)
        << "the second held file fails at once";
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    // The target is named before the source, and the error is the one the hook set on the refused
    // try.
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка копирования\rDst: C:\\d\\x\\c.dat\rSrc: C:\\s\\x\\c.dat\rError 32");
    EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_ICONERROR);
    // The file lies deeper than x\c.dat and is reached after it, so its absence shows that the
    // failure ended the whole walk and not just one folder.
    EXPECT_FALSE(m_env.GetFile("/d/x/y/e.dat", &copied)) << "the walk stops at its failure";
}

TEST_F(DbCopyFilesTest, ASeriesGivesUpAfterThirtyTries)
{
    LockedFiles::s_held = {{"C:\\s\\a.dat", -1}};
    ClOrvDbCopyFiles::TestSetCopyHook(&LockedFiles::Copy);
    ClScriptedBoxes boxes;
    ClOrvDbCopyFiles files;
    const uint32_t start = m_env.TickCount();
    EXPECT_FALSE(files.CopyOneFile("C:\\s\\a.dat", "C:\\d\\a.dat"));
    // The first try is not part of the series: there are kOrvCopyRetries further tries, each with
    // one wait before it, which gives the clock difference checked next.
    EXPECT_EQ(LockedFiles::s_tries.size(), 1u + kOrvCopyRetries);
    EXPECT_EQ(m_env.TickCount() - start, kOrvCopyRetries * kOrvCopyRetryWaitMs);
    // A series that ends in failure is spent just like one that succeeds, so a later file copied
    // by the same object gets a single try.
    EXPECT_FALSE(files.RetrySeriesAllowed());
    ASSERT_EQ(boxes.m_calls.size(), 1u);
}

// The refusal reports 32, the same code as a held file, yet it must neither wait nor use up the
// series. No hook is installed here, so the error comes from the copy step itself.
TEST_F(DbCopyFilesTest, TheSourceIsNeverCopiedOntoItself)
{
    ClScriptedBoxes boxes;
    ClOrvDbCopyFiles files;
    const uint32_t start = m_env.TickCount();
    // Another spelling of the same name: the lookup ignores case.
    EXPECT_FALSE(files.CopyOneFile("C:\\s\\a.dat", "c:\\S\\A.DAT"));
    std::string bytes;
    // Opening the target for writing would empty the source when both are one file, so the content
    // is checked and not just the return value.
    ASSERT_TRUE(m_env.GetFile("/s/a.dat", &bytes));
    EXPECT_EQ(bytes, "12345");
    EXPECT_EQ(m_env.TickCount(), start) << "no retry series";
    EXPECT_TRUE(files.RetrySeriesAllowed());
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка копирования\rDst: c:\\S\\A.DAT\rSrc: C:\\s\\a.dat\rError 32");
}

TEST_F(DbCopyFilesTest, FailuresShowTheirMessages)
{
    ClScriptedBoxes boxes;
    ClOrvDbCopyFiles files;
    DWORD total = 0;
    // A read-only target cannot be replaced.
    m_env.PutFile("/d/a.dat", "old");
    ASSERT_EQ(m_env.SetReadOnly("/d/a.dat", true), 0);
    EXPECT_FALSE(files.CopyOneFile("C:\\s\\a.dat", "C:\\d\\a.dat"));
    // A sub-folder that cannot be made.
    ASSERT_EQ(m_env.MakeDir("/e"), 0);
    // Armed only after /e exists, so that the failure falls on the first folder the walk makes.
    // The export flag matters: a CD copy would skip DocMark, the folder named in the expected
    // message.
    m_env.FailCall(kTestOpMakeDir, 1, EACCES);
    EXPECT_FALSE(files.WalkTree("C:\\s\\x", "C:\\e", &total, FALSE, TRUE, TRUE));
    ASSERT_EQ(boxes.m_calls.size(), 2u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка копирования\rDst: C:\\d\\a.dat\rSrc: C:\\s\\a.dat\rError 5");
    EXPECT_EQ(boxes.m_calls[1].m_text, "Ошибка CheckAndCreateDirectory\rDir: C:\\e\\DocMark\rError 5");
}

TEST_F(DbCopyFilesTest, SingleFileStepAndMissingNames)
{
    ClScriptedBoxes boxes;
    ClOrvDbCopyFiles files;
    std::vector<DWORD> positions;
    files.SetProgress([&](DWORD total) { positions.push_back(total); });
    // Starting at 10 shows that the step adds to the caller's total: c.dat has 2 bytes, so
    // counting gives 12 and the later copy 14.
    DWORD total = 10;
    EXPECT_TRUE(files.SingleFile("C:\\s\\x\\c.dat", "C:\\d\\c.lsp", &total, TRUE, FALSE));
    EXPECT_EQ(total, 12u);
    std::string bytes;
    EXPECT_FALSE(m_env.GetFile("/d/c.lsp", &bytes)) << "counted only";
    EXPECT_TRUE(files.SingleFile("C:\\s\\x\\c.dat", "C:\\d\\c.lsp", &total, FALSE, TRUE));
    EXPECT_TRUE(m_env.GetFile("/d/c.lsp", &bytes));
    EXPECT_EQ(positions, std::vector<DWORD>{12}) << "progress only when asked";

    // These refusals show no box and leave the total at 14, unlike a copy that fails on the way,
    // which reports itself.
    EXPECT_FALSE(files.SingleFile("C:\\s\\none.dat", "C:\\d\\n", &total, FALSE, TRUE));
    EXPECT_FALSE(files.SingleFile("C:\\s\\x", "C:\\d\\n", &total, FALSE, TRUE)) << "a folder";
    EXPECT_FALSE(files.WalkTree("", "C:\\d", &total, FALSE, FALSE, FALSE));
    EXPECT_FALSE(files.WalkTree("C:\\s", nullptr, &total, FALSE, FALSE, FALSE));
    EXPECT_FALSE(files.WalkTree("C:\\none", "C:\\d", &total, FALSE, FALSE, FALSE)) << "a missing source";
    EXPECT_EQ(total, 14u);
    EXPECT_TRUE(boxes.m_calls.empty());
}

}  // namespace
