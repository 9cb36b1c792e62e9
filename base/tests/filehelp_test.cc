// KitCom's folder and file helpers. Over the in-memory test environment:
// CheckAndCreateDirectory's roots (a drive root gives 1 and creates
// nothing, unmapped drives and shares give 0) and its creation from the
// root down, files and copies with their folders, deletion counting a
// missing file or folder as done, read-only files, removal of emptied
// folders, private temporary folders, and a folder that cannot be listed.
// Over the host: temporary folders are mode 0700, and a symbolic link to a
// folder outside is removed as an entry, never walked.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/filehelp.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"
#include "platform/win/winpath.h"

namespace {

class FileHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
    }
    void TearDown() override
    {
        m_scope.reset();
        ResetDriveMap();
    }

    // Takes a host path such as /a/b and asks the environment directly, so a check does not rest
    // on the helpers under test.
    bool Exists(const std::string& host)
    {
        ClOsFileInfo info;
        return m_env.Stat(host, &info) == 0;
    }

    // Counts folder creations logged since the last ClearLog. Tests clear the log after their own
    // setup so that only the helper's work is counted.
    size_t MadeFolders()
    {
        size_t count = 0;
        for (const ClTestLogEntry& e : m_env.Log())
            count += e.m_kind == ClTestLogEntry::kMakeDir;
        return count;
    }

    // Declared before the scope that points to it, so it is destroyed after it.
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

TEST(FileHelpSlashes, AddAndDeleteBackSlash)
{
    struct {
        const char* m_in;
        const char* m_added;
        const char* m_deleted;
    } const cases[] = {
        {"", "", ""},
        {"C:\\a", "C:\\a\\", "C:\\a"},
        {"C:\\a\\", "C:\\a\\", "C:\\a"},
        {"C:/a/", "C:/a/", "C:/a"},
        {"a\\\\", "a\\\\", "a\\"},  // only one separator goes
    };
    // Both functions edit the buffer in place, so it is filled again before the second one. An
    // empty string gets no separator, and a forward slash counts as one.
    for (const auto& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.m_in);
        AddBackSlash(buffer);
        EXPECT_STREQ(buffer, c.m_added) << c.m_in;
        std::strcpy(buffer, c.m_in);
        DeleteBackSlash(buffer);
        EXPECT_STREQ(buffer, c.m_deleted) << c.m_in;
    }
}

TEST_F(FileHelpTest, CheckAndCreateDirectoryRoots)
{
    ASSERT_EQ(m_env.MakeDir("/share"), 0);
    ASSERT_TRUE(SetDriveMapping("\\\\srv\\pub", "/share"));
    // The MakeDir for the share is in the log too and would spoil the count of zero below.
    m_env.ClearLog();
    struct {
        const char* m_path;
        int m_result;
    } const cases[] = {
        {"C:\\", 1}, {"c:\\", 1}, {"C:/", 1}, {"Q:\\", 0}, {"Q:\\x\\y", 0},
        {"\\\\srv\\pub", 1}, {"\\\\srv\\pub\\", 1}, {"\\\\nobody\\pub\\x", 0}, {"\\\\srv", 0},
    };
    // An unmapped drive fails at any depth, not only at its root. A server name without a share is
    // no root either and gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(CheckAndCreateDirectory(c.m_path), c.m_result) << c.m_path;
    EXPECT_EQ(MadeFolders(), 0u);  // roots are never created
    // The drive prefix and MAX_PATH letters come to 263 characters, over the limit of 260.
    std::string tooLong = "C:\\" + std::string(MAX_PATH, 'a');
    EXPECT_EQ(CheckAndCreateDirectory(tooLong.c_str()), 0);
    EXPECT_EQ(CheckAndCreateDirectory(nullptr), 0);
}

TEST_F(FileHelpTest, CheckAndCreateDirectoryMakesEveryMissingFolder)
{
    // Putting the file also makes its folder /Base, which is the existing start of the paths
    // below.
    ASSERT_TRUE(m_env.PutFile("/Base/file", "x"));
    m_env.ClearLog();
    // Mixed separators and a trailing one are accepted; one, two and three are the 3 folders
    // counted below.
    EXPECT_EQ(CheckAndCreateDirectory("C:\\base\\one\\two/three\\"), 1);
    EXPECT_TRUE(Exists("/Base/one/two/three"));
    EXPECT_EQ(MadeFolders(), 3u);  // the existing "Base" was found ignoring case
    EXPECT_EQ(CheckAndCreateDirectory("C:\\BASE\\ONE"), 1);
    EXPECT_EQ(MadeFolders(), 3u);
    EXPECT_EQ(CheckAndCreateDirectory("C:\\base\\file"), 0);       // a file in the way
    EXPECT_EQ(CheckAndCreateDirectory("C:\\base\\file\\sub"), 0);
    ASSERT_TRUE(SetDriveMapping("\\\\srv\\pub", "/Base"));
    // The share is mapped onto /Base, so its folders appear there on the host.
    EXPECT_EQ(CheckAndCreateDirectory("\\\\srv\\pub\\net\\deep"), 1);
    EXPECT_TRUE(Exists("/Base/net/deep"));
    // Makes the next folder creation fail with a full disk. The helper returns 0, and the reason
    // must survive as the Windows last error.
    m_env.FailCall(kTestOpMakeDir, 1, ENOSPC);
    EXPECT_EQ(CheckAndCreateDirectory("C:\\base\\full"), 0);
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
}

TEST_F(FileHelpTest, FilesAndCopiesWithTheirFolders)
{
    // Only the part before the last separator is created; the file itself is not.
    EXPECT_EQ(SrvCreateDirByFName("C:\\a\\b\\f.txt"), S_OK);
    EXPECT_TRUE(Exists("/a/b"));
    EXPECT_FALSE(Exists("/a/b/f.txt"));
    EXPECT_EQ(SrvCreateDirByFName("C:\\top.txt"), S_OK);  // the folder part is the root
    EXPECT_TRUE(FAILED(SrvCreateDirByFName("Q:\\x\\f.txt")));

    // The missing folders n and e are made first; without them the open could not create the file.
    HANDLE h = SrvCreateFile("C:\\n\\e\\w.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(h, "data", 4, &done, nullptr));
    CloseHandle(h);
    EXPECT_EQ(SrvCreateFile("Q:\\w.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    // A name ending in a separator names a folder: it is made, and the file open fails as on a folder.
    EXPECT_EQ(SrvCreateFile("C:\\dir\\", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Exists("/dir"));

    // The last argument 1 forbids overwriting. The first copy makes the folders and succeeds with
    // 0, the same call again gives 1 because the target now exists, and with 0 as the argument it
    // overwrites.
    EXPECT_EQ(SrvCopyFile("C:\\n\\e\\w.txt", "C:\\copy\\to\\w.txt", 1), 0);
    std::string bytes;
    ASSERT_TRUE(m_env.GetFile("/copy/to/w.txt", &bytes));
    EXPECT_EQ(bytes, "data");
    EXPECT_EQ(SrvCopyFile("C:\\n\\e\\w.txt", "C:\\copy\\to\\w.txt", 1), 1);
    EXPECT_EQ(SrvCopyFile("C:\\n\\e\\w.txt", "C:\\copy\\to\\w.txt", 0), 0);
    EXPECT_EQ(SrvCopyFile("C:\\n\\e\\w.txt", "C:\\copy\\to\\", 0), 1);  // no file-name part
    // A missing source gives the system error as an HRESULT, which callers can tell from the plain
    // 1 above.
    EXPECT_EQ(SrvCopyFile("C:\\none.txt", "C:\\copy\\x.txt", 0), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileHelpTest, DeleteFileCountsAbsenceAsDone)
{
    // Success here means that the file is gone afterwards, so a missing file, or even a missing
    // folder on its way, gives 1.
    EXPECT_EQ(SrvDeleteFile("C:\\missing.txt", 0), 1);
    EXPECT_EQ(SrvDeleteFile("C:\\no\\such\\path.txt", 1), 1);

    ASSERT_TRUE(m_env.PutFile("/ro/f", "x"));
    ASSERT_EQ(m_env.SetReadOnly("/ro/f", true), 0);
    EXPECT_EQ(SrvDeleteFile("C:\\RO\\F", 0), 1);  // made writable, then deleted
    EXPECT_FALSE(Exists("/ro/f"));

    ASSERT_TRUE(m_env.PutFile("/keep/other", "x"));
    ASSERT_TRUE(m_env.PutFile("/keep/a/b/f", "x"));
    // The second argument 1 also removes the folders left empty: b goes, then a, while keep stays
    // because of its other file.
    EXPECT_EQ(SrvDeleteFile("C:\\keep\\a\\b\\f", 1), 1);
    EXPECT_FALSE(Exists("/keep/a"));
    EXPECT_TRUE(Exists("/keep/other"));  // removal stops at the first folder that is not empty

    ASSERT_TRUE(m_env.PutFile("/stuck", "x"));
    // Removal now fails with EBUSY, and a file that is still there must be reported as 0.
    m_env.FailCall(kTestOpRemove, 1, EBUSY, true);
    EXPECT_EQ(SrvDeleteFile("C:\\stuck", 0), 0);
}

TEST_F(FileHelpTest, EmptyAndDeleteFolders)
{
    EXPECT_EQ(SrvEmptyDir("C:\\missing"), 1);
    EXPECT_EQ(SrvDeleteDir("C:\\missing"), 1);
    EXPECT_EQ(SrvDeleteDir("C:\\missing\\deeper\\"), 1);

    ASSERT_TRUE(m_env.PutFile("/t/a.txt", "1"));
    ASSERT_TRUE(m_env.PutFile("/t/sub/b.txt", "2"));
    ASSERT_TRUE(m_env.PutFile("/t/sub/deep/c.txt", "3"));
    ASSERT_EQ(m_env.SetReadOnly("/t/sub/b.txt", true), 0);
    // Emptying goes through all levels and takes the read-only file in sub as well, but leaves the
    // folder itself. The different letter case in the path does not matter.
    EXPECT_EQ(SrvEmptyDir("C:\\T"), 1);
    EXPECT_TRUE(Exists("/t"));
    std::vector<ClOsDirEntry> entries;
    // Lists through the environment, so leftovers show even if the helper claims success.
    ASSERT_EQ(m_env.ListDir("/t", &entries), 0);
    EXPECT_TRUE(entries.empty());

    ASSERT_TRUE(m_env.PutFile("/u/sub/b.txt", "2"));
    // Unlike emptying, this removes the folder too, and a trailing separator does not change that.
    EXPECT_EQ(SrvDeleteDir("C:\\u\\"), 1);
    EXPECT_FALSE(Exists("/u"));
}

TEST_F(FileHelpTest, AFailureIsReportedAndTheRestStillGoes)
{
    ASSERT_TRUE(m_env.PutFile("/t/a", "1"));
    ASSERT_TRUE(m_env.PutFile("/t/b", "2"));
    ASSERT_TRUE(m_env.PutFile("/t/c", "3"));
    // Only the second removal fails. That it hits b shows that entries go in the order a, b, c,
    // and c must still be removed after the failure.
    m_env.FailCall(kTestOpRemove, 2, EIO);  // "b" cannot go
    EXPECT_EQ(SrvEmptyDir("C:\\t"), 0);
    EXPECT_FALSE(Exists("/t/a"));
    EXPECT_TRUE(Exists("/t/b"));
    EXPECT_FALSE(Exists("/t/c"));
}

TEST_F(FileHelpTest, AnUnlistableFolderIsAFailure)
{
    ASSERT_TRUE(m_env.PutFile("/t/a", "1"));
    // The last argument keeps the fault in force, so it meets both calls below until ClearFault. A
    // folder that cannot be listed must not pass for an empty one.
    m_env.FailCall(kTestOpList, 1, EACCES, true);
    EXPECT_EQ(SrvEmptyDir("C:\\t"), 0);
    EXPECT_EQ(SrvDeleteDir("C:\\t"), 0);
    m_env.ClearFault();
    EXPECT_TRUE(Exists("/t/a"));
}

TEST_F(FileHelpTest, TempFoldersArePrivateUnpredictableAndKeepThePrefix)
{
    const char* saved = getenv("TMPDIR");
    // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
    std::string restore = saved ? saved : "";
    setenv("TMPDIR", "/var/tmp", 1);  // missing in the test environment: made first
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_EQ(SrvCreateTmpDir(first, "Kit"), 1);
    // Only the first three letters of the prefix are checked here, so Kitchen is expected to start
    // with Kit. The variant that takes a parent folder is held to the whole prefix.
    ASSERT_EQ(SrvCreateTmpDir(second, "Kitchen"), 1);
    EXPECT_NE(std::string(first), std::string(second));
    EXPECT_EQ(std::string(first).rfind("C:\\var\\tmp\\Kit", 0), 0u) << first;
    EXPECT_EQ(std::string(second).rfind("C:\\var\\tmp\\Kit", 0), 0u) << second;
    EXPECT_EQ(GetFileAttributesA(first), FILE_ATTRIBUTE_DIRECTORY);
    char third[MAX_PATH];
    // Without a prefix the name starts with Srv.
    ASSERT_EQ(SrvCreateTmpDir(third, nullptr), 1);
    EXPECT_EQ(std::string(third).rfind("C:\\var\\tmp\\Srv", 0), 0u) << third;
    EXPECT_EQ(SrvCreateTmpDir(nullptr, "x"), 0);
    // The old content shows that a refused call empties the buffer instead of leaving a stale path
    // that a caller might use.
    char refused[MAX_PATH] = "junk";
    // A separator in the prefix would place the folder somewhere else, so it is refused.
    EXPECT_EQ(SrvCreateTmpDir(refused, "a\\b"), 0);
    EXPECT_STREQ(refused, "");
    m_env.FailCall(kTestOpMakeDir, 1, EACCES);
    EXPECT_EQ(SrvCreateTmpDir(refused, "x"), 0);
    EXPECT_STREQ(refused, "");
    // A variable that was not set has to be removed again; setting it to an empty string would
    // leave a different state.
    if (saved)
        setenv("TMPDIR", restore.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(FileHelpTest, TempFoldersInAGivenFolderKeepTheWholePrefix)
{
    ASSERT_EQ(m_env.MakeDir("/work"), 0);
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_EQ(SrvCreateTmpDirIn(first, "C:\\work", "Attrib"), 1);
    // The parent is accepted with or without its trailing separator, and the same prefix twice
    // still gives two different folders.
    ASSERT_EQ(SrvCreateTmpDirIn(second, "C:\\work\\", "Attrib"), 1);
    EXPECT_NE(std::string(first), std::string(second));
    EXPECT_EQ(std::string(first).rfind("C:\\work\\Attrib", 0), 0u) << first;
    EXPECT_EQ(std::string(second).rfind("C:\\work\\Attrib", 0), 0u) << second;
    EXPECT_EQ(GetFileAttributesA(first), FILE_ATTRIBUTE_DIRECTORY);
    char refused[MAX_PATH] = "junk";
    EXPECT_EQ(SrvCreateTmpDirIn(refused, "C:\\work", "a/b"), 0);
    EXPECT_STREQ(refused, "");
    // A missing parent is not created here, whereas SrvCreateTmpDir makes the missing TMPDIR
    // folder first.
    EXPECT_EQ(SrvCreateTmpDirIn(refused, "C:\\missing", "x"), 0);
    EXPECT_EQ(SrvCreateTmpDirIn(refused, nullptr, "x"), 0);
    EXPECT_EQ(SrvCreateTmpDirIn(nullptr, "C:\\work", "x"), 0);
}

TEST_F(FileHelpTest, TempFilesAreNewWithTheirExtension)
{
    ASSERT_EQ(m_env.MakeDir("/work"), 0);
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_EQ(SrvCreateTmpFileIn(first, "C:\\work", "~Orv", ".doc"), 1);
    ASSERT_EQ(SrvCreateTmpFileIn(second, "C:\\work\\", "~Orv", ".doc"), 1);
    EXPECT_NE(std::string(first), std::string(second));
    EXPECT_EQ(std::string(first).rfind("C:\\work\\~Orv", 0), 0u) << first;
    // The unique part goes between prefix and extension, so the name still ends in the four
    // characters of .doc.
    EXPECT_EQ(std::string(first).substr(std::string(first).size() - 4), ".doc") << first;
    // Reading the attributes succeeds only if the file is already there, so the call creates it
    // and does not just pick a name.
    EXPECT_EQ(GetFileAttributesA(first), FILE_ATTRIBUTE_NORMAL);
    struct Case {
        const char* parent;
        const char* prefix;
        const char* extension;
    };
    // Separators are refused in the extension as well as in the prefix, in both forms. A missing
    // or null parent and a null extension fail too.
    const Case refused[] = {
        {"C:\\work", "~Orv", ".b/c"}, {"C:\\work", "~Orv", ".b\\c"}, {"C:\\work", "a/b", ".doc"},
        {"C:\\missing", "~Orv", ".doc"}, {nullptr, "~Orv", ".doc"}, {"C:\\work", "~Orv", nullptr},
    };
    for (const Case& c : refused) {
        char file[MAX_PATH] = "junk";
        // The dash stands in for a null extension, which must not be streamed as a C string.
        EXPECT_EQ(SrvCreateTmpFileIn(file, c.parent, c.prefix, c.extension), 0) << (c.extension ? c.extension : "-");
        EXPECT_STREQ(file, "");
    }
    EXPECT_EQ(SrvCreateTmpFileIn(nullptr, "C:\\work", "~Orv", ".doc"), 0);
}

// Over the host's own file system, in a fresh folder under its temporary folder.
class FileHelpHostTest : public ::testing::Test {
protected:
    // No test environment is installed here, so the helpers reach the real file system. An unset
    // or empty TMPDIR falls back to /tmp, and m_win holds the same folder as a Windows path for
    // the helpers.
    void SetUp() override
    {
        ResetDriveMap();
        const char* tmp = getenv("TMPDIR");
        ASSERT_EQ(ClOsEnv::Posix().MakeTempDir(tmp && *tmp ? tmp : "/tmp", "fh", &m_host), 0);
        ASSERT_TRUE(WinPathFromHost(m_host, &m_win));
    }
    void TearDown() override
    {
        // Gives the owner full rights again first, since removing the contents needs a folder that
        // can be listed and written.
        chmod(m_host.c_str(), 0700);
        SrvDeleteDir(m_win.c_str());
    }
    std::string m_host;
    std::string m_win;
};

TEST_F(FileHelpHostTest, TempFolderIsMode0700)
{
    std::string saved = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", m_host.c_str(), 1);
    char folder[MAX_PATH];
    ASSERT_EQ(SrvCreateTmpDir(folder, "Srv"), 1);
    std::string host;
    // The helper returns a Windows path, while stat needs the host one; 0 means it was resolved.
    ASSERT_EQ(WinResolvePath(folder, &host), 0u);
    struct stat st;
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: all for the owner, none for
    // group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (saved.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", saved.c_str(), 1);
}

TEST_F(FileHelpHostTest, LinksOutOfTheFolderAreNotFollowed)
{
    std::string outside = m_host + "/outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    ASSERT_TRUE(ClOsEnv::Posix().MakeDir(outside + "/keep") == 0);
    {
        // The block closes the file before the tree is deleted.
        std::unique_ptr<ClOsFile> file;
        ASSERT_EQ(ClOsEnv::Posix().OpenFile(outside + "/precious.txt", kOsOpenWrite | kOsOpenCreate, &file), 0);
    }
    std::string tree = m_host + "/tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0700), 0);
    // A folder link one level down and a file link at the top of the tree cover both kinds met
    // during the walk. The third link is itself the folder to delete.
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/sub/link").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/precious.txt").c_str(), (tree + "/filelink").c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (m_host + "/toplink").c_str()), 0);

    EXPECT_EQ(SrvDeleteDir((m_win + "\\tree").c_str()), 1);
    struct stat st;
    // lstat looks at the entry itself, so even a link whose target is gone would still be noticed.
    EXPECT_NE(lstat(tree.c_str(), &st), 0);
    // Both the file and the empty folder outside must survive; a walk through the link would have
    // removed them.
    EXPECT_EQ(stat((outside + "/precious.txt").c_str(), &st), 0);
    EXPECT_EQ(stat((outside + "/keep").c_str(), &st), 0);

    // A folder that is itself a link: the link goes, the folder it names stays whole.
    EXPECT_EQ(SrvDeleteDir((m_win + "\\toplink").c_str()), 1);
    EXPECT_NE(lstat((m_host + "/toplink").c_str(), &st), 0);
    EXPECT_EQ(stat((outside + "/precious.txt").c_str(), &st), 0);
}

TEST_F(FileHelpHostTest, UnlistableFolderFailsWhenPermissionsHold)
{
    // Permission bits do not stop root, so the folder below would be listed and the expected
    // failure would not come.
    if (geteuid() == 0)
        GTEST_SKIP() << "root lists any folder; the test environment's failure injection covers this";
    std::string locked = m_host + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((locked + "/inner").c_str(), 0700), 0);
    // With no rights left the folder cannot be read, and inner gives it content that the helper
    // must not overlook.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(SrvEmptyDir((m_win + "\\locked").c_str()), 0);
    // Unlocks the folder so that TearDown can remove it together with inner.
    chmod(locked.c_str(), 0700);
}

}  // namespace
