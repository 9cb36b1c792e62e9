// Whole-record inserts and point lookups through the class layer beside
// SQLite doing the same work in the same run, with the same durability.
//
// Workload, for N = 25,000, 50,000, 100,000 and 200,000: N records with a
// unique 32-bit key (distinct random values, inserted in random order) and
// a text of 10 to 40 bytes, inserted into a fresh base in one run that
// ends with a flush; then N lookups by key in random order, each reading
// the whole record. The engine writes plain files with its rollback
// journal and syncs at the flush; SQLite has one table with a unique index
// on the key, inserts in one transaction, runs with synchronous=FULL and
// its default rollback journal.
//
// Besides Google Benchmark's own lines, a table at the end gives per N the
// inserts/s and lookups/s of both, their ratios (engine / SQLite: above 1
// the engine is faster), and the peak resident memory of each run. The
// rates are by elapsed time; the ratios by the benchmark thread's CPU time
// follow, which a machine busy with other work disturbs far less (they
// leave out the time both wait for their files to reach the disk).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "recdb/tests/keyedkit.h"

namespace {

std::vector<uint32_t> Keys(size_t count)
{
    std::mt19937 random(42);
    std::unordered_set<uint32_t> seen;
    std::vector<uint32_t> keys;
    keys.reserve(count);
    while (keys.size() < count) {
        const uint32_t key = random();
        if (seen.insert(key).second)
            keys.push_back(key);
    }
    return keys;
}

std::vector<uint32_t> Shuffled(std::vector<uint32_t> keys)
{
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    return keys;
}

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/orvbenchXXXXXX";
        m_path = std::string(mkdtemp(pattern)) + "/";
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The process's peak resident memory is reset before each run and read after it.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

struct Row {
    double m_rate = 0;     // by elapsed time
    double m_cpuRate = 0;  // by the thread's CPU time
    double m_peakMiB = 0;
};
// (what, N) -> the last measured row; what is "engine insert", "sqlite lookup", ...
std::map<std::pair<std::string, int64_t>, Row> g_rows;

// After a run: the peak memory it reached.
void NotePeak(benchmark::State& state, const std::string& what)
{
    state.counters["peak_MiB"] = PeakMemoryMiB();
    g_rows[{what, state.range(0)}].m_peakMiB = PeakMemoryMiB();
}

// --- The engine, through the class layer

struct EngineBase {
    TempFolder m_folder;
    uint32_t m_root = 0;
    DB_DATA_BASE* m_database = nullptr;

    bool Open()
    {
        std::string error;
        if (!keyedtest::MakeKeyedBase(m_folder.Path(), &m_root, &error))
            return false;
        m_database = new DB_DATA_BASE((m_folder.Path() + "DB").c_str(), DB_OPEN_WRITE, 0);
        return m_database->IsOpen();
    }
    ~EngineBase()
    {
        if (m_database)
            m_database->Release();
    }
};

bool EngineInsertAll(EngineBase& base, const std::vector<uint32_t>& keys)
{
    keyedtest::KeyedItems items(base.m_database, base.m_root);
    for (uint32_t key : keys) {
        if (!items.Insert(key))
            return false;
    }
    return base.m_database->DbFlush() == 1;
}

void BM_EngineInsert(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<EngineBase>();
        if (!base->Open())
            state.SkipWithError("the base cannot be made");
        ResetPeakMemory();
        state.ResumeTiming();
        if (!EngineInsertAll(*base, keys))
            state.SkipWithError("insert failed");
        state.PauseTiming();
        NotePeak(state, "engine insert");
        base.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}

void BM_EngineLookup(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    const std::vector<uint32_t> order = Shuffled(keys);
    EngineBase base;
    if (!base.Open() || !EngineInsertAll(base, keys)) {
        state.SkipWithError("the base cannot be filled");
        return;
    }
    keyedtest::KeyedItems items(base.m_database, base.m_root);
    ResetPeakMemory();
    std::string text;
    for (auto _ : state) {
        for (uint32_t key : order) {
            if (items.Find(key, &text) != 1)
                state.SkipWithError("lookup failed");
            benchmark::DoNotOptimize(text.data());
        }
    }
    NotePeak(state, "engine lookup");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * order.size()));
}

// --- SQLite

sqlite3* OpenSqlite(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA synchronous=FULL;"
                 "CREATE TABLE item(key INTEGER NOT NULL, text TEXT NOT NULL);"
                 "CREATE UNIQUE INDEX item_key ON item(key);",
                 nullptr, nullptr, nullptr);
    return db;
}

bool SqliteInsertAll(sqlite3* db, const std::vector<uint32_t>& keys)
{
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO item VALUES(?, ?)", -1, &insert, nullptr);
    for (uint32_t key : keys) {
        const std::string text = keyedtest::TextOf(key);
        sqlite3_bind_int64(insert, 1, key);
        sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

void BM_SqliteInsert(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder folder;
        sqlite3* db = OpenSqlite(folder.Path() + "bench.db");
        ResetPeakMemory();
        state.ResumeTiming();
        if (!SqliteInsertAll(db, keys))
            state.SkipWithError("insert failed");
        state.PauseTiming();
        NotePeak(state, "sqlite insert");
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}

void BM_SqliteLookup(benchmark::State& state)
{
    const std::vector<uint32_t> keys = Keys(state.range(0));
    const std::vector<uint32_t> order = Shuffled(keys);
    TempFolder folder;
    sqlite3* db = OpenSqlite(folder.Path() + "bench.db");
    if (!SqliteInsertAll(db, keys)) {
        state.SkipWithError("the table cannot be filled");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, text FROM item WHERE key = ?", -1, &select, nullptr);
    ResetPeakMemory();
    std::string text;
    for (auto _ : state) {
        for (uint32_t key : order) {
            sqlite3_bind_int64(select, 1, key);
            if (sqlite3_step(select) != SQLITE_ROW)
                state.SkipWithError("lookup failed");
            text.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 1)));
            benchmark::DoNotOptimize(text.data());
            sqlite3_reset(select);
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    NotePeak(state, "sqlite lookup");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * order.size()));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {25000, 50000, 100000, 200000})
        b->Arg(n);
    b->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_EngineInsert)->Apply(Sizes);
BENCHMARK(BM_SqliteInsert)->Apply(Sizes);
BENCHMARK(BM_EngineLookup)->Apply(Sizes);
BENCHMARK(BM_SqliteLookup)->Apply(Sizes);

// Keeps each run's operations per second for the table.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const std::string base = name.substr(0, slash);
            const int64_t n = std::stoll(name.substr(slash + 1));
            const auto rate = run.counters.find("items_per_second");
            const std::string what = base == "BM_EngineInsert"   ? "engine insert"
                                     : base == "BM_SqliteInsert" ? "sqlite insert"
                                     : base == "BM_EngineLookup" ? "engine lookup"
                                                                 : "sqlite lookup";
            if (rate != run.counters.end())
                g_rows[{what, n}].m_rate = rate->second;
            if (run.cpu_accumulated_time > 0)
                g_rows[{what, n}].m_cpuRate = static_cast<double>(run.iterations) * n / run.cpu_accumulated_time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double Ratio(double engine, double sqlite)
{
    return sqlite > 0 ? engine / sqlite : 0;
}

void PrintTable()
{
    std::printf("\n%8s | %12s %12s %6s | %12s %12s %6s | %9s %9s | %s\n", "records", "engine ins/s", "sqlite ins/s",
                "ratio", "engine look/s", "sqlite look/s", "ratio", "cpu ins", "cpu look",
                "peak MiB (engine ins, sqlite ins, engine look, sqlite look)");
    for (int64_t n : {25000, 50000, 100000, 200000}) {
        const Row ei = g_rows[{"engine insert", n}], si = g_rows[{"sqlite insert", n}];
        const Row el = g_rows[{"engine lookup", n}], sl = g_rows[{"sqlite lookup", n}];
        if (ei.m_rate == 0 && el.m_rate == 0)
            continue;
        std::printf("%8lld | %12.0f %12.0f %6.2f | %12.0f %12.0f %6.2f | %9.2f %9.2f | %.1f %.1f %.1f %.1f\n",
                    static_cast<long long>(n), ei.m_rate, si.m_rate, Ratio(ei.m_rate, si.m_rate), el.m_rate,
                    sl.m_rate, Ratio(el.m_rate, sl.m_rate), Ratio(ei.m_cpuRate, si.m_cpuRate),
                    Ratio(el.m_cpuRate, sl.m_cpuRate), ei.m_peakMiB, si.m_peakMiB, el.m_peakMiB, sl.m_peakMiB);
    }
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average at the end: %.1f %.1f %.1f\n", load[0], load[1], load[2]);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
