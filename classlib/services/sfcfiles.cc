/*
 * Walks a folder tree depth first, reporting entries to callbacks, and creates temporary folders.
 * SfcEnumerateFilesEx normalizes the root and bundles masks and callbacks into one WalkSetup that
 * the levels of WalkFolder share. Each level uses ForEachEntry once for files and once for
 * subfolders, recursing into the latter. A stop travels up as false through the levels and becomes
 * the result 0.
 */
#include "classlib/services/sfcfiles.h"

#include <string>

#include "base/filehelp.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

struct WalkSetup {
    std::string m_folderMask;
    std::string m_fileMask;
    SFC_ENUMFILES_PROC m_folderProc;
    SFC_ENUMFILES_PROC m_fileProc;
    SFC_ENUMFILES_PROC m_afterFolderProc;
    void* m_userValue;
};

std::string MaskOrAll(LPCSTR mask)
{
    return mask && *mask ? mask : "*";
}

// True when the entry is a symbolic link on the host (or cannot be checked).
bool IsLink(const std::string& winPath)
{
    std::string host;
    ClOsFileInfo info;
    if (WinResolvePath(winPath.c_str(), &host) != 0 || ClOsEnv::Current().LinkStat(host, &info) != 0)
        return true;
    return info.m_isLink;
}

// Calls visit(entry) for every entry of folder matching mask; stops early when visit says so.
template <class Visit>
bool ForEachEntry(const std::string& folder, const std::string& mask, Visit visit)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + mask).c_str(), &data);
    // Finding no match is not a stop: true lets the walk go on with the subfolders or the next
    // folder.
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool goOn = true;
    do {
        goOn = visit(data);
    } while (goOn && FindNextFileA(find, &data));
    FindClose(find);
    return goOn;
}

// Walks one folder; false when the walk was stopped.
bool WalkFolder(const std::string& folder, const WalkSetup& setup)
{
    if (setup.m_fileProc) {
        bool goOn = ForEachEntry(folder, setup.m_fileMask, [&](const WIN32_FIND_DATAA& data) {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                return true;
            // Only a stop matters here; a skip from a file callback has the same effect as
            // continue.
            return setup.m_fileProc(folder.c_str(), &data, setup.m_userValue) != SFC_EF_RC_STOP;
        });
        if (!goOn)
            return false;
    }
    // The folder mask also limits the descent: files below a folder that does not match it are not
    // reported.
    return ForEachEntry(folder, setup.m_folderMask, [&](const WIN32_FIND_DATAA& data) {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || WinIsDotName(data.cFileName))
            return true;
        if (IsLink(folder + data.cFileName))
            return true;  // never followed: no loops, never out of the tree
        if (setup.m_folderProc) {
            SFC_EF_RC rc = setup.m_folderProc(folder.c_str(), &data, setup.m_userValue);
            if (rc == SFC_EF_RC_STOP)
                return false;
            if (rc == SFC_EF_RC_SKIP)
                return true;
        }
        // From "C:\tmp\" the entry "base" gives "C:\tmp\base\". This level's find handle stays
        // open meanwhile, so open handles grow with the depth.
        if (!WalkFolder(folder + data.cFileName + "\\", setup))
            return false;
        // Reached only after a complete descent, so a skipped folder gets no after-folder call;
        // folder is still the parent, as for the folder callback.
        return !setup.m_afterFolderProc ||
               setup.m_afterFolderProc(folder.c_str(), &data, setup.m_userValue) != SFC_EF_RC_STOP;
    });
}

}  // namespace

int SfcEnumerateFilesEx(LPCSTR root, LPCSTR folderMask, LPCSTR fileMask, SFC_ENUMFILES_PROC folderProc,
                        SFC_ENUMFILES_PROC fileProc, SFC_ENUMFILES_PROC afterFolderProc, void* userValue)
{
    if (!root || !*root)
        return 0;
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(root, sizeof full, full, nullptr);
    // When the buffer is too small GetFullPathNameA returns the size it needs, so such a length
    // means full holds no usable path.
    if (length == 0 || length >= sizeof full)
        return 0;
    std::string folder(full, length);
    for (char& ch : folder) {
        if (ch == '/')
            ch = '\\';
    }
    // The walk joins names directly to the folder, so this trailing "\" must be there from the
    // start.
    if (folder.back() != '\\')
        folder += '\\';
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    const WalkSetup setup{MaskOrAll(folderMask), MaskOrAll(fileMask), folderProc, fileProc, afterFolderProc,
                          userValue};
    return WalkFolder(folder, setup) ? 1 : 0;
}

int SfcEnumerateFiles(LPCSTR root, LPCSTR folderMask, LPCSTR fileMask, SFC_ENUMFILES_PROC folderProc,
                      SFC_ENUMFILES_PROC fileProc, void* userValue)
{
    return SfcEnumerateFilesEx(root, folderMask, fileMask, folderProc, fileProc, nullptr, userValue);
}

int SfcCreateTmpDir(CString& out, LPCSTR prefix)
{
    char folder[MAX_PATH] = {};
    int result = SrvCreateTmpDir(folder, prefix ? prefix : "Sfc");
    // On failure out is emptied too, so a path from an earlier call cannot linger.
    out = result ? folder : "";
    return result;
}
