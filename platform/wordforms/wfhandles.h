// The kit's handles: positive ints naming live ClWfKit instances. A handle
// is never 0 and is not reused while its instance lives. A call holds its
// instance (shared ownership) for the call's length, so WFTerminate on one
// thread cannot free an instance another thread is using.
#pragma once

#include <memory>

class ClWfKit;

// Makes an instance; false when out of memory or handles.
[[nodiscard]] bool WfCreateHandle(int* handle);
// The instance of a handle, or null.
std::shared_ptr<ClWfKit> WfFindHandle(int handle);
// Ends a handle; false when it is unknown.
bool WfEndHandle(int handle);
