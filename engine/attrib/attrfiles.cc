/*
 * Reads, replaces and removes whole files, each path first being resolved to a host path.
 * Replacing writes a sibling file ending in ".new" and renames it over the target, so the old
 * content stays until the new is complete. Replacing and removing also sync the folder, so that
 * the changed name lasts.
 */
#include "engine/attrib/attrfiles.h"

#include <cerrno>
#include <memory>

#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

bool HostPath(const char* path, std::string* host)
{
    return path && *path && WinResolvePath(path, host) == 0;
}

std::string FolderOf(const std::string& host)
{
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

}  // namespace

ClAttrRead AttrReadFile(const char* path, std::string* bytes, bool* missing)
{
    *missing = false;
    bytes->clear();
    std::string host;
    if (!HostPath(path, &host))
        return ClAttrRead::kOpen;
    ClOsEnv& env = ClOsEnv::Current();
    std::unique_ptr<ClOsFile> file;
    const int err = env.OpenFile(host, kOsOpenRead, &file);
    // Only a file that is not there sets missing; an unresolvable path or another open error
    // leaves it false.
    if (err != 0) {
        *missing = err == ENOENT;
        return ClAttrRead::kOpen;
    }
    uint64_t size = 0;
    if (file->GetSize(&size) != 0 || size > 0x7FFFFFFF)
        return ClAttrRead::kSize;
    bytes->assign(static_cast<size_t>(size), '\0');
    size_t done = 0;
    // A short read counts as failure, and bytes is then already sized, so use it only after kOk.
    if (size != 0 && (file->ReadAt(0, bytes->data(), bytes->size(), &done) != 0 || done != bytes->size()))
        return ClAttrRead::kRead;
    return ClAttrRead::kOk;
}

bool AttrReplaceFile(const char* path, const void* data, size_t size)
{
    std::string host;
    if (!HostPath(path, &host))
        return false;
    ClOsEnv& env = ClOsEnv::Current();
    const std::string fresh = host + ".new";
    bool ok;
    {
        std::unique_ptr<ClOsFile> file;
        ok = env.OpenFile(fresh, kOsOpenWrite | kOsOpenCreate | kOsOpenTruncate, &file) == 0;
        ok = ok && (size == 0 || file->WriteAt(0, data, size) == 0) && file->Sync() == 0;
        // Close stands before ok so that an opened file is closed even after a failed write.
        ok = file && file->Close() == 0 && ok;
    }
    ok = ok && env.Rename(fresh, host) == 0 && env.SyncDir(FolderOf(host)) == 0;
    if (!ok)
        (void)env.RemoveFile(fresh);  // the old file stays; a leftover new one would be harmless
    return ok;
}

bool AttrRemoveFile(const char* path)
{
    std::string host;
    if (!HostPath(path, &host))
        return false;
    ClOsEnv& env = ClOsEnv::Current();
    const int err = env.RemoveFile(host);
    // A file already gone counts as removed, and the folder is synced even then.
    return (err == 0 || err == ENOENT) && env.SyncDir(FolderOf(host)) == 0;
}
