// The address-space reservation: its states, and operator new's shortage
// handler, which gives the reservation back so that a failing allocation
// succeeds on its retry, and lets the allocation fail when nothing is
// reserved. The shortage is made real with an address-space limit in a
// child process (not under the address sanitizer, which needs far more
// address space than any such limit allows).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "common/model/mapfilereserve.h"

namespace {

// Limits the process's address space to what it uses now plus a margin.
void LimitAddressSpace()
{
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
        std::_Exit(3);
    std::fclose(statm);
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    struct rlimit limit = {used + (64u << 20), used + (64u << 20)};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(4);
}

constexpr size_t kLargeAllocation = size_t{512} << 20;

TEST(MapReserve, ReservesAndReleasesOneRange)
{
    EXPECT_EQ(OvcMapReserveVirtualSpace(0), 1);  // nothing held: already released
    EXPECT_FALSE(OvcIsVirtualSpaceReserved());
    EXPECT_EQ(OvcMapReserveVirtualSpace(1), 1);
    EXPECT_TRUE(OvcIsVirtualSpaceReserved());
    EXPECT_EQ(OvcMapReserveVirtualSpace(1), 1);  // still the one range
    EXPECT_EQ(OvcMapReserveVirtualSpace(0), 1);
    EXPECT_FALSE(OvcIsVirtualSpaceReserved());
}

#if defined(__SANITIZE_ADDRESS__)
#define ORV_SKIP_UNDER_ASAN() GTEST_SKIP() << "address-space limits and the address sanitizer do not mix"
#else
#define ORV_SKIP_UNDER_ASAN() (void)0
#endif

TEST(MapReserveDeathTest, ShortageGivesBackTheReservationAndTheAllocationSucceeds)
{
    ORV_SKIP_UNDER_ASAN();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (OvcMapReserveVirtualSpace(1) != 1)
                std::_Exit(2);
            LimitAddressSpace();
            char* large = new char[kLargeAllocation];
            large[0] = 1;
            std::_Exit(!OvcIsVirtualSpaceReserved() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MapReserveDeathTest, ShortageWithoutReservationFailsAsUsual)
{
    ORV_SKIP_UNDER_ASAN();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The handler stays installed after a release.
            OvcMapReserveVirtualSpace(1);
            OvcMapReserveVirtualSpace(0);
            LimitAddressSpace();
            char* large = new (std::nothrow) char[kLargeAllocation];
            std::_Exit(large == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
