#include "base/hashbox.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win/codepage.h"

namespace {

ClHashFatalBoxHook g_fatalBoxHook = nullptr;

void WriteToStandardError(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(caption).c_str(), AnsiToUtf8(text).c_str());
}

}  // namespace

ClHashFatalBoxHook SetHashFatalBoxHook(ClHashFatalBoxHook hook) {
    ClHashFatalBoxHook previous = g_fatalBoxHook;
    g_fatalBoxHook = hook;
    return previous;
}

void HashStoreOutOfMemory() {
    static const char kText[] = "Hash::Store() -- недостаточно памяти";
    static const char kCaption[] = "HTMLParse";
    (g_fatalBoxHook ? g_fatalBoxHook : WriteToStandardError)(kText, kCaption);
    std::exit(EXIT_FAILURE);
}
