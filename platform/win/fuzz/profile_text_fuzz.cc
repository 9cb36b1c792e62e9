// Fuzz target: the ini text lookup behind GetPrivateProfileStringA. Any
// bytes must be searched without a crash or a read outside the input; the
// first line of the input names the section and key to look for, so the
// fuzzer reaches the paths that find something.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> input(data, data + size);
    const std::string text(input.begin(), input.end());
    const size_t newline = text.find('\n');
    const std::string head = text.substr(0, newline);
    const size_t bar = head.find('|');
    const std::string section = head.substr(0, bar);
    const std::string key = bar == std::string::npos ? "" : head.substr(bar + 1);
    std::string value;
    if (WinProfileFind(input.data(), input.data() + input.size(), section, key, &value) && value.size() > size)
        __builtin_trap();
    return 0;
}
