// Database open, close, flush and undo over bases made by the base maker:
// every container form opens read-only (plain, NAME.STG, NAME.CBS with an
// "MSCF" or "OSCF" cabinet) with a sound dictionary and the SYSTEM record
// in place; writable forms keep flushed records and undo as their
// container allows; the open refuses missing or damaged files with 9 or
// 309 and leaves nothing open; a writable open refuses data-file names
// outside the database folder while a read-only one follows them; two
// databases work side by side.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/win/fileapi.h"
#include "platform/win/lebytes.h"
#include "recdb/containercab.h"
#include "recdb/containerdir.h"
#include "recdb/containerstg.h"
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbopenpath.h"
#include "platform/win/testenv.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/basemaker.h"

namespace {

using containertest::Kind;
using containertest::ReadHostFile;
using containertest::TempFolder;
using containertest::WriteHostFile;
using dbtest::DbCloser;
using dbtest::DbsPath;

// The SYSTEM record's root: 10 bytes starting with record type 0.
void ExpectSystemRecord()
{
    uint8_t* root = nullptr;
    uint16_t length = 0;
    ASSERT_TRUE(DbpFixRecord(0, _db_current->m_systemDba, &root, &length)) << _db_error;
    EXPECT_EQ(length, 10);
    EXPECT_EQ(LeLoad16(root), 0);
    EXPECT_TRUE(DbpReleaseRecord(root));
}

class DbOpenEveryForm : public ::testing::TestWithParam<Kind> {};

TEST_P(DbOpenEveryForm, OpensReadOnlyWithItsSystemRecord)
{
    TempFolder folder;
    ASSERT_EQ(dbtest::MakeBase("library", folder.Path(), GetParam()), "");
    DB_CONTEXT* db = DbOpenDatabase(DbsPath(folder.Path()).c_str(), kDbOpenRead, 7);
    ASSERT_NE(db, nullptr) << _db_error;
    DbCloser closer({db});
    EXPECT_EQ(_db_current, db);
    EXPECT_EQ(db->m_readOnly, 1);
    EXPECT_EQ(db->m_fileCount, 2);
    EXPECT_EQ(db->File(1)->GetParam(), 7u);
    EXPECT_NE(db->m_systemDba, 0u);
    ExpectSystemRecord();
    EXPECT_TRUE(dbtest::PageInvariantsHold(0));
    EXPECT_TRUE(dbtest::PageInvariantsHold(1));
    const bool cabinet = containertest::IsCabinet(GetParam());
    EXPECT_EQ(dynamic_cast<DB_CAB_CONTAINER*>(db->m_files.m_container.get()) != nullptr, cabinet);
    // A read-only database flushes as a no-op that succeeds, and neither
    // the flush nor the close writes anything.
    const std::string store = folder.Path() + (GetParam() == Kind::kStg ? "DB.STG" : cabinet ? "DB.CBS" : "DB.dat");
    const std::vector<uint8_t> before = ReadHostFile(store);
    EXPECT_TRUE(DbFlushDatabase());
    EXPECT_TRUE(closer.CloseCurrent());
    EXPECT_EQ(ReadHostFile(store), before);
}

INSTANTIATE_TEST_SUITE_P(Forms, DbOpenEveryForm,
                         ::testing::Values(Kind::kPlain, Kind::kStg, Kind::kCabMscf, Kind::kCabOscf),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

class DbWritableForm : public ::testing::TestWithParam<Kind> {};

// Creates a record of size bytes filled with fill in data file 1.
dba CreateFilled(uint16_t size, uint8_t fill)
{
    dba address = 0;
    uint8_t* bytes = nullptr;
    EXPECT_TRUE(DbpCreateRecord(1, 0, size, &address, &bytes)) << _db_error;
    if (bytes) {
        std::memset(bytes, fill, size);
        EXPECT_TRUE(DbpReleaseRecord(bytes));
    }
    return address;
}

std::vector<uint8_t> StoredRecordBytes(dba address)
{
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(1, address, &bytes, &length))
        return {};
    std::vector<uint8_t> out(bytes, bytes + length);
    DbpReleaseRecord(bytes);
    return out;
}

TEST_P(DbWritableForm, FlushedRecordsSurviveCloseAndReopen)
{
    TempFolder folder;
    ASSERT_EQ(dbtest::MakeBase("library", folder.Path(), GetParam()), "");
    ASSERT_NE(DbOpenDatabase(DbsPath(folder.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
    EXPECT_EQ(_db_current->m_readOnly, 0);
    const dba a = CreateFilled(100, 0x41);
    const dba b = CreateFilled(200, 0x42);
    EXPECT_TRUE(DbFlushDatabase()) << _db_error;
    EXPECT_TRUE(DbCloseDatabase()) << _db_error;
    EXPECT_EQ(_db_current, nullptr);

    ASSERT_NE(DbOpenDatabase(DbsPath(folder.Path()).c_str(), kDbOpenRead, 0), nullptr) << _db_error;
    DbCloser closer({_db_current});
    EXPECT_EQ(StoredRecordBytes(a), std::vector<uint8_t>(100, 0x41));
    EXPECT_EQ(StoredRecordBytes(b), std::vector<uint8_t>(200, 0x42));
    EXPECT_TRUE(dbtest::PageInvariantsHold(1));
}

TEST_P(DbWritableForm, UndoRevertsWhereTheContainerCanAndOtherwiseChangesNothing)
{
    TempFolder folder;
    ASSERT_EQ(dbtest::MakeBase("library", folder.Path(), GetParam()), "");
    DB_CONTEXT* db = DbOpenDatabase(DbsPath(folder.Path()).c_str(), kDbOpenWrite, 0);
    ASSERT_NE(db, nullptr) << _db_error;
    DbCloser closer({db});
    const dba kept = CreateFilled(50, 0x11);
    ASSERT_TRUE(DbFlushDatabase()) << _db_error;
    const dba dropped = CreateFilled(60, 0x22);

    const bool compound = GetParam() == Kind::kStg;
    EXPECT_EQ(DbUndoDatabase(), compound);
    EXPECT_EQ(_db_current, db);
    EXPECT_EQ(StoredRecordBytes(kept), std::vector<uint8_t>(50, 0x11));
    if (compound) {
        // Back to the last flush: the later record is gone.
        EXPECT_TRUE(StoredRecordBytes(dropped).empty());
    } else {
        // Refused before anything was dropped or closed: the change is still there.
        EXPECT_EQ(StoredRecordBytes(dropped), std::vector<uint8_t>(60, 0x22));
    }
    EXPECT_TRUE(dbtest::PageInvariantsHold(1));
    EXPECT_NE(CreateFilled(10, 0x33), 0u);  // the database stays usable
}

INSTANTIATE_TEST_SUITE_P(Forms, DbWritableForm, ::testing::Values(Kind::kPlain, Kind::kStg),
                         [](const auto& info) { return std::string(containertest::KindName(info.param)); });

TEST(DbOpen, PathPartsAreUpperCasedWithDbsByDefault)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"C:\\bases\\lib.dbs", "C:\\bases\\", "LIB", ".DBS"},
        {"C:\\bases\\lib", "C:\\bases\\", "LIB", ".DBS"},
        {"/tmp/a.b/lib.xyz", "/tmp/a.b/", "LIB", ".XYZ"},
        {"C:lib", "C:", "LIB", ".DBS"},
        {"база.dbs", "", "БАЗА", ".DBS"},
    };
    for (const Case& c : cases) {
        const DbPathParts parts = DbSplitDatabasePath(c.path);
        EXPECT_EQ(parts.m_folder, c.folder) << c.path;
        EXPECT_EQ(parts.m_name, c.name) << c.path;
        EXPECT_EQ(parts.m_ext, c.ext) << c.path;
    }
    EXPECT_TRUE(DbIsPlainFileName("DB.dat"));
    for (const char* name : {"", ".", "..", "C:x", "\\\\srv\\x", "a\\b", "a/b", "/abs"})
        EXPECT_FALSE(DbIsPlainFileName(name)) << name;
}

TEST(DbOpen, LowerCasePathWithoutExtensionOpens)
{
    TempFolder folder;
    ASSERT_EQ(dbtest::MakeBase("minimal", folder.Path(), Kind::kPlain), "");
    for (const std::string& path : {folder.Path() + "db", folder.Path() + "db.dbs"}) {
        ASSERT_NE(DbOpenDatabase(path.c_str(), kDbOpenRead, 0), nullptr) << path << " " << _db_error;
        EXPECT_TRUE(DbCloseDatabase());
    }
}

TEST(DbOpen, CompoundFileWinsOverPlainFiles)
{
    TempFolder folder;
    ASSERT_EQ(dbtest::MakeBase("minimal", folder.Path(), Kind::kStg), "");
    // Plain data files of the same names beside NAME.STG are not used.
    WriteHostFile(folder.Path() + "DB.dat", std::vector<uint8_t>(8192, 0));
    ASSERT_NE(DbOpenDatabase(DbsPath(folder.Path()).c_str(), kDbOpenRead, 0), nullptr) << _db_error;
    DbCloser closer({_db_current});
    EXPECT_NE(dynamic_cast<DB_STG_CONTAINER*>(_db_current->m_files.m_container.get()), nullptr);
    ExpectSystemRecord();
}

// True when path is absent or opens for writing without sharing (nobody
// in this process holds it open).
bool OpensUnshared(const std::string& path)
{
    if (!std::filesystem::exists(path))
        return true;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

struct OpenFailure {
    const char* what;
    void (*damage)(const std::string& folder);
    uint16_t error;
};

const OpenFailure kOpenFailures[] = {
    {"no NAME.DBS", [](const std::string& f) { std::filesystem::remove(f + "DB.DBS"); }, kDbErrDictionary},
    {"NAME.DBS of 21 bytes",
     [](const std::string& f) {
         std::vector<uint8_t> dbs = ReadHostFile(f + "DB.DBS");
         dbs.resize(21);
         WriteHostFile(f + "DB.DBS", dbs);
     },
     kDbErrDictionary},
    {"name block cut",
     [](const std::string& f) {
         std::vector<uint8_t> dbs = ReadHostFile(f + "DB.DBS");
         dbs.pop_back();
         WriteHostFile(f + "DB.DBS", dbs);
     },
     kDbErrDictionary},
    {"no NAME.DBV", [](const std::string& f) { std::filesystem::remove(f + "DB.DBV"); }, kDbErrOpenFiles},
    {"NAME.DBV chain cycle",
     [](const std::string& f) {
         std::vector<uint8_t> dbv = ReadHostFile(f + "DB.DBV");
         LeStore32(dbv.data() + 8 + 37, 8);
         WriteHostFile(f + "DB.DBV", dbv);
     },
     kDbErrOpenFiles},
    {"second data file missing", [](const std::string& f) { std::filesystem::remove(f + "DB1.dat"); }, kDbErrOpenFiles},
};

TEST(DbOpen, FailuresGiveTheirCodeAndLeaveNothingOpen)
{
    for (const OpenFailure& c : kOpenFailures) {
        TempFolder folder;
        ASSERT_EQ(dbtest::MakeBase("library", folder.Path(), Kind::kPlain), "");
        c.damage(folder.Path());
        DB_CONTEXT* before = _db_current;
        for (uint16_t flags : {kDbOpenRead, kDbOpenWrite}) {
            EXPECT_EQ(DbOpenDatabase(DbsPath(folder.Path()).c_str(), flags, 0), nullptr) << c.what;
            EXPECT_EQ(_db_error, c.error) << c.what;
            EXPECT_EQ(_db_current, before) << c.what;
        }
        // Nothing stays open: every file that is there opens unshared.
        for (const char* file : {"DB.DBS", "DB.DBV", "DB.dat", "DB1.dat"})
            EXPECT_TRUE(OpensUnshared(folder.Path() + file)) << c.what << " " << file;
    }
}

// Rewrites the data-file names of NAME.DBS in folder.
void SetFileNames(const std::string& folder, const std::vector<std::string>& names)
{
    std::vector<uint8_t> dbs = ReadHostFile(folder + "DB.DBS");
    const size_t namesAt = kDbsFixedSize + LeLoad16(dbs.data() + 20);
    dbs.resize(namesAt + 2);
    std::vector<uint8_t> block;
    for (const std::string& name : names) {
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(0);
    }
    LeStore16(dbs.data() + namesAt, static_cast<uint16_t>(block.size()));
    dbs.insert(dbs.end(), block.begin(), block.end());
    WriteHostFile(folder + "DB.DBS", dbs);
}

TEST(DbOpen, WritableOpenAcceptsOnlyNamesInsideTheFolder)
{
    TempFolder data, bases;
    ASSERT_EQ(dbtest::MakeBase("library", data.Path(), Kind::kPlain), "");
    for (const char* file : {"DB.DBS", "DB.DBV"})
        WriteHostFile(bases.Path() + file, ReadHostFile(data.Path() + file));
    // Drive-letter names of the other folder's files (C: is the host root).
    SetFileNames(bases.Path(), {"C:" + data.Path() + "DB.dat", "C:" + data.Path() + "DB1.dat"});

    EXPECT_EQ(DbOpenDatabase(DbsPath(bases.Path()).c_str(), kDbOpenWrite, 0), nullptr);
    EXPECT_EQ(_db_error, kDbErrOpenFiles);
    ASSERT_NE(DbOpenDatabase(DbsPath(bases.Path()).c_str(), kDbOpenRead, 0), nullptr) << _db_error;
    DbCloser closer({_db_current});
    ExpectSystemRecord();

    TempFolder climbing;
    for (const char* file : {"DB.DBS", "DB.DBV"})
        WriteHostFile(climbing.Path() + file, ReadHostFile(data.Path() + file));
    SetFileNames(climbing.Path(), {"..\\DB.dat", "DB1.dat"});
    EXPECT_EQ(DbOpenDatabase(DbsPath(climbing.Path()).c_str(), kDbOpenWrite, 0), nullptr);
    EXPECT_EQ(_db_error, kDbErrOpenFiles);
}

TEST(DbOpen, TwoDatabasesWorkSideBySide)
{
    TempFolder first, second;
    ASSERT_EQ(dbtest::MakeBase("library", first.Path(), Kind::kPlain), "");
    ASSERT_EQ(dbtest::MakeBase("minimal", second.Path(), Kind::kStg), "");
    DB_CONTEXT* a = DbOpenDatabase(DbsPath(first.Path()).c_str(), kDbOpenWrite, 1);
    ASSERT_NE(a, nullptr) << _db_error;
    DB_CONTEXT* b = DbOpenDatabase(DbsPath(second.Path()).c_str(), kDbOpenRead, 2);
    ASSERT_NE(b, nullptr) << _db_error;
    EXPECT_EQ(_db_current, b);
    EXPECT_EQ(b->m_fileCount, 1);
    // An open database holds its name file (the probe the failure test relies on).
    EXPECT_FALSE(OpensUnshared(first.Path() + "DB.DBV"));
    ExpectSystemRecord();
    EXPECT_TRUE(DbCloseDatabase());
    _db_current = a;
    DbCloser closer({a});
    ExpectSystemRecord();
    EXPECT_NE(CreateFilled(30, 1), 0u);
}

TEST(DbOpen, DictionaryReadsRefuseNumbersOutOfRange)
{
    TempFolder folder;
    ASSERT_EQ(dbtest::MakeBase("library", folder.Path(), Kind::kPlain), "");
    ASSERT_NE(DbOpenDatabase(DbsPath(folder.Path()).c_str(), kDbOpenRead, 0), nullptr) << _db_error;
    DbCloser closer({_db_current});
    DBW_RECORD record;
    ASSERT_TRUE(DbwRecord(2, &record));
    EXPECT_EQ(record.FieldCount(), 5);
    EXPECT_FALSE(DbwRecord(3, &record));
    EXPECT_EQ(_db_error, kDbErrRecordType);
    DBW_FIELD field;
    ASSERT_TRUE(DbwField(14, &field));
    EXPECT_EQ(_db_error, 0);
    EXPECT_FALSE(DbwField(15, &field));
    EXPECT_EQ(_db_error, kDbErrField);
    uint16_t unique = 0;
    ASSERT_TRUE(DbwKeyUniq(0, &unique));
    EXPECT_EQ(unique, 1);
    EXPECT_FALSE(DbwKeyUniq(1, &unique));
    EXPECT_EQ(_db_error, kDbErrKey);
}

// Writes that fail for good: flush and close both fail with 503, and the
// close still closes (nothing stays current or open).
TEST(DbOpen, CloseReportsTheFirstErrorOfAFailedWriteBack)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_EQ(env.MakeDir("/db"), 0);
    ClBaseRequest request;
    request.m_schemaText = dbtest::SchemaText("library");
    request.m_folder = "/db/";
    request.m_name = "DB";
    std::string error;
    ASSERT_TRUE(ClMakeBase(request, &error)) << error;
    ASSERT_NE(DbOpenDatabase("/db/DB.DBS", kDbOpenWrite, 0), nullptr) << _db_error;
    EXPECT_NE(CreateFilled(100, 1), 0u);
    env.FailCall(kTestOpWrite, 1, EIO, true);
    EXPECT_FALSE(DbFlushDatabase());
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    EXPECT_FALSE(DbCloseDatabase());
    EXPECT_EQ(_db_error, kDbErrPageWrite);
    EXPECT_EQ(_db_current, nullptr);
    env.ClearFault();
    // The base is still there to open: the failed write-back lost nothing
    // that was flushed before. Its journal is rolled back by the next open,
    // a reader's too.
    ASSERT_NE(DbOpenDatabase("/db/DB.DBS", kDbOpenRead, 0), nullptr) << _db_error << " " << DbOpenRefusal();
    std::string journal;
    EXPECT_FALSE(env.GetFile("/db/DB.JNL", &journal));
    DbCloser closer({_db_current});
    ExpectSystemRecord();
}

TEST(DbOpen, OperationsWithoutACurrentDatabaseFail)
{
    DB_CONTEXT* before = _db_current;
    _db_current = nullptr;
    EXPECT_FALSE(DbCloseDatabase());
    EXPECT_FALSE(DbFlushDatabase());
    EXPECT_FALSE(DbUndoDatabase());
    _db_current = before;
}

}  // namespace
