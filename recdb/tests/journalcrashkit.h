// The writer of the crash test and its verdict, shared by the test in the
// recdb suite and the longer soak in tools/bench: a child process writes
// batches of keyed records (recdb/tests/keyedkit.h) into a plain-file base,
// flushing after each and noting the last flushed batch in the side file
// NOTED beside the base, until it is killed.
#pragma once

#include <cstdint>
#include <string>

namespace crashtest {

// Records per batch; batch b (from 1) holds keys b * kBatch to b * kBatch + kBatch - 1.
constexpr uint32_t kBatch = 150;

struct KillOutcome {
    bool m_killed = false;  // false: the child ended before the kill (m_status says how)
    int m_status = 0;
    uint32_t m_noted = 0;   // the last batch the side file names
};

// Starts the writer on base DB in folder (ROOT at root) with a cache of
// cachePages pages, waits until it has opened the base, lets it run for
// delayMicros and kills it with SIGKILL.
KillOutcome KillWriterAfter(const std::string& folder, uint32_t root, uint16_t cachePages, int delayMicros);

// Opens the base for reading and reads every batch up to noted back whole,
// finds batch noted + 1 whole or absent and batch noted + 2 absent, then
// closes it. Empty when all holds, else what did not.
std::string CheckBatches(const std::string& folder, uint32_t root, uint32_t noted);

}  // namespace crashtest
