#include "shell/app/guilogfile.h"

#include <cerrno>
#include <memory>

#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

bool HostPath(LPCSTR path, std::string* host)
{
    return path != nullptr && *path != '\0' && WinResolvePath(path, host) == 0;
}

// The folder and the name of a host path.
void SplitHost(const std::string& host, std::string* folder, std::string* name)
{
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) {
        *folder = ".";
        *name = host;
        return;
    }
    *folder = slash == 0 ? "/" : host.substr(0, slash);
    *name = host.substr(slash + 1);
}

// Rules 2 and 3: the bytes in a new synced file beside the log; its host
// path, or "" when any step failed (nothing is left behind then).
std::string WriteBeside(ClOsEnv& env, const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::string fresh;
    if (env.MakeTempFile(folder, name + ".", ".tmp", &fresh) != 0)
        return std::string();
    bool ok;
    {
        std::unique_ptr<ClOsFile> file;
        ok = env.OpenFile(fresh, kOsOpenWrite, &file) == 0;
        ok = ok && (bytes.empty() || file->WriteAt(0, bytes.data(), bytes.size()) == 0) && file->Sync() == 0;
    }
    if (!ok) {
        (void)env.RemoveFile(fresh);
        return std::string();
    }
    return fresh;
}

}  // namespace

ClGuiLogRead GuiReadLogFile(LPCSTR path, std::string* bytes)
{
    bytes->clear();
    std::string host;
    if (!HostPath(path, &host))
        return ClGuiLogRead::kFailed;
    std::unique_ptr<ClOsMapping> mapping;
    const int err = ClOsEnv::Current().MapFile(host, 0, 0, &mapping);
    if (err == ENOENT)
        return ClGuiLogRead::kMissing;
    if (err != 0)
        return ClGuiLogRead::kFailed;
    if (mapping->Data() != nullptr)
        bytes->assign(reinterpret_cast<const char*>(mapping->Data()), mapping->Size());
    return ClGuiLogRead::kRead;
}

BOOL GuiReplaceLogFile(LPCSTR path, const std::string& bytes, BOOL keepOld)
{
    std::string host;
    if (!HostPath(path, &host))
        return FALSE;
    ClOsEnv& env = ClOsEnv::Current();
    std::string folder;
    std::string name;
    SplitHost(host, &folder, &name);
    ClOsFileInfo info;
    // A folder under the log's name is never moved nor replaced.
    if (name.empty() || (env.Stat(host, &info) == 0 && info.m_isDir))
        return FALSE;
    if (keepOld) {
        const int err = env.Rename(host, host + ".bak");
        // A file gone meanwhile has nothing left to keep.
        if (err != 0 && err != ENOENT)
            return FALSE;
    }
    const std::string fresh = WriteBeside(env, folder, name, bytes);
    if (fresh.empty())
        return FALSE;
    if (env.Rename(fresh, host) != 0) {
        (void)env.RemoveFile(fresh);
        return FALSE;
    }
    return env.SyncDir(folder) == 0 ? TRUE : FALSE;
}
