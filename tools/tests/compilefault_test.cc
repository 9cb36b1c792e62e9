// The compiler's contract under I/O failures (tools/tests/compilefaultkit.h):
// a recompile over an earlier base, in the OS seam's test implementation,
// with one of its writes, size changes, syncs, folder syncs, renames or
// closes failing. The sweep in tools/sweeps fails every such call in turn;
// here a sample: calls spread over the whole run, every one of the calls
// around the stores' close, and every one of the last calls, where the base
// is synced, checked and exchanged. Each run either ends done with a base
// in place that the checker passes and a query answers, or failed with the
// earlier base byte for byte and no fresh folder left.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "tools/tests/compilefaultkit.h"
#include "tools/tests/htmlbasekit.h"

namespace {

// The parameter: the pages --verify samples (0: no check, so that nothing
// but the compiler's own checks stands between a failure and the exchange).
class CompileFaults : public ::testing::TestWithParam<int> {};

TEST_P(CompileFaults, EachFailedCallLeavesTheEarlierBaseOrASoundNewOne)
{
    compilefault::ClCompileFaults faults({{"Fixture", htmlbasetest::FixtureFolder(), htmlbasetest::FixtureFolder()}},
                                         htmlbasetest::ThesaurusPath(), GetParam(), "zorbaq");
    std::string why;
    ASSERT_TRUE(faults.Prepare(&why)) << why;
    const uint64_t calls = faults.Calls();
    std::set<uint64_t> sample;
    for (uint64_t nth = 1; nth <= calls; nth += 97)
        sample.insert(nth);
    for (uint64_t nth = faults.StoresClosedAt() - 20; nth <= faults.StoresClosedAt() + 5; ++nth)
        sample.insert(nth);
    for (uint64_t nth = calls > 40 ? calls - 40 : 1; nth <= calls + 1; ++nth)
        sample.insert(nth);
    bool sawFailed = false;
    for (uint64_t nth : sample) {
        SCOPED_TRACE("failing call " + std::to_string(nth) + " of " + std::to_string(calls));
        const compilefault::ClFaultOutcome outcome = faults.Run(nth, nth % 2 ? EIO : ENOSPC);
        EXPECT_EQ(outcome.m_problem, "") << outcome.m_log;
        EXPECT_EQ(outcome.m_fired, nth <= calls);
        sawFailed = sawFailed || !outcome.m_done;
    }
    EXPECT_TRUE(sawFailed) << "the failures ended no run";
}

INSTANTIATE_TEST_SUITE_P(Verify, CompileFaults, ::testing::Values(0, 2),
                         [](const auto& info) { return "Pages" + std::to_string(info.param); });

}  // namespace
