/*
 * Turns a failed item allocation into a message and an orderly exit, so callers never get control
 * back.
 */
#include "base/hashbox.h"

#include <cstdlib>

#include "base/srvbox.h"

namespace {
constexpr UINT kBoxIconError = 0x10;  // MB_ICONERROR
}

void HashStoreOutOfMemory() {
    SrvMessageBox(nullptr, "Hash::Store() -- недостаточно памяти", "HTMLParse", kBoxIconError);
    std::exit(EXIT_FAILURE);
}
