// The seed of a randomised record-database test: the value of the
// environment variable RECDB_SEED when it is set, so that a failing run can
// be repeated, else a fresh random one. It is printed and recorded with the
// test's properties either way.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace recdbtest {

inline uint32_t TestSeed()
{
    const char* fixed = std::getenv("RECDB_SEED");
    const uint32_t seed =
        fixed != nullptr ? static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::printf("RECDB_SEED=%u\n", seed);
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

}  // namespace recdbtest
