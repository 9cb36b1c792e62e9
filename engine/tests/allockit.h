// Test kit for the paths that answer an allocation that failed: the
// program's non-throwing operator new is replaced by one that fails once
// for an armed size and otherwise allocates as the standard one does.
#pragma once

#include <cstddef>

namespace alloctest {

// The next non-throwing allocation of exactly size bytes answers null.
void FailNextNothrowNew(std::size_t size);
// Whether the armed failure has not happened yet (and disarms it).
bool DisarmNothrowFailure();

}  // namespace alloctest
