// The module functions over the dynamic loader.
//
// On this C library a dlopen handle is the loaded object's link_map, the same
// pointer that dladdr1 reports and that the loader's list of objects holds;
// handles are checked by finding them in that list.
#include "platform/win/module.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/hresult.h"
#include "platform/win/winpath.h"

namespace {

// suffix is in lower case.
bool EndsWithIgnoringCase(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Cp1251FoldCase(static_cast<uint8_t>(text[text.size() - n + i])) != static_cast<uint8_t>(suffix[i]))
            return false;
    return true;
}

std::string ProgramHostPath()
{
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// The loaded object that handle stands for, or null.
link_map* FindLoaded(HMODULE module)
{
    for (link_map* map = _r_debug.r_map; map != nullptr; map = map->l_next)
        if (reinterpret_cast<void*>(map) == reinterpret_cast<void*>(module))
            return map;
    return nullptr;
}

HMODULE ProgramModule() { return reinterpret_cast<HMODULE>(_r_debug.r_map); }

// A Windows-style path (1251) as the host path it names (UTF-8); "" with
// the last error set when it names nothing the drive map knows.
std::string HostPathFromName(const std::string& name)
{
    std::string host;
    DWORD err = WinResolvePath(name.c_str(), &host);
    if (err != ERROR_SUCCESS) {
        SetLastError(err);
        return std::string();
    }
    return host;
}

// A host path in Windows form (1251); the host form itself when no drive
// holds it.
std::string WindowsFormOfHostPath(const std::string& host)
{
    std::string windows;
    if (WinPathFromHost(host, &windows))
        return windows;
    windows = Utf8ToAnsi(host);
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}

bool HostFileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ModuleFileName(const std::string& name)
{
    if (EndsWithIgnoringCase(name, ".dll"))
        return name.substr(0, name.size() - 4) + ".so";
    return name;
}

std::string ModuleHostName(const std::string& name)
{
    std::string fileName = ModuleFileName(name);
    if (fileName.find_first_of("\\/") != std::string::npos)
        return HostPathFromName(fileName);
    return AnsiToUtf8(fileName);
}

std::string ModuleHostPathInFolder(const std::string& hostFolder, const std::string& name)
{
    std::string folder;
    if (!WinPathFromHost(hostFolder, &folder))
        return hostFolder + "/" + AnsiToUtf8(ModuleFileName(name));  // no drive holds it: the name as written
    return HostPathFromName(folder + "\\" + ModuleFileName(name));
}

std::string ModuleHostPath(HMODULE module)
{
    link_map* map = FindLoaded(module);
    if (map == nullptr)
        return std::string();
    // The program's own entry has an empty name.
    return map->l_name != nullptr && map->l_name[0] != 0 ? std::string(map->l_name) : ProgramHostPath();
}

std::string ProgramHostFolder()
{
    std::string program = ProgramHostPath();
    size_t slash = program.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : program.substr(0, slash);
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

HMODULE LoadModuleHostPath(const std::string& hostPath)
{
    void* handle = ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return static_cast<HMODULE>(handle);
}

HMODULE LoadLibraryA(LPCSTR name)
{
    if (name == nullptr || *name == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string hostName = ModuleHostName(name);
    if (hostName.empty())
        return nullptr;  // the path layer has set the last error
    if (hostName.find('/') != std::string::npos)
        return LoadModuleHostPath(hostName);
    std::string beside = ModuleHostPathInFolder(ProgramHostFolder(), name);
    return LoadModuleHostPath(!beside.empty() && HostFileExists(beside) ? beside : hostName);
}

BOOL FreeLibrary(HMODULE module)
{
    if (FindLoaded(module) == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return ::dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (FindLoaded(module) == nullptr || name == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = ::dlsym(module, name);
    if (symbol == nullptr)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    std::string host = ModuleHostPath(module != nullptr ? module : ProgramModule());
    if (host.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string name = WindowsFormOfHostPath(host);
    if (name.size() < size) {
        std::memcpy(fileName, name.c_str(), name.size() + 1);
        return static_cast<DWORD>(name.size());
    }
    std::memcpy(fileName, name.data(), size - 1);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (name == nullptr)
        return ProgramModule();
    std::string wanted = ModuleFileName(name);
    for (link_map* map = _r_debug.r_map; map != nullptr; map = map->l_next) {
        if (map->l_name != nullptr && map->l_name[0] != 0 &&
            Cp1251EqualNoCase(Utf8ToAnsi(BaseName(map->l_name)), wanted))
            return reinterpret_cast<HMODULE>(map);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE ModuleFromAddress(const void* address)
{
    Dl_info info;
    link_map* map = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr)
        return nullptr;
    return reinterpret_cast<HMODULE>(map);
}
