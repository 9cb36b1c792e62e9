// Plain-file bases survive a writer killed at any moment. A child process
// writes batches of keyed records through the class layer, flushing after
// each and noting the last flushed batch in a side file, and is killed
// with SIGKILL after a random delay: inside a flush, inside the page
// write-backs between flushes (the small cache evicts changed pages all
// the time) or inside a journal write. After each kill the base opens for
// reading (the reader's open rolls an interrupted change back), every
// record of every noted batch reads back, the batch after the noted one is
// there whole or not at all, and the checker finds nothing. The seed is
// printed; RECDB_SEED repeats a run. A longer soak lives in tools/bench.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "recdb/journallayout.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/containerkit.h"
#include "recdb/tests/journalcrashkit.h"
#include "recdb/tests/keyedkit.h"
#include "recdb/tests/testseed.h"

namespace {

struct CrashCase {
    const char* name;
    uint16_t cachePages;
    int kills;
    int maxDelayMicros;
};

class JournalCrashTest : public ::testing::TestWithParam<CrashCase> {};

// After the reader's open no journal is left that a later open would
// replay: it is gone, or it is one cut short before any data byte changed
// (which readers ignore and the next writer removes).
::testing::AssertionResult NothingLeftToReplay(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionSuccess();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* begin = reinterpret_cast<const uint8_t*>(bytes.data());
    JnlHeader header;
    size_t size = 0;
    if (JnlDecodeHeader(begin, begin + bytes.size(), &header, &size) == JnlHeaderState::kTorn)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a journal to replay is left after the reader's open";
}

TEST_P(JournalCrashTest, EveryFlushedBatchSurvivesAKill)
{
    const CrashCase& c = GetParam();
    std::mt19937 random(recdbtest::TestSeed());
    containertest::TempFolder model;
    uint32_t root = 0;
    std::string error;
    ASSERT_TRUE(keyedtest::MakeKeyedBase(model.Path(), &root, &error)) << error;
    for (int kill = 0; kill < c.kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        containertest::TempFolder folder;
        for (const auto& entry : std::filesystem::directory_iterator(model.Path()))
            std::filesystem::copy_file(entry.path(), folder.Path() + entry.path().filename().string());
        const int delay = std::uniform_int_distribution<int>(0, c.maxDelayMicros)(random);
        const crashtest::KillOutcome outcome = crashtest::KillWriterAfter(folder.Path(), root, c.cachePages, delay);
        ASSERT_TRUE(outcome.m_killed) << "the writer ended on its own: " << outcome.m_status;
        EXPECT_EQ(crashtest::CheckBatches(folder.Path(), root, outcome.m_noted), "")
            << "after " << outcome.m_noted << " flushed batches and " << delay << " us";
        EXPECT_TRUE(NothingLeftToReplay(folder.Path() + "DB.JNL"));
        ASSERT_TRUE(checktest::BaseIsSound(folder.Path() + "DB.DBS"));
    }
}

INSTANTIATE_TEST_SUITE_P(Caches, JournalCrashTest,
                         ::testing::Values(CrashCase{"DefaultCache", 4096, 12, 60000},
                                           CrashCase{"EightPages", 8, 12, 60000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
