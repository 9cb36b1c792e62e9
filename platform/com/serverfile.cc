// Server files: the folder policy and the list of loaded libraries.
#include "platform/com/serverfile.h"

#include <limits.h>
#include <stdlib.h>

#include <cstdlib>
#include <mutex>

#include "platform/win/codepage.h"
#include "platform/win/module.h"

namespace {

struct ClLoadedLibrary {
    HINSTANCE m_library;
    bool m_autoFree;
};

// The state shared by the functions below; m_lock guards both lists and is not recursive, so it
// must not be held across a call that may come back here.
struct ClServerFiles {
    std::mutex m_lock;
    std::vector<std::string> m_folders;       // set by CoSetComponentFolders
    std::vector<ClLoadedLibrary> m_loaded;  // one entry per successful load
};

ClServerFiles& ServerFiles()
{
    // Built on the first call, so a caller running during static initialisation finds it ready.
    static ClServerFiles files;
    return files;
}

std::string Canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    // realpath fails for a path that does not exist, so an empty result also means a missing file
    // or folder.
    return !path.empty() && ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The allowed folders, canonical, the program's folder first.
std::vector<std::string> AllowedFolders()
{
    std::vector<std::string> configured;
    {
        ClServerFiles& files = ServerFiles();
        std::lock_guard<std::mutex> guard(files.m_lock);
        // Copied under the lock, so the file system lookups below run without it.
        configured = files.m_folders;
    }
    if (const char* env = std::getenv("ORV_COMPONENT_PATH"); env != nullptr) {
        std::string list = env;
        // Empty pieces are skipped: "a::b" gives "a" and "b", and an empty variable adds no
        // folder.
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (end > start)
                configured.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    std::vector<std::string> allowed = {ProgramHostFolder()};
    for (const std::string& folder : configured) {
        std::string canonical = Canonical(folder);
        // A configured folder that does not exist drops out here, on each load, and counts again
        // once it exists.
        if (!canonical.empty())
            allowed.push_back(canonical);
    }
    return allowed;
}

bool IsAllowedFile(const std::string& canonical, const std::vector<std::string>& allowed)
{
    size_t slash = canonical.find_last_of('/');
    if (slash == std::string::npos)
        return false;
    // The file's immediate folder must match exactly: with "/a" allowed, "/a/x.so" passes and
    // "/a/b/x.so" does not. A file directly under the root has its slash at 0 and gets "/" as its
    // folder.
    std::string folder = slash == 0 ? std::string("/") : canonical.substr(0, slash);
    for (const std::string& a : allowed)
        if (a == folder)
            return true;
    return false;
}

}  // namespace

std::string CoServerFilePath(const std::string& name)
{
    std::string hostName = ModuleHostName(name);
    if (hostName.empty())
        return std::string();
    std::vector<std::string> allowed = AllowedFolders();
    if (hostName.find('/') == std::string::npos) {
        for (const std::string& folder : allowed) {
            std::string canonical = Canonical(ModuleHostPathInFolder(folder, name));
            // The first folder that has the file decides. If the file there is a link leading
            // outside the allowed folders the name is refused, and later folders are not tried.
            if (!canonical.empty())
                return IsAllowedFile(canonical, allowed) ? canonical : std::string();
        }
        return std::string();
    }
    std::string canonical = Canonical(hostName);
    return !canonical.empty() && IsAllowedFile(canonical, allowed) ? canonical : std::string();
}

HINSTANCE CoLoadLibrary(LPOLESTR name, BOOL autoFree)
{
    if (name == nullptr)
        return nullptr;
    std::string path = CoServerFilePath(Utf16ToAnsi(name));
    if (path.empty())
        return nullptr;
    // Loaded before the lock is taken, because the library's own initialisers run here and may
    // call back into these functions.
    HINSTANCE library = LoadModuleHostPath(path);
    if (library == nullptr)
        return nullptr;
    ClServerFiles& files = ServerFiles();
    std::lock_guard<std::mutex> guard(files.m_lock);
    // Loading the same file twice adds two entries, so it takes two CoFreeLibrary calls to remove
    // both.
    files.m_loaded.push_back({library, autoFree != FALSE});
    return library;
}

void CoFreeLibrary(HINSTANCE library)
{
    ClServerFiles& files = ServerFiles();
    {
        std::lock_guard<std::mutex> guard(files.m_lock);
        auto it = files.m_loaded.begin();
        while (it != files.m_loaded.end() && it->m_library != library)
            ++it;
        if (it == files.m_loaded.end())
            return;  // not ours to free
        // One entry goes per call, and the inner block ends the lock before FreeLibrary, which may
        // run the library's own clean-up code.
        files.m_loaded.erase(it);
    }
    FreeLibrary(library);
}

void CoFreeUnusedLibraries()
{
    ClServerFiles& files = ServerFiles();
    std::vector<HINSTANCE> candidates;
    {
        std::lock_guard<std::mutex> guard(files.m_lock);
        for (const ClLoadedLibrary& entry : files.m_loaded)
            if (entry.m_autoFree)
                candidates.push_back(entry.m_library);
    }
    // Asked outside the lock: a library's answer may reach the COM run time.
    for (HINSTANCE library : candidates) {
        auto canUnload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(library, "DllCanUnloadNow"));
        // A library that does not export DllCanUnloadNow, or gives any answer but S_OK, stays
        // loaded.
        if (canUnload != nullptr && canUnload() == S_OK)
            CoFreeLibrary(library);
    }
}

void CoSetComponentFolders(const std::vector<std::string>& folders)
{
    ClServerFiles& files = ServerFiles();
    std::lock_guard<std::mutex> guard(files.m_lock);
    // Takes effect from the next path lookup; libraries already loaded stay loaded.
    files.m_folders = folders;
}
