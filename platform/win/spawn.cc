// WinSpawnProcess over posix_spawn.
#include "platform/win/spawn.h"

#include <spawn.h>

#include "platform/win/codepage.h"
#include "platform/win/hresult.h"

extern char** environ;

namespace {

std::string Utf8Of1251(const std::string& text)
{
    if (text.empty())
        return text;
    const int wide = MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string buffer(static_cast<size_t>(wide > 0 ? wide : 0), u'\0');
    if (wide <= 0 ||
        MultiByteToWideChar(1251, 0, text.data(), static_cast<int>(text.size()), buffer.data(), wide) != wide)
        return text;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes <= 0 || WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, out.data(), bytes, nullptr, nullptr) != bytes)
        return text;
    return out;
}

}  // namespace

DWORD WinSpawnProcess(const std::string& hostProgram, const std::vector<std::string>& args, int* pid)
{
    std::vector<std::string> texts;
    texts.reserve(args.size() + 1);
    texts.push_back(hostProgram);
    for (const std::string& arg : args)
        texts.push_back(Utf8Of1251(arg));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int err = posix_spawn(&child, hostProgram.c_str(), nullptr, nullptr, argv.data(), environ);
    if (err != 0)
        return Win32ErrorFromErrno(err);
    if (pid)
        *pid = child;
    return 0;
}
