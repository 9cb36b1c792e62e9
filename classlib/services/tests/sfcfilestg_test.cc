// Folder copying over a real folder tree: nested folders, an existing
// target whose files are overwritten and kept, and symbolic links (a loop
// back to the root, a folder and a file outside the tree) left out so the
// copy ends and takes nothing from outside; refused sources and targets.
// Compound-file helpers over the in-memory OS seam: the used size, whether
// compaction is worth it, and compaction itself: a round trip keeps every
// stream and makes the file smaller, and a failure injected at each call of
// the seam in turn never loses the file (it is the old one, byte for byte,
// whenever 0 is answered).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "classlib/services/sfcfilestg.h"
#include "platform/cfb/tests/cfbtesthelp.h"
#include "platform/win/testenv.h"
#include "platform/win/winpath.h"

namespace fs = std::filesystem;

namespace {

// ---- Folder copy over real folders

std::string ReadText(const fs::path& path)
{
    // A missing file reads as an empty string, so comparing with a non-empty text also proves that
    // the file exists.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Source, targets and the folder outside the source all lie under one temporary base, which
// TearDown removes whole. Tests name them relative to that base, and Win turns the names into the
// Windows form that SrvCopyFolder takes.
class SrvCopyFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/sfccopyXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        fs::create_directories(m_base / "tree" / "sub" / "deep");
        fs::create_directories(m_base / "tree" / "empty");
        fs::create_directories(m_base / "outside");
        Write("tree/a.txt", "alpha");
        Write("tree/sub/b.txt", "beta");
        Write("tree/sub/deep/c.txt", "gamma");
        Write("outside/x.txt", "secret");
    }
    void TearDown() override { fs::remove_all(m_base); }

    void Write(const std::string& relative, const std::string& text) { std::ofstream(m_base / relative) << text; }
    // The path need not exist: the tests also convert targets still to be made and a missing
    // source.
    std::string Win(const std::string& relative)
    {
        std::string win;
        // An ASSERT would not compile here, as it returns without a value from a function that
        // must give a string.
        EXPECT_TRUE(WinPathFromHost((m_base / relative).string(), &win));
        return win;
    }

    fs::path m_base;
};

TEST_F(SrvCopyFolderTest, CopiesNestedTreeIntoNewTarget)
{
    ASSERT_EQ(SrvCopyFolder(Win("tree").c_str(), Win("copy").c_str()), 1);
    EXPECT_EQ(ReadText(m_base / "copy" / "a.txt"), "alpha");
    EXPECT_EQ(ReadText(m_base / "copy" / "sub" / "b.txt"), "beta");
    EXPECT_EQ(ReadText(m_base / "copy" / "sub" / "deep" / "c.txt"), "gamma");
    // No file lies in this folder, so it appears only if the copy makes folders for their own
    // sake.
    EXPECT_TRUE(fs::is_directory(m_base / "copy" / "empty"));
}

TEST_F(SrvCopyFolderTest, ExistingTargetFilesAreOverwrittenAndOthersKept)
{
    fs::create_directories(m_base / "copy" / "sub");
    // The old text is longer on purpose: writing "alpha" over it without truncating would leave
    // "alphaext that is longer".
    Write("copy/a.txt", "old text that is longer");
    Write("copy/sub/mine.txt", "kept");
    // The target already exists and is given with a trailing "\", which must mean the same folder.
    ASSERT_EQ(SrvCopyFolder(Win("tree").c_str(), (Win("copy") + "\\").c_str()), 1);
    EXPECT_EQ(ReadText(m_base / "copy" / "a.txt"), "alpha");
    EXPECT_EQ(ReadText(m_base / "copy" / "sub" / "mine.txt"), "kept");
    EXPECT_EQ(ReadText(m_base / "copy" / "sub" / "deep" / "c.txt"), "gamma");
}

TEST_F(SrvCopyFolderTest, LinksAreNeverFollowed)
{
    fs::create_directory_symlink(m_base / "tree", m_base / "tree" / "sub" / "loop");
    fs::create_directory_symlink(m_base / "outside", m_base / "tree" / "out");
    fs::create_symlink(m_base / "outside" / "x.txt", m_base / "tree" / "x.txt");
    ASSERT_EQ(SrvCopyFolder(Win("tree").c_str(), Win("copy").c_str()), 1);
    // symlink_status looks at the link itself. Plain exists() would follow it and miss a copied
    // link whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_base / "copy" / "sub" / "loop")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_base / "copy" / "out")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_base / "copy" / "x.txt")));
    EXPECT_EQ(ReadText(m_base / "copy" / "sub" / "deep" / "c.txt"), "gamma");
}

// Each refusal must answer 0 and leave no trace of the target. Where the target exists beforehand
// there is nothing to look for, so m_mustNotExist is null. A target inside the source would
// otherwise become part of what is being copied, and the check for it has to ignore case as
// Windows paths do.
TEST_F(SrvCopyFolderTest, RefusedSourcesAndTargets)
{
    Write("plainfile", "x");
    struct Case {
        const char* m_what;
        std::string m_source;
        std::string m_target;
        const char* m_mustNotExist;  // relative to the base, or null
    } cases[] = {
        {"missing source", "missing", "copy1", "copy1"},
        {"target is the source", "tree", "tree", nullptr},
        {"target inside the source", "tree", "tree/sub/inner", "tree/sub/inner"},
        {"target inside the source, other case", "tree", "TREE/Inner", "tree/Inner"},
        {"target is a file", "tree", "plainfile", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        EXPECT_EQ(SrvCopyFolder(Win(c.m_source).c_str(), Win(c.m_target).c_str()), 0);
        if (c.m_mustNotExist) {
            EXPECT_FALSE(fs::exists(m_base / c.m_mustNotExist));
        }
    }
    EXPECT_EQ(SrvCopyFolder(nullptr, Win("copy").c_str()), 0);
    EXPECT_EQ(SrvCopyFolder(Win("tree").c_str(), nullptr), 0);
}

// ---- Compound files over the in-memory seam

constexpr char kHostFile[] = "/base/data.stg";
// The same file as kHostFile, as the service functions see it; the tests use the host name to look
// at the bytes directly.
constexpr char kWinFile[] = "C:\\base\\data.stg";
// The copy and work names that SrvStgCompress uses beside the file. The tests check that neither
// stays behind after success and that a file already bearing one is refused.
constexpr char kHostCopy[] = "/base/$@OUT@$.stg";
constexpr char kHostWork[] = "/base/$@WORK@$.stg";

// m_kept is the content that has to survive: streams of 100 and 9000 bytes at the top and one of
// 5000 inside a storage. m_env is declared before m_scope, which holds its address and so must be
// destroyed first.
class SrvStgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_env.MakeDir("/base"), 0);
        m_kept.m_streams = {{"small", CfbTestBytes(1, 100)}, {"large", CfbTestBytes(2, 9000)}};
        m_kept.m_storages = {"folder"};
        m_kept.m_streams["folder/inner"] = CfbTestBytes(3, 5000);
    }

    // A compound file holding m_kept after a 200 000-byte stream was written
    // and destroyed again, so most of it is unused.
    void MakeBloatedFile()
    {
        ClCfbTreeModel withWaste = m_kept;
        withWaste.m_streams["waste"] = CfbTestBytes(4, 200000);
        IStorage* storage = SrvStgCreate(kWinFile, STGM_CREATE | kCfbTestRw);
        ASSERT_NE(storage, nullptr);
        ASSERT_EQ(CfbTestWriteTree(storage, withWaste), S_OK);
        // Committing and closing before the stream is destroyed makes the file really grow to hold
        // it; destroying it afterwards leaves the space unused.
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        storage->Release();
        storage = SrvStgOpen(kWinFile, kCfbTestRw);
        ASSERT_NE(storage, nullptr);
        ASSERT_EQ(storage->DestroyElement(u"waste"), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        storage->Release();
    }

    std::string FileBytes(const char* host)
    {
        std::string bytes;
        EXPECT_TRUE(m_env.GetFile(host, &bytes)) << host;
        return bytes;
    }

    // Reads the host file with the compound-file test helper instead of SrvStgOpen, so the check
    // does not lean on the functions under test.
    ClCfbTreeModel ReadBack()
    {
        HRESULT hr = E_FAIL;
        ClCfbTreeModel model = CfbTestReadFile(kHostFile, &hr);
        EXPECT_EQ(hr, S_OK);
        return model;
    }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    ClCfbTreeModel m_kept;
};

TEST_F(SrvStgTest, StreamSizeSumsTopLevelElements)
{
    // Zero would be a valid size for an empty storage, so a null storage gets the largest 32-bit
    // value instead.
    EXPECT_EQ(SrvStgStreamSize(nullptr), 0xFFFFFFFFu);
    MakeBloatedFile();
    IStorage* storage = SrvStgOpen(kWinFile, kCfbTestRead);
    ASSERT_NE(storage, nullptr);
    // "folder" is a storage: its stream is not counted.
    EXPECT_EQ(SrvStgStreamSize(storage), 9100u);
    storage->Release();
}

TEST_F(SrvStgTest, LongPathIsRefused)
{
    const std::string longPath = "C:\\" + std::string(517, 'a');  // 520 characters
    EXPECT_EQ(SrvStgCreate(longPath.c_str(), STGM_CREATE | kCfbTestRw), nullptr);
    EXPECT_EQ(SrvStgOpen(longPath.c_str(), kCfbTestRead), nullptr);
    EXPECT_EQ(SrvStgCreate(nullptr, STGM_CREATE | kCfbTestRw), nullptr);
}

TEST_F(SrvStgTest, CheckSaysWhetherCompactionIsWorthIt)
{
    // 40 000 bytes used in a file of exactly 100 000 bytes.
    IStorage* storage = SrvStgCreate(kWinFile, STGM_CREATE | kCfbTestRw);
    ASSERT_NE(storage, nullptr);
    ClCfbTreeModel model;
    model.m_streams["used"] = CfbTestBytes(5, 40000);
    ASSERT_EQ(CfbTestWriteTree(storage, model), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage->Release();
    std::string bytes = FileBytes(kHostFile);
    // Guards the resize below: it must pad the file, not cut it.
    ASSERT_LT(bytes.size(), 100000u);
    // The padding makes the share exactly 40 percent, so the cases can test both sides of the
    // limit.
    bytes.resize(100000, '\0');
    ASSERT_TRUE(m_env.PutFile(kHostFile, bytes));
    ASSERT_TRUE(m_env.PutFile("/base/plain.txt", std::string(5000, 'x')));

    // With both limits 0 the answer is 1 without looking, even for a missing file. Otherwise the
    // file must be larger than the minimum (99999 passes, 100000 does not) and the used share must
    // be below the percentage (40 is refused, 41 accepted). A file that is missing or is no
    // compound file gives 0 once a limit is set.
    struct Case {
        const char* m_path;
        ULONG m_minimum;
        ULONG m_percentage;
        int m_expected;
    } cases[] = {
        {kWinFile, 0, 0, 1},
        {"C:\\base\\missing.stg", 0, 0, 1},
        {kWinFile, 0, 50, 1},
        {kWinFile, 0, 40, 0},
        {kWinFile, 0, 41, 1},
        {kWinFile, 99999, 50, 1},
        {kWinFile, 100000, 50, 0},
        {"C:\\base\\missing.stg", 1, 50, 0},
        {"C:\\base\\plain.txt", 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_path) + " " + std::to_string(c.m_minimum) + " " +
                     std::to_string(c.m_percentage));
        EXPECT_EQ(SrvStgCheck(c.m_path, c.m_minimum, c.m_percentage), c.m_expected);
    }
}

TEST_F(SrvStgTest, CheckDoesNotWrapForLargeUsedSizes)
{
    // 50 MB used: 32-bit arithmetic would wrap used * 100.
    IStorage* storage = SrvStgCreate(kWinFile, STGM_CREATE | kCfbTestRw);
    ASSERT_NE(storage, nullptr);
    ClCfbTreeModel model;
    // 52 428 800 * 100 is 5 242 880 000, which wraps to 947 912 704 in 32 bits. The share would
    // then look like some 18 percent, and the check against 90 would wrongly answer 1.
    model.m_streams["big"] = std::string(50u << 20, 'b');
    ASSERT_EQ(CfbTestWriteTree(storage, model), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage->Release();
    EXPECT_EQ(SrvStgCheck(kWinFile, 1, 90), 0);
    // The file's own headers and tables take space too, so the used share stays just under 100
    // percent.
    EXPECT_EQ(SrvStgCheck(kWinFile, 1, 100), 1);
}

TEST_F(SrvStgTest, CompressKeepsEveryStreamAndShrinksTheFile)
{
    MakeBloatedFile();
    const size_t before = FileBytes(kHostFile).size();
    // A work file left from an earlier run must not block compaction, and it has to be gone
    // afterwards.
    ASSERT_TRUE(m_env.PutFile(kHostWork, "leftover"));
    ASSERT_EQ(SrvStgCompress(kWinFile, 0, 0), 1);
    // The destroyed stream alone makes the old file larger than 200 000 bytes, so a quarter is
    // over 50 000, ample for the 14 100 bytes kept.
    EXPECT_LT(FileBytes(kHostFile).size(), before / 4);
    EXPECT_EQ(ReadBack(), m_kept);
    std::string unused;
    EXPECT_FALSE(m_env.GetFile(kHostCopy, &unused));
    EXPECT_FALSE(m_env.GetFile(kHostWork, &unused));
}

TEST_F(SrvStgTest, CompressNotNeededLeavesTheFileAlone)
{
    MakeBloatedFile();
    const std::string before = FileBytes(kHostFile);
    // A minimum equal to the file size is not exceeded, so no compaction is due. The answer is
    // still 1: it means nothing went wrong, not that the file was rewritten.
    EXPECT_EQ(SrvStgCompress(kWinFile, static_cast<ULONG>(before.size()), 100), 1);
    EXPECT_EQ(FileBytes(kHostFile), before);
    std::string unused;
    EXPECT_FALSE(m_env.GetFile(kHostCopy, &unused));
}

TEST_F(SrvStgTest, CompressRefusesEmptyOrMissingPath)
{
    EXPECT_EQ(SrvStgCompress(nullptr, 0, 0), 0);
    EXPECT_EQ(SrvStgCompress("", 0, 0), 0);
    // SrvStgCheck answers 1 for a missing file when both limits are 0, so the refusal has to come
    // from the compaction itself.
    EXPECT_EQ(SrvStgCompress("C:\\base\\missing.stg", 0, 0), 0);
}

// Such a file would be its own copy or work file and could be overwritten while it is being read.
// The second name differs in case, so the comparison must ignore case.
TEST_F(SrvStgTest, CompressRefusesAFileCarryingTheCopyOrWorkName)
{
    MakeBloatedFile();
    const std::string bytes = FileBytes(kHostFile);
    for (const char* name : {"$@OUT@$.stg", "$@work@$.STG"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_env.PutFile(std::string("/base/") + name, bytes));
        EXPECT_EQ(SrvStgCompress((std::string("C:\\base\\") + name).c_str(), 0, 0), 0);
        EXPECT_EQ(FileBytes((std::string("/base/") + name).c_str()), bytes);
    }
}

// Each round compacts a fresh original with one more call let through before the failure. If a
// clean run makes 30 calls, rounds 1 to 30 each break one of them, and round 31 meets no failure,
// must succeed and ends the loop. The number of steps is thus never written down and follows
// changes in the compaction.
TEST_F(SrvStgTest, FailureAtEveryStepNeverLosesTheFile)
{
    MakeBloatedFile();
    const std::string original = FileBytes(kHostFile);
    int failures = 0;
    for (uint64_t nth = 1;; ++nth) {
        SCOPED_TRACE("failing call " + std::to_string(nth));
        // A round that answered 1 has left a compacted file, so the original goes back before the
        // next one.
        ASSERT_TRUE(m_env.PutFile(kHostFile, original));
        std::string unused;
        // A round may answer 1 and still leave the copy behind, for only an answer of 0 is checked
        // for that. Removing it keeps rounds independent.
        if (m_env.GetFile(kHostCopy, &unused)) {
            ASSERT_EQ(m_env.RemoveFile(kHostCopy), 0);
        }
        const uint64_t callsBefore = m_env.Calls(kTestOpAll);
        m_env.FailCall(kTestOpAll, nth, EIO);
        const int result = SrvStgCompress(kWinFile, 0, 0);
        // Taken before the checks below, so that only the compaction's calls are counted.
        const bool fired = m_env.Calls(kTestOpAll) - callsBefore >= nth;
        // A failure that has not struck yet would otherwise hit the reads that check the result.
        m_env.ClearFault();

        // Holds for both answers: a failure that compaction can live with may still give 1, but
        // the content must be whole.
        EXPECT_EQ(ReadBack(), m_kept);
        if (result == 0) {
            ++failures;
            EXPECT_EQ(FileBytes(kHostFile), original);
            EXPECT_FALSE(m_env.GetFile(kHostCopy, &unused));
        }
        if (!fired) {
            EXPECT_EQ(result, 1);
            break;
        }
    }
    // Without this the test would also pass if the injected failures never made the compaction
    // answer 0.
    EXPECT_GT(failures, 0);
}

}  // namespace
