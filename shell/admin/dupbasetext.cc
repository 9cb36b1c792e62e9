/*
 * Rewrites text line by line, putting a new name in place of an old one, and applies this to a
 * file on disk. OrvDupReplaceInFile maps the file, has OrvDupReplaceText build the whole result in
 * memory, unmaps the file and then replaces it. OrvDupReplaceText tracks the current section,
 * because the values to be kept are known by section and key together. Lines, or the parts of them
 * that may change, go through ReplaceIn; the rest is copied byte for byte.
 */
#include "shell/admin/dupbasetext.h"

#include "classlib/services/msgboxhook.h"
#include "common/model/mapfile.h"
#include "platform/framework/cstring.h"
#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/fileerrors.h"
#include "platform/win/hresult.h"
#include "platform/win/replacefile.h"
#include "platform/win/winpath.h"

namespace {

constexpr char kMapFailed[] = "Ошибка OvcMapFile\rFile: %s\rError %d";
constexpr char kCreateFailed[] = "Ошибка CreateFile\rFile: %s\rError %d";
constexpr char kListSection[] = "Db";

// Line feeds are not stripped, so a blank line that ends in one is not empty after trimming; it
// still reaches ReplaceIn because it has no '='.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// part with every occurrence of oldName replaced, appended to out.
void ReplaceIn(std::string_view part, const std::string& oldName, const std::string& newName, std::string* out)
{
    // oldName must not be empty, as length - 1 would wrap; OrvDupReplaceText returns early for
    // that case. With "Db" to "Sale", "DbDBdb" becomes "SaleSaledb": the last pair starts with a
    // small d and is copied.
    const size_t length = oldName.size();
    const std::string_view rest(oldName.data() + 1, length - 1);
    size_t at = 0;
    while (at < part.size()) {
        if (part[at] == oldName[0] && part.size() - at >= length &&
            Cp1251EqualNoCase(part.substr(at + 1, length - 1), rest)) {
            *out += newName;
            // Scanning goes on after the old name in the source and does not look at what was
            // inserted, so changing "Db" to "Db2" cannot loop.
            at += length;
        } else {
            *out += part[at++];
        }
    }
}

// The ini's line rules for one base: the names of the sections whose
// written values stay.
struct SKeptSections {
    std::string m_name;  // "St\<old>": "Name"
    std::string m_id;    // "St\<old>\<old>": "DBName" and "DBID"
};

bool IsWrittenValue(std::string_view section, std::string_view key, const SKeptSections& kept)
{
    if (Cp1251EqualNoCase(section, kept.m_name))
        return Cp1251EqualNoCase(key, "Name");
    if (Cp1251EqualNoCase(section, kept.m_id))
        return Cp1251EqualNoCase(key, "DBName") || Cp1251EqualNoCase(key, "DBID");
    return false;
}

}  // namespace

void OrvDupReplaceText(std::string_view text, const std::string& oldName, const std::string& newName,
                       const SOrvDupTextRules& rules, std::string* out)
{
    out->clear();
    if (oldName.empty() || text.size() <= oldName.size()) {
        out->assign(text);
        return;
    }
    out->reserve(text.size());
    const SKeptSections kept{"St\\" + oldName, "St\\" + oldName + "\\" + oldName};
    // A view into the source text, valid across lines because remove_prefix moves only the view.
    // It holds the name before rewriting, which is why SKeptSections is built from oldName.
    std::string_view section;  // as the text names it
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        // The line keeps its line feed, so line endings are copied as they were; a last line
        // without one runs to the end of the text.
        const size_t length = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        const std::string_view line = text.substr(0, length);
        text.remove_prefix(length);
        const std::string_view body = Trim(line);
        if (!body.empty() && body.front() == '[') {
            const size_t close = body.find(']');
            // For "[St\Db]" the bracket is at 6, so 5 characters from index 1 give "St\Db".
            section = Trim(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            if (rules.m_bKeepDbHeader && Cp1251EqualNoCase(section, kListSection))
                out->append(line);
            else
                ReplaceIn(line, oldName, newName, out);
            continue;
        }
        const size_t equals = line.find('=');
        // This test comes before the key is split off, so a ';' line is rewritten on both sides of
        // any '='.
        if (body.empty() || body.front() == ';' || equals == std::string_view::npos) {
            ReplaceIn(line, oldName, newName, out);
            continue;
        }
        // With "Db" to "Sale", "DbPath=C:\Db" splits after the first '=': "DbPath=" is copied and
        // the rest becomes "C:\Sale".
        const std::string_view key = line.substr(0, equals + 1);
        out->append(key);
        if (rules.m_bKeepWritten && IsWrittenValue(section, Trim(key.substr(0, equals)), kept))
            out->append(line.substr(equals + 1));
        else
            ReplaceIn(line.substr(equals + 1), oldName, newName, out);
    }
}

BOOL OrvDupReplaceInFile(LPCSTR file, const std::string& oldName, const std::string& newName,
                         const SOrvDupTextRules& rules)
{
    CString message;
    std::string host;
    // If the path does not resolve, mapping is skipped and view stays null, so both kinds of
    // failure share the branch below.
    DWORD error = WinResolvePath(file, &host);
    DWORD size = 0;
    const void* view = nullptr;
    if (error == 0) {
        view = OvcMapFile(file, GENERIC_READ, &size, nullptr);
        error = view == nullptr ? GetLastError() : 0;
    }
    if (view == nullptr) {
        // An empty file cannot be mapped and has nothing to rewrite.
        ClOsFileInfo info;
        if (error == ERROR_FILE_INVALID && ClOsEnv::Current().Stat(host, &info) == 0 && !info.m_isDir &&
            info.m_size == 0)
            return TRUE;
        message.Format(kMapFailed, file, static_cast<int>(error));
        SfcMessageBox(nullptr, message, nullptr, MB_ICONERROR);
        return FALSE;
    }
    // The result is a separate string, so the mapping can be released before the file is replaced.
    std::string text;
    OrvDupReplaceText(std::string_view(static_cast<const char*>(view), size), oldName, newName, rules, &text);
    OvcUnmapFile(view);
    if (const int err = WinReplaceFile(host, text); err != 0) {
        message.Format(kCreateFailed, file, static_cast<int>(WinErrorForHostPath(err, host)));
        SfcMessageBox(nullptr, message, nullptr, MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}
