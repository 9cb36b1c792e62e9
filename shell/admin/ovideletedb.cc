#include "shell/admin/ovideletedb.h"

#include <cstring>

#include "common/model/mapfile.h"
#include "platform/win/fileapi.h"
#include "platform/win/handles.h"
#include "platform/win/winpath.h"

namespace {

constexpr char kListName[] = "\\OrvDbLst.ini";
constexpr char kCopySuffix[] = ".tmp";
constexpr char kIncludeWord[] = "include";
constexpr char kListSectionOpen[] = "[St,";

// The full form of path without a trailing separator; FALSE when it has none.
BOOL FullForm(LPCSTR path, CString* out)
{
    std::string full;
    if (path == nullptr || *path == '\0' || WinFullPath(path, &full) != 0)
        return FALSE;
    while (full.size() > 1 && (full.back() == '\\' || full.back() == '/'))
        full.pop_back();
    *out = full.c_str();
    return TRUE;
}

// Whether path lies strictly inside root: root's text (any case), a
// separator, and at least one more character.
bool StrictlyInside(const CString& path, const CString& root)
{
    const int length = root.GetLength();
    return path.GetLength() > length + 1 && path.Left(length).CompareNoCase(root) == 0 && path[length] == '\\';
}

// Whether [at, end) begins with word, compared without case.
bool StartsNoCase(const char* at, const char* end, const char* word, size_t length)
{
    if (static_cast<size_t>(end - at) < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (FrameworkToLower(at[i]) != FrameworkToLower(word[i]))
            return false;
    }
    return true;
}

const char* SkipBlanks(const char* at, const char* end)
{
    while (at < end && (*at == ' ' || *at == '\t'))
        ++at;
    return at;
}

// Whether the "#" at hash begins an include line of one of the names.
bool IsIncludeOf(const char* hash, const char* end, const std::string& relative, const std::string& full)
{
    const char* at = hash + 1;
    if (!StartsNoCase(at, end, kIncludeWord, sizeof kIncludeWord - 1))
        return false;
    at = SkipBlanks(at + sizeof kIncludeWord - 1, end);
    if (at == end || *at != '=')
        return false;
    at = SkipBlanks(at + 1, end);
    for (const std::string* name : {&relative, &full}) {
        if (StartsNoCase(at, end, name->data(), name->size()))
            return true;
    }
    return false;
}

// The end of the line at from: past its "\r\n", else the end of the text.
const char* LineEnd(const char* from, const char* end)
{
    for (const char* at = from; at + 1 < end; ++at) {
        if (at[0] == '\r' && at[1] == '\n')
            return at + 2;
    }
    return end;
}

// A new file written whole and flushed; FALSE (nothing left) on failure.
BOOL WriteWhole(LPCSTR name, const std::string& text)
{
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL done = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                written == text.size() && FlushFileBuffers(file);
    done = CloseHandle(file) && done;
    if (!done)
        DeleteFileA(name);
    return done;
}

}  // namespace

BOOL OviGetBasePaths(LPCSTR root, LPCSTR folder, LPCSTR ini, SOviBasePaths* out)
{
    SOviBasePaths paths;
    if (out == nullptr || !FullForm(root, &paths.m_strRoot) || !FullForm(folder, &paths.m_strFolder) ||
        !FullForm(ini, &paths.m_strIni))
        return FALSE;
    if (!StrictlyInside(paths.m_strFolder, paths.m_strRoot) || !StrictlyInside(paths.m_strIni, paths.m_strRoot))
        return FALSE;
    *out = paths;
    return TRUE;
}

void OviDropIncludeLines(const char* text, size_t size, LPCSTR relative, LPCSTR full, std::string* out)
{
    out->clear();
    if (text == nullptr)
        return;
    const std::string relativeName = std::string(kListSectionOpen) + (relative != nullptr ? relative : "") + "]";
    const std::string fullName = std::string(kListSectionOpen) + (full != nullptr ? full : "") + "]";
    const char* end = text + size;
    const char* copied = text;
    for (const char* at = text; at < end;) {
        const char* hash = static_cast<const char*>(std::memchr(at, '#', static_cast<size_t>(end - at)));
        if (hash == nullptr)
            break;
        if (!IsIncludeOf(hash, end, relativeName, fullName)) {
            at = hash + 1;
            continue;
        }
        out->append(copied, hash);
        copied = at = LineEnd(hash, end);
    }
    out->append(copied, end);
}

BOOL OviRemoveFromBaseList(const SOviBasePaths& paths)
{
    const CString list = paths.m_strRoot + kListName;
    const CString copy = list + kCopySuffix;
    DWORD size = 0;
    const auto* view = static_cast<const char*>(OvcMapFile(list, GENERIC_READ, &size, nullptr));
    if (view == nullptr)
        return FALSE;
    // The ini file's name after the folder and its separator.
    const CString relative = paths.m_strIni.Mid(paths.m_strRoot.GetLength() + 1);
    std::string text;
    OviDropIncludeLines(view, size, relative, paths.m_strIni, &text);
    OvcUnmapFile(view);
    if (!WriteWhole(copy, text))
        return FALSE;
    if (!MoveFileExA(copy, list, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(copy);
        return FALSE;
    }
    return TRUE;
}
