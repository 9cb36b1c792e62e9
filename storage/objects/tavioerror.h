// The server's answer to a page-cache read or write error of a base file.
//
// One hook serves the whole server: it is installed when the server file is
// loaded (and removed when it is unloaded, so the page cache never calls
// into an unloaded file). It asks the server-wide callback that a storage
// sets (TavStorage slot 4; the last one set wins) with the failing file's
// name and the parameter its base was opened with; the callback's 1 repeats
// the transfer. Without a callback the transfer fails at once. GUI thread only.
#pragma once

#include <cstdint>

#include "contracts/tavinterfaces.h"

// Replaces the server-wide callback; null removes it.
void TavSetIoErrorCallback(TAV_IOERROR_CALLBACK callback);

// The page cache's hook: 1 (repeat the transfer) when the callback answers
// 1 for the file behind handle, else 0.
int TavIoErrorHook(uint32_t handle);
