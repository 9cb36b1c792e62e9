// Key inserts and point lookups in an index tree beside SQLite doing the
// same work on the same machine: N keys (a random u32 and 16 bytes of
// payload key) inserted in one go into a fresh file and flushed, and
// single-key lookups in a tree of N keys. SQLite runs with its journal and
// syncs off and all inserts in one transaction, the closest match to the
// engine's write-back page cache.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "recdb/dbopen.h"
#include "recdb/dictionaryfield.h"
#include "recdb/indextree.h"
#include "tools/basemaker.h"

namespace {

constexpr uint16_t kNodeFile = 1;
const char* const kSchema =
    "files 2\n"
    "record SYSTEM\n"
    "  field version u32\n"
    "record ITEM file 1\n"
    "  field number u32\n";

const IDX_KEY_DESC kDesc{{{kDbTypeU32, 0, 4, 0}, {kDbTypeBytes, 0, 16, 1}}};

// The fixed seed gives every benchmark the same keys, and the 1000-key run uses the first 1000 of
// the 20000. Random values may repeat; Insert and the SQLite statement both pass over a key that
// is already there.
std::vector<uint32_t> Keys(size_t count)
{
    std::mt19937 random(42);
    std::vector<uint32_t> keys(count);
    for (uint32_t& key : keys)
        key = random();
    return keys;
}

IdxEntry Entry(uint32_t key, dba address)
{
    // The number fills bytes 4 to 7, and bytes 8 to 23 stay 'k' as the 16-byte key part. That part
    // is the same in all entries, so the number alone decides their order.
    IdxEntry entry(24, 'k');
    IdxSetEntryDba(entry.data(), address);
    std::memcpy(entry.data() + 4, &key, 4);
    return entry;
}

class TempFolder {
public:
    TempFolder()
    {
        // A writable array, because mkdtemp puts the generated name in place of the X's. The path
        // gets a closing '/', so callers append file names directly.
        char pattern[] = "/tmp/orvbenchXXXXXX";
        m_path = std::string(mkdtemp(pattern)) + "/";
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A fresh base with an empty node file, open for writing while it lives.
class Base {
public:
    Base()
    {
        ClBaseRequest request;
        request.m_schemaText = kSchema;
        request.m_folder = m_folder.Path();
        request.m_name = "DB";
        std::string error;
        m_ok = ClMakeBase(request, &error) &&
               DbOpenDatabase((m_folder.Path() + "DB.DBS").c_str(), kDbOpenWrite, 0) != nullptr;
    }
    // The body runs before m_folder is destroyed, so the database is closed before its files are
    // removed. When making or opening the base failed, there is nothing to close.
    ~Base()
    {
        if (m_ok)
            DbCloseDatabase();
    }
    bool m_ok = false;

private:
    TempFolder m_folder;
};

// Searches for the first entry not below the new one and inserts before it. The caller keeps the
// root between calls: it passes the current one in and gets the one to use next back through
// *root.
uint16_t Insert(const IDX_TREE& tree, dba* root, const IdxEntry& entry)
{
    IDX_PATH path;
    uint16_t code = IdxSetRoot(tree, *root, &path);
    bool exact = false, after = false;
    if (code == 0)
        code = IdxSearch(tree, &path, entry.data(), 24, kIdxSearchGreaterEqual, &exact);
    // On this code the path moves to the last entry, and the new one goes after it instead of
    // before.
    if (code == 407) {
        code = IdxStep(tree, &path, kIdxStepLast);
        after = true;
    }
    // An equal entry counts as success and leaves tree and root as they were, so a repeated random
    // key does not fail the run.
    if (code == 0 && exact)
        return 0;
    // Codes 0 and 408 both lead to the insert; any other skips it and is returned to the caller.
    if (code == 0 || code == 408)
        code = IdxInsertEntry(tree, &path, entry, after);
    *root = path.Root();
    return code;
}

void BM_IndexInsert(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    const IDX_TREE tree{kNodeFile, &kDesc};
    for (auto _ : state) {
        // Making the folder and the empty base is kept out of the measured time.
        state.PauseTiming();
        Base base;
        state.ResumeTiming();
        dba root = 0;
        // Addresses count from 1, and SqliteInsertAll stores the same numbers in column d.
        for (size_t i = 0; i < keys.size(); ++i)
            if (Insert(tree, &root, Entry(keys[i], static_cast<dba>(i + 1))) != 0)
                state.SkipWithError("insert failed");
        // The flush is measured with the inserts, as COMMIT is on the SQLite side.
        DbFlushDatabase();
    }
    // One iteration inserts the whole batch, so the item count is iterations times keys and the
    // rate comes out per key.
    state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_IndexLookup(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    const IDX_TREE tree{kNodeFile, &kDesc};
    Base base;
    dba root = 0;
    // The tree is built once, ahead of the measured loop.
    for (size_t i = 0; i < keys.size(); ++i)
        (void)Insert(tree, &root, Entry(keys[i], static_cast<dba>(i + 1)));
    size_t i = 0;
    for (auto _ : state) {
        // Walks the keys in the order they were inserted, which is random by value, and starts
        // over after the last one.
        const IdxEntry key = Entry(keys[i++ % keys.size()], 0);
        IDX_PATH path;
        bool exact = false;
        if (IdxSetRoot(tree, root, &path) != 0 || IdxFind(tree, &path, key.data(), 24, 7, &exact) != 0)
            state.SkipWithError("lookup failed");
        IdxEntry found;
        // Fetches the entry found, to match the column read in BM_SqliteLookup, and keeps the
        // compiler from discarding the result.
        benchmark::DoNotOptimize(IdxCurrentEntry(tree, path, &found));
    }
    state.SetItemsProcessed(state.iterations());
}

// The primary key (k, pad) mirrors the two key parts of kDesc, and d stands for the address.
// WITHOUT ROWID stores the rows in the primary key's own b-tree, so a lookup descends one tree.
// The caller closes the connection.
sqlite3* OpenSqlite(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                 "CREATE TABLE t(k INTEGER, pad BLOB, d INTEGER, PRIMARY KEY(k, pad)) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    return db;
}

void SqliteInsertAll(sqlite3* db, const std::vector<uint32_t>& keys)
{
    // Without an explicit transaction SQLite would commit after each insert.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO t VALUES(?, ?, ?)", -1, &insert, nullptr);
    const std::string pad(16, 'k');
    for (size_t i = 0; i < keys.size(); ++i) {
        // Bound as 64 bits because a u32 can exceed the int range: 4000000000 would turn negative
        // in sqlite3_bind_int.
        sqlite3_bind_int64(insert, 1, keys[i]);
        // SQLITE_STATIC makes SQLite use the buffer without copying it, so pad must outlive the
        // statement.
        sqlite3_bind_blob(insert, 2, pad.data(), 16, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 3, static_cast<int64_t>(i + 1));
        sqlite3_step(insert);
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_SqliteInsert(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder folder;
        sqlite3* db = OpenSqlite(folder.Path() + "bench.db");
        state.ResumeTiming();
        SqliteInsertAll(db, keys);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_SqliteLookup(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    TempFolder folder;
    sqlite3* db = OpenSqlite(folder.Path() + "bench.db");
    SqliteInsertAll(db, keys);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT d FROM t WHERE k = ? AND pad = ?", -1, &select, nullptr);
    const std::string pad(16, 'k');
    size_t i = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(select, 1, keys[i++ % keys.size()]);
        sqlite3_bind_blob(select, 2, pad.data(), 16, SQLITE_STATIC);
        // Each key looked up was inserted before the loop, so anything but a row is an error.
        if (sqlite3_step(select) != SQLITE_ROW)
            state.SkipWithError("lookup failed");
        benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
        // Comes after the column is read, since the reset ends the current row.
        sqlite3_reset(select);
    }
    // The statement goes before the connection: sqlite3_close refuses with SQLITE_BUSY while one
    // is left unfinalized.
    sqlite3_finalize(select);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}

// Arg is the number of keys that state.range(0) returns. An insert iteration covers a whole batch
// and is shown in milliseconds; a lookup iteration is a single key and keeps the default
// nanoseconds.
BENCHMARK(BM_IndexInsert)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInsert)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexLookup)->Arg(20000);
BENCHMARK(BM_SqliteLookup)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
