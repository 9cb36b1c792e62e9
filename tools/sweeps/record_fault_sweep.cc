// A record writer under an I/O failure at every call it makes: a base of
// keyed records (recdb/tests/keyedkit.h) holding batch 1 (state A) is
// opened for writing, batch 2 inserted and flushed, and the base closed
// (Freez), while the n-th write, size change, sync, folder sync, rename,
// removal or close fails once, for every n; the OS seam's test
// implementation keeps the files. Each run is held against the record
// database's contract: a writer that saw no failure finds state B when the
// base is opened again, one that saw a failure finds state A or B (a
// journal its close left is rolled back by that open), and the checker
// finds the base sound. Prints the runs that broke it and the totals.
//
//   orvrecordfaults [RECORDS [CACHE]]   (records per batch, default 300;
//                                        page cache pages, default 4096)
//
// A small cache makes the inserts write pages back (and journal them)
// before the flush, so that failures reach every step of a change.
//
// Exit status 0 when no run broke the contract.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "platform/win/testenv.h"
#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/tests/keyedkit.h"
#include "tools/checker.h"

namespace {

constexpr unsigned kFailedOps = kTestOpWrite | kTestOpSize | kTestOpSync | kTestOpSyncDir | kTestOpRename |
                                kTestOpRemove | kTestOpClose;
const char* const kFiles[] = {"DB.DBS", "DB.DBV", "DB.dat", "DB1.dat"};

uint32_t KeyOf(int batch, uint32_t i)
{
    return static_cast<uint32_t>(batch) * 100000 + i;
}

struct Writer {
    bool m_flushed = false;
    bool m_closed = false;
};

// Opens the base, inserts batch 2, flushes and closes.
Writer Write(uint32_t root, uint32_t records)
{
    Writer writer;
    DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", DB_OPEN_WRITE, 0);
    bool ok = database->IsOpen();
    if (ok) {
        keyedtest::KeyedItems items(database, root);
        for (uint32_t i = 0; i < records && ok; ++i)
            ok = items.Insert(KeyOf(2, i));
    }
    writer.m_flushed = ok && database->DbFlush() == 1;
    writer.m_closed = database->IsOpen() && database->Freez() == 0;
    if (database->IsOpen())
        database->Freez();
    database->Release();
    CleareError();
    return writer;
}

// 'A' or 'B' as a writer opening the base reads it; '?' otherwise, with
// what it found in *found.
char State(uint32_t root, uint32_t records, std::string* found)
{
    DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", DB_OPEN_WRITE, 0);
    char state = '?';
    *found = "the base does not open: " + DbOpenRefusal();
    if (database->IsOpen()) {
        keyedtest::KeyedItems items(database, root);
        uint32_t first = 0, second = 0;
        for (uint32_t i = 0; i < records; ++i) {
            std::string text;
            first += items.Find(KeyOf(1, i), &text) == 1 && text == keyedtest::TextOf(KeyOf(1, i));
            second += items.Find(KeyOf(2, i), &text) == 1 && text == keyedtest::TextOf(KeyOf(2, i));
        }
        if (first == records && (second == 0 || second == records))
            state = second == 0 ? 'A' : 'B';
        *found = std::to_string(first) + " records of batch 1, " + std::to_string(second) + " of batch 2";
    }
    database->Release();
    CleareError();
    return state;
}

}  // namespace

int main(int argc, char** argv)
{
    const uint32_t records = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 300;
    if (argc > 2 && !MmSetCacheSize(static_cast<uint16_t>(std::atoi(argv[2])))) {
        std::fprintf(stderr, "orvrecordfaults: the cache size is not taken\n");
        return 2;
    }
    std::vector<std::string> stateA;
    uint32_t root = 0;
    uint64_t calls = 0;
    {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        (void)env.MakeDir("/db");
        std::string error;
        if (!keyedtest::MakeKeyedBase("/db/", &root, &error)) {
            std::fprintf(stderr, "orvrecordfaults: %s\n", error.c_str());
            return 1;
        }
        DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", DB_OPEN_WRITE, 0);
        bool ok = database->IsOpen();
        {
            keyedtest::KeyedItems items(database, root);
            for (uint32_t i = 0; i < records && ok; ++i)
                ok = items.Insert(KeyOf(1, i));
        }
        ok = ok && database->DbFlush() == 1 && database->Freez() == 0;
        database->Release();
        for (const char* name : kFiles) {
            std::string bytes;
            ok = ok && env.GetFile(std::string("/db/") + name, &bytes);
            stateA.push_back(bytes);
        }
        const uint64_t before = env.Calls(kFailedOps);
        const Writer clean = Write(root, records);
        calls = env.Calls(kFailedOps) - before;
        if (!ok || !clean.m_flushed || !clean.m_closed) {
            std::fprintf(stderr, "orvrecordfaults: the writer fails without a failing call\n");
            return 1;
        }
    }
    std::printf("calls of a clean writer that may fail: %llu\n", static_cast<unsigned long long>(calls));
    uint64_t succeeded = 0, failed = 0, closeAfterFlush = 0, journalsLeft = 0, broken = 0;
    for (uint64_t nth = 1; nth <= calls; ++nth) {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        for (size_t i = 0; i < stateA.size(); ++i)
            (void)env.PutFile(std::string("/db/") + kFiles[i], stateA[i]);
        const int err = nth % 2 ? EIO : ENOSPC;
        env.FailCall(kFailedOps, nth, err);
        const Writer writer = Write(root, records);
        env.ClearFault();
        std::string journal;
        const bool left = env.GetFile("/db/DB.JNL", &journal);
        const bool success = writer.m_flushed && writer.m_closed;
        std::string found;
        const char state = State(root, records, &found);
        std::vector<std::string> problems;
        const bool sound = ClCheckDatabase("/db/DB.DBS", &problems);
        CleareError();
        std::string problem;
        if (success && state != 'B')
            problem = std::string("the writer saw success, the base holds state ") + state;
        else if (state == '?')
            problem = "the writer saw a failure, and the next open finds " + found;
        else if (!sound)
            problem = "the checker: " + problems.front();
        if (!problem.empty()) {
            ++broken;
            std::printf("call %llu: %s\n", static_cast<unsigned long long>(nth), problem.c_str());
        }
        (success ? succeeded : failed)++;
        closeAfterFlush += writer.m_flushed && !writer.m_closed;
        journalsLeft += left;
    }
    std::printf("runs: %llu; the writer saw success: %llu; saw a failure: %llu (of them a close after a "
                "successful flush: %llu); journals left, each rolled back by the next open: %llu; broke the "
                "contract: %llu\n",
                static_cast<unsigned long long>(calls), static_cast<unsigned long long>(succeeded),
                static_cast<unsigned long long>(failed), static_cast<unsigned long long>(closeAfterFlush),
                static_cast<unsigned long long>(journalsLeft), static_cast<unsigned long long>(broken));
    return broken == 0 ? 0 : 1;
}
