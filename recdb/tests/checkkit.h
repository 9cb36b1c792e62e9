// The checker (tools/checker.h) as a test verdict: an engine test ends by
// closing its base and letting the checker walk the files.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace checktest {

// The checker's verdict on the closed base whose NAME.DBS is at path, with
// every problem it found in the failure message.
::testing::AssertionResult BaseIsSound(const std::string& path);

}  // namespace checktest
