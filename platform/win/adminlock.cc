#include "platform/win/adminlock.h"

#include <cerrno>

namespace {

// A watcher's test holds the file for a moment only; another holder keeps
// it for its whole run. So a few short pauses tell the two apart.
constexpr int kAttempts = 50;
constexpr uint32_t kPauseMillis = 20;

// Does path still name the file that file refers to?
int StillNamed(ClOsEnv& env, const std::string& path, ClOsFile& file, bool* named)
{
    ClOsFileId mine, current;
    if (int err = file.GetId(&mine))
        return err;
    int err = env.GetFileId(path, &current);
    if (err != 0 && err != ENOENT)
        return err;
    *named = err == 0 && mine == current;
    return 0;
}

// Removes the file at path unless someone holds it: 0 when no file is left,
// EWOULDBLOCK when it is held, EAGAIN when the name moved on to a newer file
// meanwhile (which is not this call's to remove).
int RemoveUnheld(ClOsEnv& env, const std::string& path)
{
    // A link put in the file's place is never followed: the open fails and
    // the caller removes the link itself, not what it points at.
    std::unique_ptr<ClOsFile> old;
    int err = env.OpenFile(path, kOsOpenRead | kOsOpenNoFollow, &old);
    if (err == ENOENT)
        return 0;
    if (err != 0)
        return err;
    err = old->Lock(ClOsLockKind::kExclusive);
    if (err != 0)
        return err;
    // Locked here, so nobody else holds it, and no holder removes it while it is.
    bool named = false;
    err = StillNamed(env, path, *old, &named);
    if (err != 0)
        return err;
    if (!named)
        return EAGAIN;
    err = env.RemoveFile(path);
    return err == ENOENT ? 0 : err;
}

// One pass of steps 1-4: 0 with *file open and locked, EAGAIN to try again.
int TryOnce(ClOsEnv& env, const std::string& path, std::unique_ptr<ClOsFile>* file)
{
    int err = RemoveUnheld(env, path);
    if (err == EWOULDBLOCK)
        return EAGAIN;  // a watcher's test, or another holder: the pauses tell
    if (err != 0)
        return err;
    std::unique_ptr<ClOsFile> fresh;
    err = env.OpenFile(path, kOsOpenRead | kOsOpenWrite | kOsOpenCreate | kOsOpenExclusive, &fresh);
    if (err == EEXIST)
        return EAGAIN;  // someone else made it after step 1
    if (err != 0)
        return err;
    // A watcher testing the fresh file holds it for a moment: the next pass
    // finds it stale (or gone) and makes it again.
    err = fresh->Lock(ClOsLockKind::kExclusive);
    if (err == EWOULDBLOCK)
        return EAGAIN;
    if (err != 0)
        return err;
    bool named = false;
    err = StillNamed(env, path, *fresh, &named);
    if (err != 0)
        return err;
    if (!named)
        return EAGAIN;  // removed as stale before it was locked
    *file = std::move(fresh);
    return 0;
}

}  // namespace

ClAdminLock::~ClAdminLock() { (void)Release(); }

int ClAdminLock::Acquire(const std::string& path)
{
    if (m_file)
        return EALREADY;
    ClOsEnv& env = ClOsEnv::Current();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt != 0)
            env.SleepMillis(kPauseMillis);
        std::unique_ptr<ClOsFile> file;
        int err = TryOnce(env, path, &file);
        if (err == EAGAIN)
            continue;
        if (err != 0)
            return err;
        m_env = &env;
        m_path = path;
        m_file = std::move(file);
        return 0;
    }
    return EBUSY;
}

bool ClAdminLock::IsLocked(const std::string& path)
{
    ClOsEnv& env = ClOsEnv::Current();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int err = RemoveUnheld(env, path);
        if (err == EAGAIN)
            continue;
        if (err == 0 || err == EWOULDBLOCK)
            return err == EWOULDBLOCK;
        // It cannot be opened or locked here: then it is held when it cannot be removed either.
        err = env.RemoveFile(path);
        return err != 0 && err != ENOENT;
    }
    return true;  // the name keeps moving on: someone is taking the lock right now
}

int ClAdminLock::Release()
{
    if (!m_file)
        return 0;
    // Removed while still locked, so no watcher ever sees it unlocked.
    bool named = false;
    int err = StillNamed(*m_env, m_path, *m_file, &named);
    if (err == 0 && named)
        err = m_env->RemoveFile(m_path);
    m_file.reset();  // closing lets the lock go
    return err;
}
