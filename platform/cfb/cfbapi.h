// Opening compound files by host path (UTF-8), for the platform's own
// callers and tests; StgCreateDocfile and StgOpenStorage
// ("platform/com/storage.h") resolve a Windows path and use the same code.
#pragma once

#include <string>

#include "platform/com/storage.h"

// mode: STGM access (write or read-write), share, STGM_CREATE, STGM_TRANSACTED.
[[nodiscard]] HRESULT CfbCreateHostFile(const std::string& hostPath, DWORD mode, IStorage** storage);
// mode: STGM access, share, STGM_TRANSACTED.
[[nodiscard]] HRESULT CfbOpenHostFile(const std::string& hostPath, DWORD mode, IStorage** storage);
