// Loading and durable saving of one registry hive file.
#include "platform/win/registryhive.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/win/hresult.h"
#include "platform/win/osenv.h"
#include "platform/win/registrytext.h"

namespace {

// A hive file larger than this is not a hive this system wrote.
constexpr uint64_t kMaxHiveFileSize = 64u << 20;

DWORD FromErrno(int err) { return err == 0 ? ERROR_SUCCESS : Win32ErrorFromErrno(err); }

// Creates folder and its missing parents, each made durable in its parent
// (a hive file in a folder whose own entry a crash can lose is not saved).
int MakeFolders(ClOsEnv& env, const std::string& folder)
{
    ClOsFileInfo info;
    if (folder.empty() || env.Stat(folder, &info) == 0)
        return folder.empty() || info.m_isDir ? 0 : ENOTDIR;
    size_t slash = folder.find_last_of('/');
    std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    int err = slash != std::string::npos && slash > 0 ? MakeFolders(env, parent) : 0;
    if (err == 0)
        err = env.MakeDir(folder);
    if (err == EEXIST)
        return 0;
    return err == 0 ? env.SyncDir(parent) : err;
}

int WriteWhole(ClOsEnv& env, const std::string& path, const std::string& text)
{
    std::unique_ptr<ClOsFile> file;
    int err = env.OpenFile(path, kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate, &file);
    if (err == 0)
        err = file->WriteAt(0, text.data(), text.size());
    if (err == 0)
        err = file->Sync();
    return err;
}

}  // namespace

std::string ClRegHive::FilePath(const std::string& folder) const { return folder + "/" + m_name + ".reg"; }

DWORD ClRegHive::ReadStamp(const std::string& path, ClStamp* stamp) const
{
    ClOsFileInfo info;
    int err = ClOsEnv::Current().Stat(path, &info);
    *stamp = {};
    if (err == ENOENT)
        return ERROR_SUCCESS;
    if (err != 0)
        return FromErrno(err);
    *stamp = {true, info.m_size, info.m_times.m_modified};
    return ERROR_SUCCESS;
}

DWORD ClRegHive::Load(const std::string& path, const ClStamp& stamp)
{
    auto root = std::make_unique<ClRegKey>(std::string());
    if (stamp.m_exists) {
        if (stamp.m_size > kMaxHiveFileSize)
            return ERROR_REGISTRY_CORRUPT;
        std::unique_ptr<ClOsFile> file;
        int err = ClOsEnv::Current().OpenFile(path, kOsOpenRead, &file);
        std::vector<uint8_t> bytes(static_cast<size_t>(stamp.m_size));
        size_t done = 0;
        if (err == 0 && !bytes.empty())
            err = file->ReadAt(0, bytes.data(), bytes.size(), &done);
        if (err != 0)
            return FromErrno(err);
        // A file that shrank since Stat is read as far as it goes.
        RegParseHiveText(bytes.data(), bytes.data() + done, root.get());
    }
    m_root = std::move(root);
    m_stamp = stamp;
    return ERROR_SUCCESS;
}

DWORD ClRegHive::Refresh(const std::string& folder)
{
    std::string path = FilePath(folder);
    ClStamp stamp;
    DWORD err = ReadStamp(path, &stamp);
    if (err != ERROR_SUCCESS) {
        Drop();
        return err;
    }
    if (m_root != nullptr && stamp == m_stamp)
        return ERROR_SUCCESS;
    err = Load(path, stamp);
    if (err != ERROR_SUCCESS)
        Drop();
    return err;
}

DWORD ClRegHive::Save(const std::string& folder)
{
    ClOsEnv& env = ClOsEnv::Current();
    std::string path = FilePath(folder);
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int err = MakeFolders(env, folder);
    if (err == 0)
        err = WriteWhole(env, temp, RegFormatHiveText(*m_root, m_name));
    if (err == 0)
        err = env.Rename(temp, path);
    if (err == 0)
        err = env.SyncDir(folder);
    if (err != 0) {
        (void)env.RemoveFile(temp);  // best effort: a leftover temporary file is harmless
        Drop();
        return FromErrno(err);
    }
    DWORD stampErr = ReadStamp(path, &m_stamp);
    if (stampErr != ERROR_SUCCESS)
        Drop();
    return ERROR_SUCCESS;
}

void ClRegHive::Drop()
{
    m_root.reset();
    m_stamp = {};
}
