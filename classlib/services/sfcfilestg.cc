#include "classlib/services/sfcfilestg.h"

#include <string>

#include "platform/com/combase.h"
#include "platform/framework/cstring.h"
#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/winpath.h"

namespace {

// The path as UTF-16 in the 520-unit buffer the storage functions took; false
// when it does not fit with its NUL.
bool WidePath(const char* path, WCHAR (&wide)[520])
{
    if (!path)
        return false;
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 520);
    return length > 0;
}

// Deletes a file; a missing one counts as deleted.
bool DeleteIfPresent(const std::string& path)
{
    if (DeleteFileA(path.c_str()))
        return true;
    const DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}

// The file's length, or false when it cannot be opened for reading.
bool FileLength(const char* path, ULONGLONG* length)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    const BOOL ok = GetFileSizeEx(file, &size);
    CloseHandle(file);
    if (!ok)
        return false;
    *length = size.QuadPart;
    return true;
}

// The folder part of a full path, with its trailing '\'.
std::string FolderOf(const std::string& fullPath)
{
    const size_t cut = fullPath.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : fullPath.substr(0, cut + 1);
}

}  // namespace

IStorage* SrvStgCreate(const char* path, DWORD mode)
{
    WCHAR wide[520];
    IStorage* storage = nullptr;
    if (!WidePath(path, wide) || FAILED(StgCreateDocfile(wide, mode, 0, &storage)))
        return nullptr;
    return storage;
}

IStorage* SrvStgOpen(const char* path, DWORD mode)
{
    WCHAR wide[520];
    IStorage* storage = nullptr;
    if (!WidePath(path, wide) || FAILED(StgOpenStorage(wide, nullptr, mode, nullptr, 0, &storage)))
        return nullptr;
    return storage;
}

ULONG SrvStgStreamSize(IStorage* storage)
{
    if (!storage)
        return 0xFFFFFFFF;
    IEnumSTATSTG* elements = nullptr;
    if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)) || !elements)
        return 0xFFFFFFFF;
    ULONG used = 0;
    STATSTG element;
    ULONG fetched = 0;
    while (elements->Next(1, &element, &fetched) == S_OK && fetched == 1) {
        used += static_cast<ULONG>(element.cbSize.QuadPart);
        CoTaskMemFree(element.pwcsName);
    }
    elements->Release();
    return used;
}

int SrvStgCheck(const char* path, ULONG minimumLength, ULONG percentage)
{
    if (minimumLength == 0 && percentage == 0)
        return 1;
    ULONGLONG length = 0;
    if (!FileLength(path, &length) || length <= minimumLength)
        return 0;
    IStorage* storage = SrvStgOpen(path, STGM_READ | STGM_SHARE_EXCLUSIVE);
    if (!storage)
        return 0;
    const ULONG used = SrvStgStreamSize(storage);
    storage->Release();
    if (used == 0xFFFFFFFF)
        return 0;
    return static_cast<ULONGLONG>(used) * 100 / length < percentage ? 1 : 0;
}

int SrvStgCreateCopy(const char* source, const char* target)
{
    IStorage* copy = SrvStgCreate(target, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE);
    if (!copy)
        return 0;
    IStorage* original = SrvStgOpen(source, STGM_READ | STGM_SHARE_EXCLUSIVE);
    bool ok = original != nullptr;
    // The copy must be complete on disk before anyone trusts it: commit and
    // check, so a failed write is never taken for a finished copy.
    ok = ok && SUCCEEDED(original->CopyTo(0, nullptr, nullptr, copy)) && SUCCEEDED(copy->Commit(STGC_DEFAULT));
    if (original)
        original->Release();
    copy->Release();
    return ok ? 1 : 0;
}

int SrvStgCompress(const char* path, ULONG minimumLength, ULONG percentage)
{
    if (!path || !*path)
        return 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(path, &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(find);
    std::string full;
    if (WinFullPath(path, &full) != 0)
        return 0;
    const std::string folder = FolderOf(full);
    const std::string copy = folder + kSrvStgCopyName;
    const std::string work = folder + kSrvStgWorkName;
    // A file that carries one of the two names would be deleted as a leftover.
    const CString name(full.substr(folder.size()).c_str());
    if (name.CompareNoCase(kSrvStgCopyName) == 0 || name.CompareNoCase(kSrvStgWorkName) == 0)
        return 0;

    if (!SrvStgCheck(full.c_str(), minimumLength, percentage))
        return 1;
    if (!DeleteIfPresent(copy) || !DeleteIfPresent(work))
        return 0;
    // The file stays in place until the complete copy replaces it in one
    // rename; a failure before or at that rename leaves the file as it was.
    if (!SrvStgCreateCopy(full.c_str(), copy.c_str()) ||
        !MoveFileExA(copy.c_str(), full.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD err = GetLastError();
        (void)DeleteIfPresent(copy);
        SetLastError(err);
        return 0;
    }
    return 1;
}
