#include "tools/htmlbase/baseswap.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/win/adminlock.h"
#include "platform/win/osenv.h"

const char kBaseLockName[] = "~DbLock.flg";

namespace {

std::string Parent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int Fail(int err, const std::string& what, std::string* why)
{
    *why = what + ": " + std::strerror(err);
    return err;
}

}  // namespace

int ClRemoveTree(const std::string& path)
{
    ClOsEnv& env = ClOsEnv::Current();
    std::vector<ClOsDirEntry> entries;
    int err = env.ListDir(path, &entries);
    if (err != 0)
        return err;
    for (const ClOsDirEntry& entry : entries) {
        const std::string inner = path + "/" + entry.m_name;
        const int one = entry.m_isDir && !entry.m_isLink ? ClRemoveTree(inner) : env.RemoveFile(inner);
        if (one != 0 && err == 0)
            err = one;
    }
    const int self = env.RemoveDir(path);
    return err != 0 ? err : self;
}

int ClSwapBase(const std::string& fresh, const std::string& target, std::string* why)
{
    ClOsEnv& env = ClOsEnv::Current();
    const std::string parent = Parent(target);
    ClOsFileInfo info;
    int err = env.Stat(target, &info);
    if (err == ENOENT) {
        err = env.Rename(fresh, target);
        if (err != 0)
            return Fail(err, "папка базы не переименована", why);
        err = env.SyncDir(parent);
        if (err == 0)
            return 0;
        // Taken back, so that the caller removes it as a failed build.
        if (env.Rename(target, fresh) == 0)
            (void)env.SyncDir(parent);
        return Fail(err, "папка базы не записана", why);
    }
    if (err != 0)
        return Fail(err, "папка базы недоступна", why);
    if (!info.m_isDir)
        return Fail(ENOTDIR, "на месте базы лежит файл", why);
    ClAdminLock lock;
    err = lock.Acquire(target + "/" + kBaseLockName);
    if (err != 0)
        return Fail(err, "база не заблокирована", why);
    err = env.Exchange(fresh, target);
    if (err != 0) {
        (void)lock.Release();
        return Fail(err, "папки базы не обменяны", why);
    }
    err = env.SyncDir(parent);
    if (err != 0) {
        // Not known to be durable: the old base goes back in place (with
        // its lock file, which the release then removes) and stays there.
        if (env.Exchange(fresh, target) == 0)
            (void)env.SyncDir(parent);
        (void)lock.Release();
        return Fail(err, "обмен папок не записан", why);
    }
    // The lock file went with the old base; letting it go leaves the new
    // base unlocked.
    (void)lock.Release();
    // The new base is in place: an old one left behind is only reported.
    err = ClRemoveTree(fresh);
    if (err != 0)
        (void)Fail(err, "старая база не удалена", why);
    return 0;
}
