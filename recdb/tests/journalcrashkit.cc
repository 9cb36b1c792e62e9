/*
 * Forks a child that writes batches of keyed records, kills it after a delay and reads the base
 * back to judge what survived. The child flushes a batch before it writes the batch's number to
 * NOTED, so the number can trail the base by one batch but cannot run ahead of it. CheckBatches
 * builds on that order: swapping the two steps would make its verdict wrong.
 */
#include "recdb/tests/journalcrashkit.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/tests/keyedkit.h"

namespace crashtest {

namespace {

// The child: never returns.
[[noreturn]] void RunWriter(const std::string& folder, uint32_t root, uint16_t cachePages, int ready)
{
    MmSetCacheSize(cachePages);
    // O_TRUNC drops the number of an earlier run, so a kill before the first note reads back as 0.
    const int noted = ::open((folder + "NOTED").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    DB_DATA_BASE* database = new DB_DATA_BASE((folder + "DB").c_str(), DB_OPEN_WRITE, 0);
    if (noted < 0 || !database->IsOpen())
        ::_exit(3);
    keyedtest::KeyedItems items(database, root);
    const char go = 1;
    // The byte goes out only once the base is open, so the parent's delay measures writing and not
    // opening.
    if (::write(ready, &go, 1) != 1)
        ::_exit(3);
    // Batches start at 1, which leaves 0 to mean that none was noted. The last key would be 99999
    // * 150 + 149 = 14999999, well within 32 bits.
    for (uint32_t batch = 1; batch < 100000; ++batch) {
        for (uint32_t i = 0; i < kBatch; ++i) {
            if (!items.Insert(batch * kBatch + i))
                ::_exit(4);
        }
        if (database->DbFlush() != 1)
            ::_exit(5);
        // One 4-byte write at offset 0: a kill cannot tear it.
        if (::pwrite(noted, &batch, sizeof batch, 0) != sizeof batch)
            ::_exit(6);
    }
    ::_exit(7);
}

// A missing or still empty NOTED gives 0, and CheckBatches then demands no whole batch.
uint32_t ReadNoted(const std::string& folder)
{
    uint32_t batch = 0;
    const int noted = ::open((folder + "NOTED").c_str(), O_RDONLY);
    if (noted >= 0) {
        if (::pread(noted, &batch, sizeof batch, 0) != sizeof batch)
            batch = 0;
        ::close(noted);
    }
    return batch;
}

}  // namespace

KillOutcome KillWriterAfter(const std::string& folder, uint32_t root, uint16_t cachePages, int delayMicros)
{
    KillOutcome outcome;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return outcome;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        RunWriter(folder, root, cachePages, pipe[1]);
    }
    ::close(pipe[1]);
    char go = 0;
    // Returns 0 bytes if the child exits early. That end of file only comes because the parent has
    // closed its own write end; otherwise this would block.
    const bool started = ::read(pipe[0], &go, 1) == 1;
    ::close(pipe[0]);
    if (started)
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that had already exited keeps its exit status, so m_killed stays false and m_status
    // holds the code.
    outcome.m_killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.m_status = status;
    // Read after waitpid, when the child can no longer write.
    outcome.m_noted = ReadNoted(folder);
    return outcome;
}

std::string CheckBatches(const std::string& folder, uint32_t root, uint32_t noted)
{
    // As every reader opens it: the open puts an interrupted change back.
    DB_DATA_BASE* database = new DB_DATA_BASE((folder + "DB").c_str(), DB_OPEN_READ, 0);
    if (!database->IsOpen()) {
        database->Release();
        return "the base does not open for reading after the kill";
    }
    std::string problem;
    {
        keyedtest::KeyedItems items(database, root);
        // Counts the records of a batch found. It stops early once problem is set, so callers test
        // problem as well as the count.
        const auto present = [&](uint32_t batch) {
            uint32_t found = 0;
            for (uint32_t i = 0; i < kBatch && problem.empty(); ++i) {
                std::string text;
                const uint32_t key = batch * kBatch + i;
                const int result = items.Find(key, &text);
                if (result < 0)
                    problem = "key " + std::to_string(key) + " cannot be looked up";
                else if (result == 1 && text != keyedtest::TextOf(key))
                    problem = "key " + std::to_string(key) + " reads back \"" + text + "\"";
                else
                    found += static_cast<uint32_t>(result);
            }
            return found;
        };
        for (uint32_t batch = 1; batch <= noted && problem.empty(); ++batch) {
            if (present(batch) != kBatch && problem.empty())
                problem = "flushed batch " + std::to_string(batch) + " is not whole";
        }
        // With noted 3, batch 4 (keys 600 to 749) may be whole if the kill fell between flush and
        // note.
        const uint32_t next = problem.empty() ? present(noted + 1) : 0;
        if (problem.empty() && next != 0 && next != kBatch)
            problem = "batch " + std::to_string(noted + 1) + " is there in part: " + std::to_string(next) + " records";
        if (problem.empty() && present(noted + 2) != 0)
            problem = "batch " + std::to_string(noted + 2) + " outlived the kill";
    }
    database->Release();
    return problem;
}

}  // namespace crashtest
