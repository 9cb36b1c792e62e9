// Fuzz target: the message formatter over a format and its arguments as a
// base's definitions give them. The input is split at NUL bytes: the first
// piece is the format, the others are the arguments. The expansion goes
// into the attribute objects' 512-byte buffer with guard bytes after it;
// it must end inside the buffer and never touch the guard.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/formatmessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> args;
    for (size_t i = 1; i < pieces.size(); ++i)
        args.push_back(pieces[i].c_str());
    char out[512 + 16];
    std::memset(out, 0x5A, sizeof out);
    const DWORD written =
        FormatMessageFromString(pieces[0].c_str(), args.data(), static_cast<int>(args.size()), out, 512);
    if (written >= 512 || std::strlen(out) != written)
        __builtin_trap();
    for (size_t i = 512; i < sizeof out; ++i) {
        if (out[i] != 0x5A)
            __builtin_trap();
    }
    return 0;
}
