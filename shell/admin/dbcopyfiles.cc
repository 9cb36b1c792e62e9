/*
 * Counts and copies files one at a time, the files of a folder before its sub-folders. WalkTree
 * and SingleFile add each size to the caller's total, report it and, when copying, call
 * CopyOneFile, which handles retries and shows the copy error. The retry permission belongs to the
 * object and is shared by all its files, while the copy hook is shared by all objects.
 */
#include "shell/admin/dbcopyfiles.h"

#include <vector>

#include "classlib/services/msgboxhook.h"
#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

const char kOrvCopyFileFailed[] = "Ошибка копирования\rDst: %s\rSrc: %s\rError %d";
const char kOrvCreateDirFailed[] = "Ошибка CheckAndCreateDirectory\rDir: %s\rError %d";
const char kOrvDbNotCopied[] = "Ошибка !!!\rБаза данных не скопирована.";

namespace {

ClOrvDbCopyFiles::COPY_HOOK g_copyHook = nullptr;

BOOL CopyThrough(LPCSTR source, LPCSTR target)
{
    return g_copyHook != nullptr ? g_copyHook(source, target, FALSE) : CopyFileA(source, target, FALSE);
}

}  // namespace

BOOL OrvSkipCopyFolder(LPCSTR name, BOOL exportMode)
{
    if (Cp1251EqualNoCase(name, "BackUp"))
        return TRUE;
    return !exportMode && (Cp1251EqualNoCase(name, "DocMark") || Cp1251EqualNoCase(name, "Search"));
}

ClOrvDbCopyFiles::ClOrvDbCopyFiles(HWND owner) : m_hOwner(owner) {}

ClOrvDbCopyFiles::COPY_HOOK ClOrvDbCopyFiles::TestSetCopyHook(COPY_HOOK hook)
{
    COPY_HOOK previous = g_copyHook;
    g_copyHook = hook;
    return previous;
}

void ClOrvDbCopyFiles::Report(LPCSTR text) const { SfcMessageBox(m_hOwner, text, nullptr, MB_ICONERROR); }

void ClOrvDbCopyFiles::Progress(BOOL progress, DWORD total) const
{
    if (progress && m_progress)
        m_progress(total);
}

BOOL ClOrvDbCopyFiles::SameFile(LPCSTR source, LPCSTR target)
{
    std::string from, to;
    if (WinResolvePath(source, &from) != 0 || WinResolvePath(target, &to) != 0)
        return FALSE;
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileId fromId, toId;
    // A target that does not exist yet has no file id to compare, so an ordinary first copy gets
    // FALSE here.
    return env.GetFileId(from, &fromId) == 0 && env.GetFileId(to, &toId) == 0 && fromId == toId;
}

BOOL ClOrvDbCopyFiles::CopyOneFile(LPCSTR source, LPCSTR target)
{
    DWORD error = 0;
    if (SameFile(source, target)) {
        error = ERROR_SHARING_VIOLATION;
    } else if (CopyThrough(source, target)) {
        return TRUE;
    } else {
        error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION && m_bRetryAllowed) {
            // Spent before the first wait, so a later file with the same error fails at once. The
            // series adds at most 30 waits of 1000 ms, about 30 seconds, to the first try.
            m_bRetryAllowed = FALSE;
            for (int attempt = 0; attempt < kOrvCopyRetries && error == ERROR_SHARING_VIOLATION; ++attempt) {
                ClOsEnv::Current().SleepMillis(kOrvCopyRetryWaitMs);
                if (CopyThrough(source, target))
                    return TRUE;
                // A different error ends the series early and is the one reported.
                error = GetLastError();
            }
        }
    }
    CString text;
    text.Format(kOrvCopyFileFailed, target, source, static_cast<int>(error));
    Report(text);
    return FALSE;
}

BOOL ClOrvDbCopyFiles::SingleFile(LPCSTR source, LPCSTR target, DWORD* total, BOOL progress, BOOL copy)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(source, &found);
    if (find == INVALID_HANDLE_VALUE)
        return FALSE;
    // Only the found record is needed, so the search is closed before any copying.
    FindClose(find);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FALSE;
    *total += found.nFileSizeLow;
    Progress(progress, *total);
    return copy ? CopyOneFile(source, target) : TRUE;
}

BOOL ClOrvDbCopyFiles::WalkTree(LPCSTR source, LPCSTR target, DWORD* total, BOOL progress, BOOL copy,
                                BOOL exportMode)
{
    if (source == nullptr || *source == '\0' || target == nullptr || *target == '\0')
        return FALSE;
    const CString from = source, to = target;
    // Sub-folders are gathered first and walked after FindClose, so however deep the tree is, the
    // walk holds one search handle open at a time.
    std::vector<CString> folders;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(from + "\\*", &found);
    // A folder without a single entry counts as walked; any other error, such as a missing path,
    // fails.
    if (find == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    BOOL done = TRUE;
    do {
        const CString name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A link to a folder is not walked: it could loop or leave the tree.
            if (name != "." && name != ".." && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                !OrvSkipCopyFolder(name, exportMode))
                folders.push_back(name);
            continue;
        }
        *total += found.nFileSizeLow;
        // Reported before the copy, so the position already includes a file whose copy then fails.
        Progress(progress, *total);
        if (copy)
            done = CopyOneFile(from + "\\" + name, to + "\\" + name);
    } while (done && FindNextFileA(find, &found));
    FindClose(find);

    for (size_t i = 0; done && i < folders.size(); ++i) {
        const CString sub = from + "\\" + folders[i], subTarget = to + "\\" + folders[i];
        // Made before the recursive walk, which expects its target to exist. Empty source folders
        // are therefore created too.
        if (copy && !CreateDirectoryA(subTarget, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            CString text;
            text.Format(kOrvCreateDirFailed, subTarget.GetString(), static_cast<int>(GetLastError()));
            Report(text);
            return FALSE;
        }
        done = WalkTree(sub, subTarget, total, progress, copy, exportMode);
    }
    return done;
}
