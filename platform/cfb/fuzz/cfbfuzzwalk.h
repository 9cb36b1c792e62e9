// Shared by the compound-file fuzz targets: a walk over every storage of a
// file, reading every stream to its end.
#pragma once

#include <cstdint>

#include "platform/com/combase.h"
#include "platform/com/storage.h"

inline void CfbFuzzWalk(IStorage* storage, int depth)
{
    IEnumSTATSTG* elements = nullptr;
    // The root is depth 0, so storages down to depth 64 are walked and deeper ones skipped, which
    // bounds the recursion whatever nesting the file claims.
    if (depth > 64 || FAILED(storage->EnumElements(0, nullptr, 0, &elements)))
        return;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        if (stat.type == STGTY_STREAM) {
            IStream* stream = nullptr;
            if (SUCCEEDED(storage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
                uint8_t buffer[4096];
                ULONG got = 0;
                // Ends at the first failed read or at 0 bytes, which is how the end of a stream
                // shows; the bytes themselves are dropped.
                while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) {
                }
                stream->Release();
            }
        } else {
            IStorage* child = nullptr;
            if (SUCCEEDED(storage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                               &child))) {
                CfbFuzzWalk(child, depth + 1);
                child->Release();
            }
        }
        // Next hands the name over to the caller; it is freed only here because both opens above
        // use it.
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
}
