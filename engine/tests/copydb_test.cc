// Copying a store's files, in the OS seam's memory: the order of each
// storage form, a read-only source copied writable, a cabinet directory
// without its cabinet, the refused destinations (every file left in
// place), an existing destination emptied but not removed and made again,
// and a copy failing part-way with its source whole.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/storekit.h"
#include "platform/win/fileapi.h"
#include "platform/win/testenv.h"

namespace {

using enginetest::ClTestStore;

// Each test lays out source files in an in-memory environment, has the store copy them, and judges
// the copy by its return value, the environment's log and the bytes left behind. The error chain
// outlives a single test, so it is cleared at both ends; the later clearing follows Release, so
// nothing reported there reaches the next test.
class CopyStore : public ::testing::Test {
protected:
    CopyStore() : m_scope(&m_env) {}
    void SetUp() override { CleareError(); }
    void TearDown() override
    {
        m_store->Release();
        CleareError();
    }
    // Each file's content names its own full path, so no two files hold the same bytes and a
    // mix-up shows. A failed assertion leaves only this helper, not the test that called it.
    void Put(const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
            ASSERT_TRUE(m_env.PutFile(file, "bytes of " + file));
    }
    // The files made, in order, under folder.
    std::vector<std::string> Created(const std::string& folder) const
    {
        std::vector<std::string> made;
        for (const ClTestLogEntry& e : m_env.Log())
            if (e.m_kind == ClTestLogEntry::kCreate && e.m_path.rfind(folder, 0) == 0)
                made.push_back(e.m_path.substr(folder.size()));
        return made;
    }
    // Indexing the map makes an empty entry before the read, so each name asked for has a key
    // whether or not its file is found.
    std::map<std::string, std::string> Snapshot(const std::vector<std::string>& files) const
    {
        std::map<std::string, std::string> bytes;
        for (const std::string& file : files)
            m_env.GetFile(file, &bytes[file]);
        return bytes;
    }

    // The order of these members matters: the scope takes the environment's address, so the
    // environment must be built first and destroyed last. The store is released in TearDown, while
    // both still stand.
    ClTestEnv m_env;
    ClTestEnvScope m_scope;
    ClTestStore* m_store = new ClTestStore("DB", 4);
};

struct FormCase {
    const char* name;
    std::vector<std::string> source;  // files under /src/
    const char* storeName;            // null: the store's own
    int count;
    bool copied;
    // In order of creation; for a copy that fails, the files made before it stopped.
    std::vector<std::string> created;  // under /dst/
};

TEST_F(CopyStore, EachFormInItsOrder)
{
    // The forms have a precedence: a .CBS wins over .STG and .dat files lying beside it, and .STG
    // wins over .dat. A broken form does not fall back to the next one. With no name and a count
    // of 0, four data files are expected, so DB4.dat stays behind; with DB2.dat missing the copy
    // stops after DB1.dat and never makes DB3.dat.
    const FormCase cases[] = {
        {"cabinet pair", {"DB.CBS", "DB.CAB", "DB.STG", "DB.dat", "DB.DBS", "DB.DBV"}, nullptr, 0, true,
         {"DB.cbs", "DB.cab", "DB.dbs", "DB.dbv"}},
        {"compound file", {"DB.STG", "DB.dat", "DB1.dat", "DB.DBS", "DB.DBV"}, nullptr, 0, true,
         {"DB.stg", "DB.dbs", "DB.dbv"}},
        {"data files", {"DB.dat", "DB1.dat", "DB2.dat", "DB3.dat", "DB4.dat", "DB.DBS", "DB.DBV"}, nullptr, 0,
         true, {"DB.dat", "DB1.dat", "DB2.dat", "DB3.dat", "DB.dbs", "DB.dbv"}},
        {"named, two data files", {"X.dat", "X1.dat", "X.DBS", "X.DBV"}, "X", 2, true,
         {"X.dat", "X1.dat", "X.dbs", "X.dbv"}},
        {"a cabinet directory without its cabinet", {"DB.CBS", "DB.dat", "DB.DBS", "DB.DBV"}, nullptr, 0, false,
         {"DB.cbs"}},
        {"a data file missing", {"DB.dat", "DB1.dat", "DB3.dat", "DB.DBS", "DB.DBV"}, nullptr, 0, false,
         {"DB.dat", "DB1.dat"}},
        {"no name file", {"DB.STG", "DB.DBS"}, nullptr, 0, false, {"DB.stg", "DB.dbs"}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A root of its own for each row keeps one row's files from being found by the next.
        const std::string src = std::string("/") + c.name + "/src/";
        const std::string dst = std::string("/") + c.name + "/dst/";
        std::vector<std::string> paths;
        for (const std::string& file : c.source)
            paths.push_back(src + file);
        Put(paths);
        m_env.ClearLog();
        EXPECT_EQ(m_store->CopyDB(dst.c_str(), src.c_str(), c.storeName, c.count), c.copied);
        EXPECT_EQ(Created(dst), c.created);
        std::string bytes;
        // Only the first nine characters, "bytes of ", are compared, because the rest is the
        // source path, whose extension is in capitals where the copy's is in small letters.
        if (c.copied)
            for (const std::string& file : c.created) {
                ASSERT_TRUE(m_env.GetFile(dst + file, &bytes)) << file;
                EXPECT_EQ(bytes.substr(0, 9), "bytes of ") << file;
            }
    }
    // The failing rows count here too: an incomplete source is told by the return value alone,
    // with nothing put on the chain.
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

TEST_F(CopyStore, AReadOnlySourceIsCopiedWritable)
{
    Put({"/src/DB.STG", "/src/DB.DBS", "/src/DB.DBV"});
    for (const char* file : {"/src/DB.STG", "/src/DB.DBS", "/src/DB.DBV"})
        ASSERT_EQ(m_env.SetReadOnly(file, true), 0);
    ASSERT_TRUE(m_store->CopyDB("/dst", "/src", nullptr, 0));
    for (const char* file : {"/dst/DB.stg", "/dst/DB.dbs", "/dst/DB.dbv"}) {
        const DWORD attributes = GetFileAttributesA(file);
        // INVALID_FILE_ATTRIBUTES has all bits set, so a missing copy is ruled out before the
        // read-only bit is tested.
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << file;
        EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u) << file;
    }
    EXPECT_NE(GetFileAttributesA("/src/DB.STG") & FILE_ATTRIBUTE_READONLY, 0u);
}

// Emptying such a destination would delete the source, or everything
// below a root: the copy is refused before anything is touched.
TEST_F(CopyStore, RefusedDestinationsLeaveEveryFileInPlace)
{
    // The two text files stand beside and above the source, to show if a parent or the root were
    // emptied.
    const std::vector<std::string> files = {"/base/src/DB.STG", "/base/src/DB.DBS", "/base/src/DB.DBV",
                                            "/base/other.txt", "/top.txt"};
    Put(files);
    const auto before = Snapshot(files);
    // In turn: no path, roots, the source itself spelled with a closing slash, other case, a drive
    // or a dot, and the folder holding it. The last entry, "/base/src/..", comes to "/base".
    const char* refused[] = {"", "/", "\\", "C:\\", "/base/src", "/base/src/", "/BASE/SRC", "C:\\base\\src",
                             "/base/src/.", "/base", "/base/", "/base/src/.."};
    for (const char* dst : refused) {
        m_env.ClearLog();
        EXPECT_FALSE(m_store->CopyDB(dst, "/base/src", nullptr, 0)) << dst;
        EXPECT_TRUE(m_env.Log().empty()) << dst;
        EXPECT_EQ(Snapshot(files), before) << dst;
    }
    EXPECT_FALSE(m_store->CopyDB(nullptr, "/base/src", nullptr, 0));
    EXPECT_EQ(Snapshot(files), before);
}

// An existing destination is emptied, not removed and made again, so a
// private folder keeps what it was made with; what it held is gone.
TEST_F(CopyStore, AnExistingDestinationIsEmptiedNotRemade)
{
    Put({"/src/DB.STG", "/src/DB.DBS", "/src/DB.DBV", "/dst/old.txt", "/dst/sub/older.txt"});
    m_env.ClearLog();
    ASSERT_TRUE(m_store->CopyDB("/dst", "/src", nullptr, 0));
    // Only "/dst" itself is held to this; removing the folder below it is expected, as the Stat
    // check further down shows.
    for (const ClTestLogEntry& e : m_env.Log()) {
        EXPECT_FALSE(e.m_kind == ClTestLogEntry::kRemoveDir && e.m_path == "/dst");
        EXPECT_FALSE(e.m_kind == ClTestLogEntry::kMakeDir && e.m_path == "/dst");
    }
    std::string bytes;
    EXPECT_FALSE(m_env.GetFile("/dst/old.txt", &bytes));
    EXPECT_FALSE(m_env.GetFile("/dst/sub/older.txt", &bytes));
    ClOsFileInfo info;
    EXPECT_NE(m_env.Stat("/dst/sub", &info), 0);
    EXPECT_TRUE(m_env.GetFile("/dst/DB.stg", &bytes));
}

TEST_F(CopyStore, AMissingDestinationIsMadeWithItsParents)
{
    Put({"/src/DB.STG", "/src/DB.DBS", "/src/DB.DBV"});
    // The closing backslash after forward slashes is deliberate: both separators must lead to the
    // same folder, and the source may end in a slash as well.
    ASSERT_TRUE(m_store->CopyDB("/new/deep/dst\\", "/src/", nullptr, 0));
    std::string bytes;
    EXPECT_TRUE(m_env.GetFile("/new/deep/dst/DB.dbv", &bytes));
}

TEST_F(CopyStore, ACopyFailingPartWayLeavesTheSourceWhole)
{
    const std::vector<std::string> source = {"/src/DB.dat", "/src/DB1.dat", "/src/DB2.dat", "/src/DB3.dat",
                                             "/src/DB.DBS", "/src/DB.DBV"};
    Put(source);
    const auto before = Snapshot(source);
    // The failing write moves from the first to the third to the fifth, so the copy breaks at
    // different depths. The fault is cleared before the source is read back.
    for (uint64_t nth : {1, 3, 5}) {
        m_env.FailCall(kTestOpWrite, nth, 5 /* EIO */);
        EXPECT_FALSE(m_store->CopyDB("/dst", "/src", nullptr, 0)) << nth;
        m_env.ClearFault();
        EXPECT_EQ(Snapshot(source), before) << nth;
    }
    // The same destination still has whatever the failed attempts left, and that must not stop a
    // later copy.
    EXPECT_TRUE(m_store->CopyDB("/dst", "/src", nullptr, 0));
}

}  // namespace
