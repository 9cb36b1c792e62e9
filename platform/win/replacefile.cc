#include "platform/win/replacefile.h"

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

// bytes written whole into a new file of folder, synced; 0 or the errno.
int WriteNewFile(const std::string& folder, std::string_view bytes, std::string* made)
{
    ClOsEnv& env = ClOsEnv::Current();
    if (int err = env.MakeTempFile(folder, kTempPrefix, kTempSuffix, made); err != 0)
        return err;
    std::unique_ptr<ClOsFile> file;
    int err = env.OpenFile(*made, kOsOpenWrite, &file);
    if (err == 0 && !bytes.empty())
        err = file->WriteAt(0, bytes.data(), bytes.size());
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
    std::string made;
    if (int err = WriteNewFile(folder, bytes, &made); err != 0)
        return err;
    if (int err = env.Rename(made, hostPath); err != 0) {
        (void)env.RemoveFile(made);
        return err;
    }
    // The new name is durable once its folder is.
    (void)env.SyncDir(folder);
    return 0;
}
