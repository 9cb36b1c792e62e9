/*
 * Keeps an installation's registry and version list up to date when a base is added. Adding an
 * include opens the registry once, reads it whole, searches the text for the name and appends a
 * line through the same handle only if the name is absent. The dialog variants wrap this work, or
 * just the open, and turn an open failure into a message box. The version entry is independent of
 * the registry and goes through the profile API.
 */
#include "common/model/dblstinclude.h"

#include <string>
#include <string_view>

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "platform/framework/cstring.h"
#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/profile.h"

const char kOrvOpenFailed[] = "Ошибка открытия\rFile: %s\rError %d";

namespace {

constexpr std::string_view kIncludeStart = "[St,";

HANDLE OpenForUpdate(LPCSTR file)
{
    // Sharing is for reading only, so no other writer can open the file while this handle lives;
    // OPEN_EXISTING means a missing file is never created.
    return CreateFileA(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The registry file opened for update; one that cannot be opened is made
// writable and tried once more. INVALID_HANDLE_VALUE with the open's error.
HANDLE OpenListForUpdate(LPCSTR listFile)
{
    HANDLE file = OpenForUpdate(listFile);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD attributes = GetFileAttributesA(listFile);
        // Only the read-only bit is cleared, and it is not set again afterwards. If the attributes
        // can't be read, the second open still runs, so the last error callers fetch comes from an
        // open.
        if (attributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(listFile, attributes & ~FILE_ATTRIBUTE_READONLY);
        file = OpenForUpdate(listFile);
    }
    return file;
}

void ShowOpenFailed(LPCSTR listFile, DWORD error, HWND owner)
{
    CString text;
    text.Format(kOrvOpenFailed, listFile, static_cast<int>(error));
    SfcMessageBox(owner, text, nullptr, MB_ICONERROR);
}

// The whole file, up to the size an ini file may have.
BOOL ReadAll(HANDLE file, std::string* text)
{
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    // 0xFFFFFFFF can also be a genuine low half of a size, so the last error decides whether the
    // call failed.
    if ((size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0 || size > kMaxProfileFileSize)
        return FALSE;
    text->resize(size);
    DWORD done = 0;
    return ReadFile(file, text->data(), size, &done, nullptr) && done == size;
}

BOOL WriteAll(HANDLE file, const std::string& text)
{
    DWORD done = 0;
    // Reading left the file position at the end of what was read; the explicit seek makes the
    // append independent of that.
    return SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
           WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) && done == text.size();
}

}  // namespace

BOOL OrvDbListHasInclude(const char* begin, const char* end, LPCSTR name)
{
    const std::string_view wanted = name != nullptr ? name : "";
    const std::string_view text(begin, static_cast<size_t>(end - begin));
    for (size_t start = 0; start < text.size();) {
        // Either character ends a line, so CR LF yields an extra empty line, which is skipped
        // because it has no bracket.
        size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        const size_t bracket = line.find('[');
        // Only the first bracket of a line is considered. In "#include = [St,Abc]" it is at 11,
        // the name starts at 15 and the closing bracket is at 18, leaving "Abc".
        if (bracket == std::string_view::npos || !Cp1251EqualNoCase(line.substr(bracket, 4), kIncludeStart))
            continue;
        const size_t first = bracket + kIncludeStart.size();
        const size_t close = line.find(']', first);
        if (close != std::string_view::npos && Cp1251EqualNoCase(line.substr(first, close - first), wanted))
            return TRUE;
    }
    return FALSE;
}

BOOL OrvAddDbListInclude(LPCSTR listFile, LPCSTR name, DWORD* openError)
{
    *openError = 0;
    HANDLE file = OpenListForUpdate(listFile);
    if (file == INVALID_HANDLE_VALUE) {
        *openError = GetLastError();
        return FALSE;
    }
    std::string content;
    BOOL listed = ReadAll(file, &content);
    if (listed && !OrvDbListHasInclude(content.data(), content.data() + content.size(), name)) {
        std::string line;
        // Without this the include would be glued to an unfinished last line.
        if (!content.empty() && content.back() != '\n' && content.back() != '\r')
            line = "\r\n";
        line += "#include = [St,";
        line += name;
        line += "]\r\n";
        listed = WriteAll(file, line);
    }
    CloseHandle(file);
    return listed;
}

BOOL OrvIncludeInDbList(LPCSTR listFile, LPCSTR name, HWND owner)
{
    DWORD openError = 0;
    if (OrvAddDbListInclude(listFile, name, &openError))
        return TRUE;
    // A zero code means the file opened but reading or writing failed; the caller then gets FALSE
    // with no message.
    if (openError != 0)
        ShowOpenFailed(listFile, openError, owner);
    return FALSE;
}

BOOL OrvCheckDbList(LPCSTR listFile, HWND owner)
{
    HANDLE file = OpenListForUpdate(listFile);
    if (file == INVALID_HANDLE_VALUE) {
        ShowOpenFailed(listFile, GetLastError(), owner);
        return FALSE;
    }
    CloseHandle(file);
    return TRUE;
}

BOOL OrvRecordLatestVersion(LPCSTR versionsIni, const GUID& id, DWORD version, LPCSTR listName)
{
    // A braced GUID is 38 characters, plus the terminator.
    char key[39];
    if (FAILED(SrvCLSIDtoChar(id, key, sizeof key)))
        return FALSE;
    CString value;
    value.Format("%u,,%s.lst", static_cast<unsigned>(version), listName);
    // An existing value under the same id is replaced, so each id keeps one entry.
    return WritePrivateProfileStringA("LatestVersions", key, value, versionsIni);
}
