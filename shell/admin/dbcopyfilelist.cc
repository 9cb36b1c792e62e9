/*
 * Lists the files of one folder into one section of a private-profile file. OrvWriteFileList
 * clears the section, scans the folder and has OrvFileListEntry join each file's names, local
 * time, size, attributes and version into one value. No state is kept between calls.
 */
#include "shell/admin/dbcopyfilelist.h"

#include "platform/win/peversion.h"
#include "platform/win/profile.h"
#include "platform/win/timeapi.h"

namespace {

constexpr char kNoVersion[] = "<Version>";

CString VersionOf(LPCSTR file)
{
    uint32_t ms = 0, ls = 0;
    if (file == nullptr || !WinFileVersion(file, &ms, &ls))
        return kNoVersion;
    CString text;
    text.Format("%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return text;
}

// The letter must be lower case; 'e' beside 'X' gives 'E'.
char SameCase(char letter, char like) { return like >= 'a' && like <= 'z' ? letter : letter - 'a' + 'A'; }

}  // namespace

DWORD OrvFileListAttributes(const WIN32_FIND_DATAA& found)
{
    DWORD bits = found.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (found.cFileName[0] == '.')
        bits |= FILE_ATTRIBUTE_HIDDEN;
    return bits != 0 ? bits : FILE_ATTRIBUTE_NORMAL;
}

CString OrvInstalledName(LPCSTR name)
{
    CString text = name;
    const int length = text.GetLength();
    if (length < 4 || text.Right(4).CompareNoCase(".ex_") != 0)
        return text;
    text.SetAt(length - 1, SameCase('e', text[length - 2]));
    return text;
}

CString OrvFileListEntry(const WIN32_FIND_DATAA& found, LPCSTR targetName, LPCSTR versionFile)
{
    FILETIME local;
    // Zeroed, so a time that cannot be converted prints as "00.00.0000 00:00:00".
    SYSTEMTIME time{};
    if (FileTimeToLocalFileTime(&found.ftLastWriteTime, &local))
        FileTimeToSystemTime(&local, &time);
    CString entry;
    entry.Format("<Src>\\%s,<Dst>\\%s,%02d.%02d.%04d %02d:%02d:%02d,%u,0x%02X,", found.cFileName, targetName,
                 time.wDay, time.wMonth, time.wYear, time.wHour, time.wMinute, time.wSecond, found.nFileSizeLow,
                 OrvFileListAttributes(found));
    return entry + VersionOf(versionFile);
}

BOOL OrvWriteFileList(LPCSTR listFile, LPCSTR section, LPCSTR folder, BOOL exe)
{
    // The null key deletes the whole section; otherwise a shorter new list would leave old
    // higher-numbered keys behind.
    if (!WritePrivateProfileStringA(section, nullptr, nullptr, listFile))
        return FALSE;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(CString(folder) + "\\*", &found);
    // A folder that cannot be listed leaves the section empty and still counts as success.
    if (find == INVALID_HANDLE_VALUE)
        return TRUE;
    BOOL done = TRUE;
    int number = 0;
    do {
        // Skipped entries take no number, so the keys run without gaps.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (!exe && found.cFileName[0] == '~'))
            continue;
        const CString path = CString(folder) + "\\" + found.cFileName;
        const CString entry = exe ? OrvFileListEntry(found, OrvInstalledName(found.cFileName), path)
                                  : OrvFileListEntry(found, found.cFileName, nullptr);
        CString key;
        key.Format("File%d", ++number);
        done = WritePrivateProfileStringA(section, key, entry, listFile);
    } while (done && FindNextFileA(find, &found));
    FindClose(find);
    return done;
}
