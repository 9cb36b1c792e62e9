// Fuzz target: the ini text lookup behind GetPrivateProfileStringA, the
// key list, and the edit behind WritePrivateProfileStringA. Any bytes must
// be searched without a crash or a read outside the input; the first line
// of the input names the section and key to look for ("section|key"), so
// the fuzzer reaches the paths that find something. An edit that is
// accepted must read back: the key set is found with its value, a deleted
// key or section is found no more.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/profile.h"

namespace {

bool Finds(const std::string& text, const std::string& section, const std::string& key, std::string* value)
{
    return WinProfileFind(text.data(), text.data() + text.size(), section, key, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> input(data, data + size);
    const std::string text(input.begin(), input.end());
    const size_t newline = text.find('\n');
    const std::string head = text.substr(0, newline);
    const size_t bar = head.find('|');
    // Names end at a NUL, as the C strings of the write half do.
    const std::string section = head.substr(0, bar).c_str();
    const std::string key = bar == std::string::npos ? "" : head.substr(bar + 1).c_str();
    std::string value;
    if (WinProfileFind(input.data(), input.data() + input.size(), section, key, &value) && value.size() > size)
        __builtin_trap();
    std::vector<std::string> keys;
    WinProfileKeys(input.data(), input.data() + input.size(), section, &keys);

    std::string edited;
    if (WinProfileEdit(text, section.c_str(), key.c_str(), "v", &edited) &&
        (!Finds(edited, section, key, &value) || value != "v"))
        __builtin_trap();
    if (WinProfileEdit(text, section.c_str(), key.c_str(), nullptr, &edited) && Finds(edited, section, key, &value))
        __builtin_trap();
    if (WinProfileEdit(text, section.c_str(), nullptr, nullptr, &edited) && Finds(edited, section, key, &value))
        __builtin_trap();
    return 0;
}
