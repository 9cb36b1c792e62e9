#include "platform/win/replacefile.h"

#include <cerrno>
#include <memory>

#include "platform/win/osenv.h"

namespace {

constexpr char kTempPrefix[] = ".replace";
constexpr char kTempSuffix[] = ".tmp";

std::string FolderOf(const std::string& hostPath)
{
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// The permission bits the replacement keeps: those of the file it replaces
// (a user's read-only or shared file stays so), or a new file's; 0 or the errno.
int ModeFor(const std::string& hostPath, uint32_t* mode)
{
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    const int err = env.Stat(hostPath, &info);
    if (err == ENOENT) {
        *mode = env.NewFileMode();
        return 0;
    }
    *mode = info.m_mode;
    return err;
}

// bytes written whole into a new file of folder with mode, synced; 0 or the errno.
int WriteNewFile(const std::string& folder, std::string_view bytes, uint32_t mode, std::string* made)
{
    ClOsEnv& env = ClOsEnv::Current();
    if (int err = env.MakeTempFile(folder, kTempPrefix, kTempSuffix, made); err != 0)
        return err;
    std::unique_ptr<ClOsFile> file;
    int err = env.OpenFile(*made, kOsOpenWrite, &file);
    if (err == 0 && !bytes.empty())
        err = file->WriteAt(0, bytes.data(), bytes.size());
    if (err == 0)
        err = file->SetMode(mode);
    if (err == 0)
        err = file->Sync();
    file.reset();
    if (err != 0)
        (void)env.RemoveFile(*made);
    return err;
}

}  // namespace

int WinReplaceFile(const std::string& hostPath, std::string_view bytes)
{
    ClOsEnv& env = ClOsEnv::Current();
    const std::string folder = FolderOf(hostPath);
    uint32_t mode = 0;
    if (int err = ModeFor(hostPath, &mode); err != 0)
        return err;
    std::string made;
    if (int err = WriteNewFile(folder, bytes, mode, &made); err != 0)
        return err;
    if (int err = env.Rename(made, hostPath); err != 0) {
        (void)env.RemoveFile(made);
        return err;
    }
    // The new name is durable once its folder is.
    (void)env.SyncDir(folder);
    return 0;
}
