/*
 * Cuts one key and value pair out of an ini file and puts the result in place through a temporary
 * file. The text function works on memory alone; the file function maps the file, passes it the
 * view, writes what comes back and moves the temporary over the original. Text without the pair is
 * written straight from the view, so the view has to stay mapped until the write is done.
 */
#include "shell/admin/dbcopykeyvalue.h"

#include "classlib/services/msgboxhook.h"
#include "common/model/mapfile.h"
#include "platform/framework/cstring.h"
#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"

const char kOrvMapFailed[] = "Ошибка OvcMapFile\rFile: %s\rError %d";
const char kOrvCreateFailed[] = "Ошибка CreateFile\rFile: %s\rError %d";

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

// The end of the pair when it stands at at; 0 when it does not.
size_t PairEnd(std::string_view text, size_t at, std::string_view key, std::string_view value)
{
    // The size test comes first and keeps text[at] and both substr calls in range. With key
    // "Group", "GROUP=x" can match but "group=x" cannot, because the first character is compared
    // exactly.
    if (key.empty() || text.size() - at < key.size() || text[at] != key[0] ||
        !Cp1251EqualNoCase(text.substr(at + 1, key.size() - 1), key.substr(1)))
        return 0;
    size_t next = SkipBlanks(text, at + key.size());
    if (next >= text.size() || text[next] != '=')
        return 0;
    next = SkipBlanks(text, next + 1);
    if (text.size() - next < value.size() || !Cp1251EqualNoCase(text.substr(next, value.size()), value))
        return 0;
    const size_t end = next + value.size();
    const size_t after = SkipBlanks(text, end);
    // The result stops before the trailing blanks, so the caller keeps them. For "Group = G1  "
    // with value "G1" it is 10, while after is 12. A match is at least a key and '=' long, so 0
    // cannot be a real end.
    return after == text.size() || text[after] == '\r' || text[after] == '\n' ? end : 0;
}

void Show(LPCSTR format, LPCSTR file, DWORD error, HWND owner)
{
    CString text;
    text.Format(format, file, static_cast<int>(error));
    SfcMessageBox(owner, text, nullptr, MB_ICONERROR);
}

}  // namespace

bool OrvRemoveKeyValueText(std::string_view text, std::string_view key, std::string_view value, std::string* out)
{
    for (size_t line = 0; line < text.size();) {
        const size_t at = SkipBlanks(text, line);
        if (const size_t end = at < text.size() ? PairEnd(text, at, key, value) : 0) {
            out->assign(text.substr(0, at));
            out->append(text.substr(end));
            return true;
        }
        // A CR LF takes two rounds: the "line" that starts at the LF holds no key and ends at
        // once.
        const size_t stop = text.find_first_of("\r\n", line);
        if (stop == std::string_view::npos)
            break;
        line = stop + 1;
    }
    return false;
}

BOOL OrvRemoveKeyValue(LPCSTR file, LPCSTR key, LPCSTR value, HWND owner)
{
    DWORD size = 0;
    const auto* view = static_cast<const char*>(OvcMapFile(file, GENERIC_READ, &size, nullptr));
    if (view == nullptr) {
        Show(kOrvMapFailed, file, GetLastError(), owner);
        return FALSE;
    }
    const CString temporary = CString(file) + ".tmp";
    HANDLE out = CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        // The error is saved before the unmapping, which could overwrite it.
        const DWORD error = GetLastError();
        OvcUnmapFile(view);
        Show(kOrvCreateFailed, temporary, error, owner);
        return FALSE;
    }
    const std::string_view text(view, size);
    std::string changed;
    const std::string_view written =
        OrvRemoveKeyValueText(text, key, value, &changed) ? std::string_view(changed) : text;
    DWORD done = 0;
    // A short write counts as a failure too, so a truncated temporary never replaces the file.
    const BOOL wrote = WriteFile(out, written.data(), static_cast<DWORD>(written.size()), &done, nullptr) &&
                       done == written.size();
    // Both the handle and the view are released before the move, since Windows does not replace or
    // move a file that is held this way.
    CloseHandle(out);
    OvcUnmapFile(view);
    if (!wrote || !MoveFileExA(temporary, file, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary);
        return FALSE;
    }
    return TRUE;
}
