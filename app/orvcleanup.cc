/*
 * Removes a registry key depth first, and a folder only after a check. The check turns the folder
 * into a host path, resolves links, and compares it by components with the home and program
 * folders, so a link or a ".." cannot hide that it holds one of them.
 */
#include "app/orvcleanup.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/filehelp.h"
#include "base/tracehook.h"
#include "platform/win/module.h"
#include "platform/win/winpath.h"

namespace {

namespace fs = std::filesystem;

// The length of a sub-key name the enumeration takes.
constexpr DWORD kSubKeyNameSize = 256;

// An unset or empty HOME falls back to the user's entry in the password database, then to "/".
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

// The absolute form with links resolved as far as the path exists.
fs::path Resolved(const std::string& path)
{
    // On an error the plain absolute form is used, tidied as text only, with its links left
    // unresolved.
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path, error).lexically_normal() : resolved;
}

// True when above is inner or one of its parents.
bool AtOrAbove(const fs::path& above, const fs::path& inner)
{
    // Whole components are compared, not characters: /home is above /home/user, but /home/us is
    // not, since "us" differs from "user".
    auto a = above.begin();
    auto i = inner.begin();
    for (; a != above.end(); ++a, ++i) {
        if (a->empty())
            continue;  // a trailing separator
        if (i == inner.end() || *a != *i)
            return false;
    }
    return true;
}

}  // namespace

LONG OrvDeleteRegKeyTree(HKEY parent, const std::string& subKey)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(parent, subKey.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (result != ERROR_SUCCESS)
        return result;
    for (;;) {
        char name[kSubKeyNameSize];
        // Reset on every round, because the enumeration overwrites it with the length of the name
        // found.
        DWORD size = kSubKeyNameSize;
        // Index 0 each time: deleting a sub-key moves the others down, so a rising index would
        // skip some.
        result = RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS)
            result = OrvDeleteRegKeyTree(key, name);
        // Leaving on any error also keeps a sub-key that cannot be deleted from being enumerated
        // for ever.
        if (result != ERROR_SUCCESS) {
            RegCloseKey(key);
            return result;
        }
    }
    RegCloseKey(key);
    return RegDeleteKeyA(parent, subKey.c_str());
}

bool OrvTmpDirDeletable(const std::string& folder, const std::string& homeFolder, const std::string& exeFolder)
{
    std::string hostPath;
    if (folder.empty() || WinResolvePath(folder.c_str(), &hostPath) != 0)
        return false;
    const fs::path target = Resolved(hostPath);
    if (target == target.root_path())
        return false;
    for (const std::string& kept : {homeFolder, exeFolder}) {
        if (!kept.empty() && AtOrAbove(target, Resolved(kept)))
            return false;
    }
    return true;
}

bool OrvDeleteTmpDir(const std::string& folder)
{
    if (!OrvTmpDirDeletable(folder, HomeFolder(), ProgramHostFolder())) {
        SrvTraceF("Temporary folder not deleted: %s is or holds the root, the home or the program's folder",
                  folder.c_str());
        return false;
    }
    return SrvDeleteDir(folder.c_str()) != 0;
}
