// The long soak of the crash test (recdb/tests/journal_crash_test.cc):
// kills a writer of a plain-file base at random moments, many times, with
// the default cache and with an 8-page one, and checks after each kill
// that every flushed batch reads back and that the checker finds nothing.
//
//   recdb_crash_soak [KILLS [MAX_DELAY_US]]    (defaults 200 per cache, 200000 us)
//
// The seed is printed; RECDB_SEED repeats a run. Exit status 0 when every
// kill left a sound base, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "recdb/tests/journalcrashkit.h"
#include "recdb/tests/keyedkit.h"
#include "tools/checker.h"

namespace {

std::string NewFolder()
{
    char pattern[] = "/tmp/orvsoakXXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
}

}  // namespace

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    const int maxDelay = argc > 2 ? std::atoi(argv[2]) : 200000;
    const char* fixed = std::getenv("RECDB_SEED");
    const uint32_t seed = fixed ? static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::printf("RECDB_SEED=%u\n", seed);
    std::mt19937 random(seed);
    const std::string model = NewFolder();
    uint32_t root = 0;
    std::string error;
    if (!keyedtest::MakeKeyedBase(model, &root, &error)) {
        std::printf("the base cannot be made: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    for (uint16_t cache : {uint16_t{4096}, uint16_t{8}}) {
        int batches = 0;
        for (int kill = 0; kill < kills; ++kill) {
            const std::string folder = NewFolder();
            for (const auto& entry : std::filesystem::directory_iterator(model))
                std::filesystem::copy_file(entry.path(), folder + entry.path().filename().string());
            const int delay = std::uniform_int_distribution<int>(0, maxDelay)(random);
            const crashtest::KillOutcome outcome = crashtest::KillWriterAfter(folder, root, cache, delay);
            std::string problem = outcome.m_killed ? crashtest::CheckBatches(folder, root, outcome.m_noted)
                                                   : "the writer ended on its own";
            std::vector<std::string> problems;
            if (problem.empty() && !ClCheckDatabase(folder + "DB.DBS", &problems))
                problem = problems.empty() ? "the checker failed" : problems.front();
            if (!problem.empty()) {
                ++failures;
                std::printf("cache %u, kill %d after %d us (%u batches noted): %s; base kept in %s\n", cache, kill,
                            delay, outcome.m_noted, problem.c_str(), folder.c_str());
            } else {
                std::filesystem::remove_all(folder);
            }
            batches += static_cast<int>(outcome.m_noted);
        }
        std::printf("cache %u: %d kills, %d flushed batches in all\n", cache, kills, batches);
    }
    std::filesystem::remove_all(model);
    std::printf("%d of %d kills left a base that is not sound and complete\n", failures, 2 * kills);
    return failures == 0 ? 0 : 1;
}
