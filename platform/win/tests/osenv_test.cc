// The OS seam's contract, run against both implementations (POSIX in a
// fresh temporary folder, the in-memory test environment): positional reads
// and writes, open flags, listing, folder creation and removal, atomic
// rename, exchange, identities, read-only files, modes, mappings and whole-file locks answer the same
// errno values on both, so a test against the test environment says
// something about the real one. Also the switch of the current environment.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/win/osenv.h"
#include "platform/win/testenv.h"

namespace {

// The parameter names the implementation: "posix" or "memory".
class OsEnvContract : public ::testing::TestWithParam<std::string> {
protected:
    // Both branches leave m_env and m_root ready for the test body. Later code tells the runs
    // apart by m_owned, which is set only for the memory environment. When an assertion here
    // fails, gtest skips the body but still calls TearDown.
    void SetUp() override
    {
        if (GetParam() == "posix") {
            m_env = &ClOsEnv::Posix();
            // TMPDIR set to an empty string counts as unset, since it would otherwise put the
            // folder at the file system's root.
            const char* tmp = getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/osenvXXXXXX";
            // mkdtemp writes the final name over the six X characters, so it needs the string's
            // own writable buffer. m_root is assigned only afterwards, so after a failure it is
            // still empty and TearDown removes nothing.
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            m_root = pattern;
        } else {
            m_owned = std::make_unique<ClTestEnv>();
            m_env = m_owned.get();
            m_root = "/work";
            ASSERT_EQ(m_env->MakeDir(m_root), 0);
        }
    }

    void TearDown() override
    {
        // The memory tree vanishes with m_owned, so only the POSIX run has anything to clean up on
        // disk.
        if (!m_owned && !m_root.empty())
            RemoveTree(m_root);
    }

    // Works depth first, because RemoveDir answers ENOTEMPTY while entries remain. Results are
    // dropped so that one entry that cannot be removed does not keep the others from being tried.
    void RemoveTree(const std::string& path)
    {
        std::vector<ClOsDirEntry> entries;
        if (m_env->ListDir(path, &entries) == 0) {
            for (const ClOsDirEntry& e : entries) {
                std::string child = path + "/" + e.m_name;
                (void)m_env->SetReadOnly(child, false);
                // ListDir reports a link to a folder with m_isDir false, so a link is removed as a
                // file and the recursion does not follow it out of the tree.
                if (e.m_isDir)
                    RemoveTree(child);
                else
                    (void)m_env->RemoveFile(child);
            }
        }
        (void)m_env->RemoveDir(path);
    }

    std::string P(const std::string& name) const { return m_root + "/" + name; }

    // Creates the file or replaces its whole contents; without the truncate flag a shorter text
    // would leave the old tail behind. The file is closed on return. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void Put(const std::string& name, const std::string& bytes)
    {
        std::unique_ptr<ClOsFile> file;
        ASSERT_EQ(m_env->OpenFile(P(name), kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate, &file), 0);
        ASSERT_EQ(file->WriteAt(0, bytes.data(), bytes.size()), 0);
    }

    // Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
    // returns a string. One read of 4096 bytes is made, so contents longer than that would come
    // back cut.
    std::string Get(const std::string& name)
    {
        std::unique_ptr<ClOsFile> file;
        EXPECT_EQ(m_env->OpenFile(P(name), kOsOpenRead, &file), 0);
        if (!file)
            return "<missing>";
        std::string bytes(4096, '\0');
        size_t done = 0;
        EXPECT_EQ(file->ReadAt(0, bytes.data(), bytes.size(), &done), 0);
        // Cuts the zero-filled buffer down to the bytes really read; an empty file gives an empty
        // string.
        bytes.resize(done);
        return bytes;
    }

    // Not owned here: it points either at the object behind ClOsEnv::Posix() or at the one m_owned
    // holds.
    ClOsEnv* m_env = nullptr;
    // Null in the POSIX run.
    std::unique_ptr<ClTestEnv> m_owned;
    std::string m_root;
};

TEST_P(OsEnvContract, PositionalWritesReadsAndSize)
{
    std::unique_ptr<ClOsFile> file;
    ASSERT_EQ(m_env->OpenFile(P("f"), kOsOpenRead | kOsOpenWrite | kOsOpenCreate, &file), 0);
    ASSERT_EQ(file->WriteAt(0, "hello", 5), 0);
    ASSERT_EQ(file->WriteAt(8, "XY", 2), 0);  // a gap reads as zero bytes
    uint64_t size = 0;
    // The size is the end of the furthest write, 8 + 2 = 10, so the unwritten bytes 5 to 7 count
    // too.
    ASSERT_EQ(file->GetSize(&size), 0);
    EXPECT_EQ(size, 10u);

    char buffer[16];
    size_t done = 0;
    // Sixteen bytes are asked for but only 10 - 3 = 7 remain, and a short read is no error. The
    // expected string is given its length because the plain constructor would stop at the first
    // zero byte.
    ASSERT_EQ(file->ReadAt(3, buffer, sizeof buffer, &done), 0);
    EXPECT_EQ(std::string(buffer, done), std::string("lo\0\0\0XY", 7));
    ASSERT_EQ(file->ReadAt(10, buffer, 4, &done), 0);
    EXPECT_EQ(done, 0u);  // at the end: nothing, and no error

    // Cutting to 2 and growing to 4 must give "he" and two zero bytes. If the old "ll" came back,
    // the cut would have moved only the size and kept the data.
    ASSERT_EQ(file->SetSize(2), 0);
    ASSERT_EQ(file->SetSize(4), 0);
    ASSERT_EQ(file->ReadAt(0, buffer, sizeof buffer, &done), 0);
    EXPECT_EQ(std::string(buffer, done), std::string("he\0\0", 4));
    EXPECT_EQ(file->Sync(), 0);
}

TEST_P(OsEnvContract, OpenFlagsAndTheirErrors)
{
    std::unique_ptr<ClOsFile> file;
    EXPECT_EQ(m_env->OpenFile(P("missing"), kOsOpenRead, &file), ENOENT);
    // Creating a file does not create its folder: a missing parent is ENOENT, while a parent that
    // is a file, as in "f/x" below, is ENOTDIR.
    EXPECT_EQ(m_env->OpenFile(P("nofolder/f"), kOsOpenWrite | kOsOpenCreate, &file), ENOENT);
    Put("f", "abc");
    // The exclusive flag turns an existing name into an error; with create alone the existing file
    // would simply be opened.
    EXPECT_EQ(m_env->OpenFile(P("f"), kOsOpenWrite | kOsOpenCreate | kOsOpenExclusive, &file), EEXIST);
    EXPECT_EQ(m_env->OpenFile(P("f/x"), kOsOpenRead, &file), ENOTDIR);
    ASSERT_EQ(m_env->MakeDir(P("d")), 0);
    // A plain POSIX open for reading accepts a folder, so this refusal is a rule of the seam and
    // not something the system call gives by itself.
    EXPECT_EQ(m_env->OpenFile(P("d"), kOsOpenRead, &file), EISDIR);

    ASSERT_EQ(m_env->OpenFile(P("f"), kOsOpenWrite, &file), 0);
    char c;
    size_t done = 0;
    // What an open file may do is fixed by the flags of its own open. The file's mode allows
    // reading, yet this write-only open answers EBADF, and the read-only open below does the same
    // for a write.
    EXPECT_EQ(file->ReadAt(0, &c, 1, &done), EBADF);
    ASSERT_EQ(m_env->OpenFile(P("f"), kOsOpenRead, &file), 0);
    EXPECT_EQ(file->WriteAt(0, "z", 1), EBADF);

    // Truncation takes effect at the open itself: nothing is written before the file is closed and
    // found empty.
    ASSERT_EQ(m_env->OpenFile(P("f"), kOsOpenWrite | kOsOpenTruncate, &file), 0);
    file.reset();
    EXPECT_EQ(Get("f"), "");
}

TEST_P(OsEnvContract, StatAndListing)
{
    Put("b.txt", "12345");
    ASSERT_EQ(m_env->MakeDir(P("a")), 0);
    ClOsFileInfo info;
    ASSERT_EQ(m_env->Stat(P("b.txt"), &info), 0);
    EXPECT_FALSE(info.m_isDir);
    EXPECT_EQ(info.m_size, 5u);
    ASSERT_EQ(m_env->Stat(P("a"), &info), 0);
    EXPECT_TRUE(info.m_isDir);
    EXPECT_EQ(m_env->Stat(P("none"), &info), ENOENT);
    // A path that goes on below a file is ENOTDIR, while a plain missing name is ENOENT; callers
    // can tell the two apart.
    EXPECT_EQ(m_env->Stat(P("b.txt/x"), &info), ENOTDIR);

    std::vector<ClOsDirEntry> entries;
    ASSERT_EQ(m_env->ListDir(m_root, &entries), 0);
    // The contract promises no order of entries, so they are sorted by name before being compared
    // by index.
    std::sort(entries.begin(), entries.end(),
              [](const ClOsDirEntry& x, const ClOsDirEntry& y) { return x.m_name < y.m_name; });
    // Exactly two entries also means that "." and ".." are left out; RemoveTree relies on that, or
    // it would recurse into the folder itself and its parent.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_name, "a");
    EXPECT_TRUE(entries[0].m_isDir);
    EXPECT_EQ(entries[1].m_name, "b.txt");
    EXPECT_FALSE(entries[1].m_isDir);
    EXPECT_EQ(m_env->ListDir(P("none"), &entries), ENOENT);
    EXPECT_EQ(m_env->ListDir(P("b.txt"), &entries), ENOTDIR);
}

TEST_P(OsEnvContract, FolderCreationAndRemoval)
{
    ASSERT_EQ(m_env->MakeDir(P("d")), 0);
    EXPECT_EQ(m_env->MakeDir(P("d")), EEXIST);
    // Only the last part of a path is created. With "x" missing the answer is ENOENT, and no chain
    // of folders is made.
    EXPECT_EQ(m_env->MakeDir(P("x/y")), ENOENT);
    Put("d/f", "1");
    // A folder with contents is never removed as a whole, and each removal call refuses the other
    // kind of entry. The steps below therefore empty "d" first and only then remove it.
    EXPECT_EQ(m_env->RemoveDir(P("d")), ENOTEMPTY);
    EXPECT_EQ(m_env->RemoveFile(P("d")), EISDIR);
    EXPECT_EQ(m_env->RemoveDir(P("d/f")), ENOTDIR);
    EXPECT_EQ(m_env->RemoveFile(P("d/f")), 0);
    EXPECT_EQ(m_env->RemoveFile(P("d/f")), ENOENT);
    EXPECT_EQ(m_env->RemoveDir(P("d")), 0);
    EXPECT_EQ(m_env->RemoveDir(P("d")), ENOENT);
}

TEST_P(OsEnvContract, RenameReplacesAtomicallyAndKeepsOpenFiles)
{
    Put("old", "new bytes");
    Put("target", "old bytes");
    std::unique_ptr<ClOsFile> open;
    // Opened under the old name and read after the rename, to show that an open file is tied to
    // the file and not to its path.
    ASSERT_EQ(m_env->OpenFile(P("old"), kOsOpenRead, &open), 0);
    ASSERT_EQ(m_env->Rename(P("old"), P("target")), 0);
    EXPECT_EQ(Get("target"), "new bytes");
    ClOsFileInfo info;
    EXPECT_EQ(m_env->Stat(P("old"), &info), ENOENT);
    char buffer[3];
    size_t done = 0;
    ASSERT_EQ(open->ReadAt(0, buffer, 3, &done), 0);
    EXPECT_EQ(std::string(buffer, done), "new");

    EXPECT_EQ(m_env->Rename(P("gone"), P("x")), ENOENT);
    ASSERT_EQ(m_env->MakeDir(P("d")), 0);
    // A file cannot take the place of a folder, not even of an empty one such as "d" is here.
    EXPECT_EQ(m_env->Rename(P("target"), P("d")), EISDIR);
    Put("d/inner", "i");
    ASSERT_EQ(m_env->Rename(P("d"), P("e")), 0);  // a folder takes its contents along
    EXPECT_EQ(Get("e/inner"), "i");
}

TEST_P(OsEnvContract, ExchangeSwapsTwoEntriesInOneStep)
{
    ASSERT_EQ(m_env->MakeDir(P("live")), 0);
    ASSERT_EQ(m_env->MakeDir(P("fresh")), 0);
    Put("live/a", "old a");
    Put("live/b", "old b");
    Put("fresh/a", "new a");
    Put("fresh/c", "new c");
    std::unique_ptr<ClOsFile> open;
    // This open is made before the swap and read after it, when the path "live/a" already leads to
    // other contents.
    ASSERT_EQ(m_env->OpenFile(P("live/a"), kOsOpenRead, &open), 0);
    // Afterwards "live" holds the new a and c, and "fresh" the old a and b. The two trees trade
    // places whole and are not merged, so "live/b" has not stayed behind.
    ASSERT_EQ(m_env->Exchange(P("fresh"), P("live")), 0);
    EXPECT_EQ(Get("live/a"), "new a");
    EXPECT_EQ(Get("live/c"), "new c");
    EXPECT_EQ(Get("fresh/a"), "old a");
    EXPECT_EQ(Get("fresh/b"), "old b");
    char buffer[5];
    size_t done = 0;
    ASSERT_EQ(open->ReadAt(0, buffer, 5, &done), 0);  // an open file follows its folder
    EXPECT_EQ(std::string(buffer, done), "old a");
    // Both swapped names are entries of m_root, so that is the folder to sync for the exchange.
    ASSERT_EQ(m_env->SyncDir(m_root), 0);

    Put("f", "file");  // a file and a folder trade places too
    // "fresh" holds the old tree since the first swap. After this one the file bears that name and
    // the folder is called "f", which is why "old b" is found at "f/b".
    ASSERT_EQ(m_env->Exchange(P("f"), P("fresh")), 0);
    EXPECT_EQ(Get("fresh"), "file");
    EXPECT_EQ(Get("f/b"), "old b");

    struct Case {
        const char* m_first;
        const char* m_second;
        int m_err;
    };
    // A folder cannot trade places with something inside itself, in whichever order the two are
    // given, since it would end up within its own contents. Exchanging a name with itself succeeds
    // and changes nothing.
    const Case errors[] = {
        {"missing", "live", ENOENT}, {"live", "missing", ENOENT}, {"live", "live/a", EINVAL},
        {"live/a", "live", EINVAL},  {"live", "live", 0},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(std::string(c.m_first) + " <-> " + c.m_second);
        EXPECT_EQ(m_env->Exchange(P(c.m_first), P(c.m_second)), c.m_err);
        // Checked after each case, so that a refused exchange that had already moved something
        // would show up at once.
        EXPECT_EQ(Get("live/a"), "new a");
    }
}

TEST_P(OsEnvContract, IdentitiesFollowTheFileNotTheName)
{
    Put("f", "first");
    Put("g", "second");
    // Two opens of the same file with different flags, and one of another file: the identity must
    // match across the first two and differ for the third.
    std::unique_ptr<ClOsFile> a, b, g;
    ASSERT_EQ(m_env->OpenFile(P("f"), kOsOpenRead, &a), 0);
    ASSERT_EQ(m_env->OpenFile(P("f"), kOsOpenRead | kOsOpenWrite, &b), 0);
    ASSERT_EQ(m_env->OpenFile(P("g"), kOsOpenRead, &g), 0);
    ClOsFileId ofA, ofB, ofG, named;
    ASSERT_EQ(a->GetId(&ofA), 0);
    ASSERT_EQ(b->GetId(&ofB), 0);
    ASSERT_EQ(g->GetId(&ofG), 0);
    ASSERT_EQ(m_env->GetFileId(P("f"), &named), 0);
    EXPECT_EQ(ofA, named);
    EXPECT_EQ(ofA, ofB);
    EXPECT_NE(ofA, ofG);

    // Another file takes the name: the name's identity changes, the open one's stays.
    ASSERT_EQ(m_env->Rename(P("g"), P("f")), 0);
    // The path "f" now leads to the file that was opened as "g", so the name answers that file's
    // identity, while the first open goes on answering its own.
    ASSERT_EQ(m_env->GetFileId(P("f"), &named), 0);
    EXPECT_EQ(named, ofG);
    ClOsFileId after;
    ASSERT_EQ(a->GetId(&after), 0);
    EXPECT_EQ(after, ofA);
    EXPECT_NE(after, named);

    // "f" is the only name left for the second file, so after this only the open g still reaches
    // it.
    ASSERT_EQ(m_env->RemoveFile(P("f")), 0);
    EXPECT_EQ(m_env->GetFileId(P("f"), &named), ENOENT);
    ASSERT_EQ(g->GetId(&after), 0);  // removed, still open
    EXPECT_EQ(after, ofG);
}

TEST_P(OsEnvContract, TempFoldersKeepThePrefixAndDiffer)
{
    std::string first, second;
    ASSERT_EQ(m_env->MakeTempDir(m_root, "Srv", &first), 0);
    ASSERT_EQ(m_env->MakeTempDir(m_root, "Srv", &second), 0);
    EXPECT_NE(first, second);
    // rfind with start position 0 can match only at the very beginning, so this tests for a
    // prefix: 0 when it is there, npos otherwise.
    EXPECT_EQ(first.rfind(m_root + "/Srv", 0), 0u) << first;
    // Strictly longer, so something must follow the prefix; the bare prefix alone would clash on
    // the second call.
    EXPECT_GT(first.size(), (m_root + "/Srv").size());
    ClOsFileInfo info;
    ASSERT_EQ(m_env->Stat(first, &info), 0);
    EXPECT_TRUE(info.m_isDir);
    // A separator in the prefix is refused as such with EINVAL. Passing it through would look for
    // a folder "a" and answer ENOENT instead.
    EXPECT_EQ(m_env->MakeTempDir(m_root, "a/b", &first), EINVAL);
    EXPECT_EQ(m_env->MakeTempDir(P("none"), "Srv", &first), ENOENT);
}

TEST_P(OsEnvContract, TempFilesKeepPrefixAndSuffixAndAreNew)
{
    std::string first, second;
    ASSERT_EQ(m_env->MakeTempFile(m_root, "~Orv", ".doc", &first), 0);
    ASSERT_EQ(m_env->MakeTempFile(m_root, "~Orv", ".doc", &second), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(m_root + "/~Orv", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 4), ".doc");
    // Something must stand between the prefix and the suffix; the two joined directly would give
    // every call the same name.
    EXPECT_GT(first.size(), (m_root + "/~Orv.doc").size());
    ClOsFileInfo info;
    // The file already exists and is empty when the call returns, so the name is taken and not
    // just proposed.
    ASSERT_EQ(m_env->Stat(first, &info), 0);
    EXPECT_FALSE(info.m_isDir);
    EXPECT_EQ(info.m_size, 0u);
    // Prefix and suffix are both checked for separators, since either could lead the new file out
    // of the given folder.
    EXPECT_EQ(m_env->MakeTempFile(m_root, "~Orv", "a/b", &first), EINVAL);
    EXPECT_EQ(m_env->MakeTempFile(m_root, "a/b", ".doc", &first), EINVAL);
    EXPECT_EQ(m_env->MakeTempFile(P("none"), "~Orv", ".doc", &first), ENOENT);
}

TEST_P(OsEnvContract, ReadOnlyFlag)
{
    Put("f", "x");
    ASSERT_EQ(m_env->SetReadOnly(P("f"), true), 0);
    ClOsFileInfo info;
    ASSERT_EQ(m_env->Stat(P("f"), &info), 0);
    EXPECT_TRUE(info.m_readOnly);
    std::unique_ptr<ClOsFile> file;
    // The kernel lets root pass, so the POSIX run is checked only for other users. The memory
    // environment must answer EACCES whoever runs the test.
    if (m_owned || geteuid() != 0) {  // root writes whatever the mode says
        EXPECT_EQ(m_env->OpenFile(P("f"), kOsOpenWrite, &file), EACCES);
    }
    // The flag has to be cleared through the path, and the open that was refused before must then
    // succeed.
    ASSERT_EQ(m_env->SetReadOnly(P("f"), false), 0);
    ASSERT_EQ(m_env->Stat(P("f"), &info), 0);
    EXPECT_FALSE(info.m_readOnly);
    EXPECT_EQ(m_env->OpenFile(P("f"), kOsOpenWrite, &file), 0);
    EXPECT_EQ(m_env->SetReadOnly(P("none"), true), ENOENT);
}

TEST_P(OsEnvContract, ModeSetThroughAnOpenFile)
{
    std::unique_ptr<ClOsFile> file;
    ASSERT_EQ(m_env->OpenFile(P("f"), kOsOpenWrite | kOsOpenCreate, &file), 0);
    // 0444 has no write bit and so counts as read-only; 0644 lets the owner write and does not.
    // The order matters: the second mode is set while the file is read-only, through the same
    // open.
    const struct {
        uint32_t mode;
        bool readOnly;
    } modes[] = {{0444, true}, {0644, false}};
    for (const auto& m : modes) {
        ASSERT_EQ(file->SetMode(m.mode), 0) << std::oct << m.mode;
        // Permission is checked when a file is opened, not at each write, so an open made earlier
        // outlives the loss of the write bits.
        EXPECT_EQ(file->WriteAt(0, "x", 1), 0) << "the open still writes";
        ClOsFileInfo info;
        ASSERT_EQ(m_env->Stat(P("f"), &info), 0);
        // An exact match means that m_mode holds the permission bits without the file type, and
        // that the process's umask takes nothing away from the mode asked for.
        EXPECT_EQ(info.m_mode, m.mode);
        EXPECT_EQ(info.m_readOnly, m.readOnly);
    }
}

TEST_P(OsEnvContract, Mappings)
{
    Put("f", "0123456789");
    std::unique_ptr<ClOsMapping> map;
    // Offset 2 and length 3 give bytes 2 to 4. mmap itself takes only offsets at page boundaries,
    // so callers of the seam are spared that rule.
    ASSERT_EQ(m_env->MapFile(P("f"), 2, 3, &map), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map->Data()), map->Size()), "234");
    // Length 0 means up to the end of the file: 10 - 7 = 3 bytes.
    ASSERT_EQ(m_env->MapFile(P("f"), 7, 0, &map), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map->Data()), map->Size()), "789");
    // Starting exactly at the end gives an empty mapping and no error, although mmap refuses a
    // length of zero.
    ASSERT_EQ(m_env->MapFile(P("f"), 10, 0, &map), 0);
    EXPECT_EQ(map->Size(), 0u);
    // 8 + 3 = 11 lies past the 10 bytes: a range that does not fit is refused, not shortened. The
    // same holds for a start beyond the end, even with length 0.
    EXPECT_EQ(m_env->MapFile(P("f"), 8, 3, &map), EINVAL);
    EXPECT_EQ(m_env->MapFile(P("f"), 11, 0, &map), EINVAL);
    EXPECT_EQ(m_env->MapFile(P("none"), 0, 0, &map), ENOENT);
}

TEST_P(OsEnvContract, WholeFileLocks)
{
    Put("lock", "");
    // Both opens belong to this one process and still conflict below, so a lock is held by the
    // open file and not by the process.
    std::unique_ptr<ClOsFile> a, b;
    ASSERT_EQ(m_env->OpenFile(P("lock"), kOsOpenRead, &a), 0);
    ASSERT_EQ(m_env->OpenFile(P("lock"), kOsOpenRead, &b), 0);
    ASSERT_EQ(a->Lock(ClOsLockKind::kShared), 0);
    EXPECT_EQ(b->Lock(ClOsLockKind::kShared), 0);
    // b has to let go first: while it held its shared lock, a could not turn its own into an
    // exclusive one on the next line.
    EXPECT_EQ(b->Unlock(), 0);
    ASSERT_EQ(a->Lock(ClOsLockKind::kExclusive), 0);
    // Lock does not wait for the holder; it returns EWOULDBLOCK at once, and trying again is up to
    // the caller.
    EXPECT_EQ(b->Lock(ClOsLockKind::kShared), EWOULDBLOCK);
    EXPECT_EQ(b->Lock(ClOsLockKind::kExclusive), EWOULDBLOCK);
    a.reset();  // closing releases the lock
    EXPECT_EQ(b->Lock(ClOsLockKind::kExclusive), 0);
}

TEST_P(OsEnvContract, CloseKeepsTheDataLetsTheLockGoAndEndsTheFile)
{
    std::unique_ptr<ClOsFile> file, other;
    ASSERT_EQ(m_env->OpenFile(P("c"), kOsOpenRead | kOsOpenWrite | kOsOpenCreate, &file), 0);
    ASSERT_EQ(file->WriteAt(0, "kept", 4), 0);
    ASSERT_EQ(file->Lock(ClOsLockKind::kExclusive), 0);
    // Closes explicitly while the object lives on. That the second open gets the exclusive lock
    // below shows that the lock ended here and not with the object.
    EXPECT_EQ(file->Close(), 0);
    EXPECT_EQ(Get("c"), "kept");
    ASSERT_EQ(m_env->OpenFile(P("c"), kOsOpenRead, &other), 0);
    EXPECT_EQ(other->Lock(ClOsLockKind::kExclusive), 0);
    char byte = 0;
    size_t done = 0;
    // After Close the object is still there but has no file behind it, so each call answers EBADF,
    // a second Close included.
    EXPECT_EQ(file->ReadAt(0, &byte, 1, &done), EBADF);
    EXPECT_EQ(file->WriteAt(0, "x", 1), EBADF);
    EXPECT_EQ(file->Sync(), EBADF);
    EXPECT_EQ(file->Close(), EBADF);
}

TEST_P(OsEnvContract, SyncFileSystemTakesAFolderOrAFile)
{
    Put("s", "x");
    EXPECT_EQ(m_env->SyncFileSystem(m_root), 0);
    EXPECT_EQ(m_env->SyncFileSystem(P("s")), 0);
    // The path must exist, though it may be of either kind.
    EXPECT_EQ(m_env->SyncFileSystem(P("missing")), ENOENT);
}

// The last argument names the runs after their parameter, as in
// Both/OsEnvContract.StatAndListing/posix. gtest allows only letters, digits and underscores
// there, and SetUp takes any value other than "posix" for the memory environment.
INSTANTIATE_TEST_SUITE_P(Both, OsEnvContract,
                         ::testing::Values(std::string("posix"), std::string("memory")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(OsEnvCurrent, SetCurrentInstallsAndRestores)
{
    EXPECT_EQ(&ClOsEnv::Current(), &ClOsEnv::Posix());
    // Declared outside the block so that it outlives the scope that installs it; Current() would
    // otherwise refer to a destroyed object.
    ClTestEnv env;
    {
        ClTestEnvScope scope(&env);
        EXPECT_EQ(&ClOsEnv::Current(), &env);
    }
    EXPECT_EQ(&ClOsEnv::Current(), &ClOsEnv::Posix());
    // Null is accepted, and the POSIX environment is returned.
    EXPECT_EQ(ClOsEnv::SetCurrent(nullptr), &ClOsEnv::Posix());
}

TEST(PosixEnv, TempFolderIsPrivate)
{
    const char* tmp = getenv("TMPDIR");
    std::string parent = tmp && *tmp ? tmp : "/tmp";
    std::string made;
    ASSERT_EQ(ClOsEnv::Posix().MakeTempDir(parent, "Srv", &made), 0);
    struct stat st;
    // Asks the system directly, so the check does not lean on the implementation under test.
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ClOsEnv::Posix().RemoveDir(made), 0);
}

TEST(PosixEnv, TempFileIsPrivate)
{
    const char* tmp = getenv("TMPDIR");
    std::string parent = tmp && *tmp ? tmp : "/tmp";
    const mode_t previous = ::umask(0);  // the mode must not depend on the caller's mask
    std::string made;
    ASSERT_EQ(ClOsEnv::Posix().MakeTempFile(parent, "~Orv", ".txt", &made), 0);
    ::umask(previous);
    struct stat st;
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    // With a mask of 0 a file created with 0666 would keep those bits, so 0600 can only come from
    // the implementation itself.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ClOsEnv::Posix().RemoveFile(made), 0);
}

TEST(PosixEnv, ListingMarksLinksAsNotFolders)
{
    const char* tmp = getenv("TMPDIR");
    std::string root;
    ASSERT_EQ(ClOsEnv::Posix().MakeTempDir(tmp && *tmp ? tmp : "/tmp", "lnk", &root), 0);
    ASSERT_EQ(ClOsEnv::Posix().MakeDir(root + "/d"), 0);
    ASSERT_EQ(symlink((root + "/d").c_str(), (root + "/link").c_str()), 0);
    std::vector<ClOsDirEntry> entries;
    ASSERT_EQ(ClOsEnv::Posix().ListDir(root, &entries), 0);
    for (const ClOsDirEntry& e : entries) {
        if (e.m_name == "link") {
            EXPECT_TRUE(e.m_isLink);
            EXPECT_FALSE(e.m_isDir);
        }
    }
    ClOsFileInfo info;
    // LinkStat describes the link itself, whereas Stat follows it and describes the folder behind
    // it; so m_isLink is false in the second answer.
    ASSERT_EQ(ClOsEnv::Posix().LinkStat(root + "/link", &info), 0);
    EXPECT_TRUE(info.m_isLink);
    ASSERT_EQ(ClOsEnv::Posix().Stat(root + "/link", &info), 0);
    EXPECT_TRUE(info.m_isDir);
    EXPECT_FALSE(info.m_isLink);
    // Removes the link and not its target, so "d" is still there for the next line, and the root
    // is empty when its turn comes.
    EXPECT_EQ(ClOsEnv::Posix().RemoveFile(root + "/link"), 0);
    EXPECT_EQ(ClOsEnv::Posix().RemoveDir(root + "/d"), 0);
    EXPECT_EQ(ClOsEnv::Posix().RemoveDir(root), 0);
}

}  // namespace
