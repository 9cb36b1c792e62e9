/*
 * Picks a folder path from the environment, then creates it if need be and checks what is really
 * there; the caller gets the path only when those checks pass.
 */
#include "platform/win/runtimefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// An unset variable and an empty one both give "", so callers need a single test.
std::string NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

int WinPrivateFolder(const std::string& folder)
{
    // An existing entry is no error yet: the checks below decide on it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    // lstat: a symbolic link planted in a shared folder is refused, not followed.
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return EPERM;
    return 0;
}

int WinRuntimeFolder(std::string* folder)
{
    std::string path = NonEmptyEnv("XDG_RUNTIME_DIR");
    if (!path.empty()) {
        path += "/orv";
    } else {
        path = NonEmptyEnv("TMPDIR");
        if (path.empty())
            path = "/tmp";
        // The fallback parent may be shared, so the user id keeps names apart: user 1000 gets
        // "/tmp/orv-1000" when TMPDIR is empty.
        path += "/orv-" + std::to_string(::geteuid());
    }
    const int err = WinPrivateFolder(path);
    if (err == 0)
        *folder = path;
    return err;
}
