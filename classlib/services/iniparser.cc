// Parsing an ini text line by line.
#include "classlib/services/iniparser.h"

#include <algorithm>

#include "classlib/services/iniline.h"
#include "classlib/services/inireport.h"
#include "classlib/services/initree.h"
#include "platform/win/registry.h"

namespace {

// Reports a directive's problem with the directive shown as a key of holder.
void ReportDirective(ClIniFileNode* file, ClIniSectionNode* holder, const IniKeyLine& line, LPCSTR message)
{
    // A temporary key on the stack: it points to holder so that the report can print the section,
    // but it is not appended, so holder does not own it and the tree stays as it was.
    ClIniKeyNode shown(line.m_strName, line.m_strValue, file);
    shown.m_pParent = holder;
    IniReportNode(&shown, message);
}

// Records an include directive; FALSE when it names a key.
BOOL RecordInclude(ClIniFileNode* file, ClIniSectionNode* holder, const IniKeyLine& line, BOOL registry,
                   std::vector<IniInclude>& includes)
{
    IniReference reference;
    if (!IniParseReference(line.m_strValue, reference)) {
        // TRUE after a report means that this one directive is dropped and parsing goes on; FALSE
        // is kept for a reference that names a key, which ends the whole parse.
        ReportDirective(file, holder, line, "Неправильный формат ссылки");
        return TRUE;
    }
    if (!reference.m_strKey.IsEmpty()) {
        ReportDirective(file, holder, line, "Ссылка не на секцию");
        return FALSE;
    }
    if (!reference.m_strExtra.IsEmpty()) {
        ReportDirective(file, holder, line, "{,<Key>=<Value>} запрещено");
        return TRUE;
    }
    IniInclude include;
    include.m_pHolder = holder;
    include.m_strSection = reference.m_strSection;
    include.m_strFile = reference.m_strFile;
    // For "#reginc" the file part of the reference is a registry path, and the file name read from
    // there replaces it. The include is still local here, so returning early leaves nothing in the
    // list.
    if (registry && !IniReadRegistryPath(reference.m_strFile, include.m_strFile))
        return TRUE;  // an unreadable registry value is ignored without a message
    includes.push_back(include);
    return TRUE;
}

// Handles a section line [begin, limit): the section it names becomes current.
void ParseSectionLine(ClIniFileNode* file, ClIniSectionNode*& current, const char* begin, const char* limit)
{
    const char* end = limit;
    while (end > begin && IniIsSpace(end[-1]))
        --end;
    ClIniSectionNode* section = nullptr;
    // The brackets are cut off by position: "[Main]" followed by two blanks is trimmed to 6
    // characters and gives the 4 characters "Main". A lone "[" is too short and falls through to
    // the format report.
    if (end - begin >= 2 && end[-1] == ']')
        section = IniFindSection(file, CString(begin + 1, static_cast<int>(end - begin - 2)), TRUE);
    if (!section) {
        IniReportFormat(file, current, static_cast<int>(end - begin), "Неправильный формат секции");
        // current is left alone, so the keys after a malformed section line go to the section that
        // was current before it.
        return;
    }
    current = section;
}

}  // namespace

BOOL IniParseText(ClIniFileNode* file, const char* begin, const char* limit, BOOL directivesOnly, BOOL mark,
                  std::vector<IniInclude>& includes)
{
    // The file is itself a section, so keys that stand before the first section line belong to it.
    ClIniSectionNode* current = file;
    const char* p = begin;
    while (p < limit) {
        while (p < limit && (*p == '\r' || *p == '\n'))
            ++p;
        const char* lineBegin = p;
        while (p < limit && *p != '\r' && *p != '\n')
            ++p;
        // An empty line is possible here only at the limit, since the loop above has skipped all
        // line ends; this covers a text that ends in CR or LF.
        if (lineBegin == p)
            break;
        // Kept before the line is parsed, because a format report prints the line last set.
        IniReportSetLine(lineBegin, static_cast<int>(p - lineBegin));
        if (*lineBegin == '[') {
            ParseSectionLine(file, current, lineBegin, p);
            continue;
        }
        IniKeyLine line;
        // Comments and lines that are no key line are passed over without a report.
        if (!IniParseKeyLine(lineBegin, p, line))
            continue;
        if (line.m_strName == "#default") {
            if (!directivesOnly) {
                current->m_strValue = line.m_strValue;
                // The new text is as written, so the flag of an earlier expansion must go, or the
                // text would be taken as already expanded. With several "#default" lines in a
                // section the last one wins.
                current->m_dwFlags &= ~INI_VALUE_RESOLVED;
                current->m_bWritten = TRUE;
                current->m_strWrittenValue = line.m_strValue;
            }
        } else if (line.m_strName == "#include" || line.m_strName == "#reginc") {
            if (!directivesOnly)
                current->m_directives.push_back({line.m_strName, line.m_strValue});
            // Includes are recorded even with directivesOnly, unlike the directive texts above. On
            // FALSE the keys and includes gathered so far stay where they are, and the caller has
            // to deal with them.
            if (!RecordInclude(file, current, line, line.m_strName == "#reginc", includes))
                return FALSE;
        } else if (line.m_strName == "#import") {
            if (!directivesOnly)
                current->m_directives.push_back({line.m_strName, line.m_strValue});
        } else if (!directivesOnly) {
            auto* key = new ClIniKeyNode(line.m_strName, line.m_strValue, file);
            key->m_bWritten = TRUE;
            // The written texts are kept apart from m_strName and m_strValue, which expansion may
            // replace later.
            key->m_strWrittenName = line.m_strName;
            key->m_strWrittenValue = line.m_strValue;
            IniMergeKey(current, key, mark, FALSE);
        }
    }
    return TRUE;
}

BOOL IniReadRegistryPath(LPCSTR text, CString& out)
{
    static const struct {
        LPCSTR name;
        HKEY root;
    } roots[] = {{"HKCR", HKEY_CLASSES_ROOT}, {"HKCC", HKEY_CURRENT_CONFIG}, {"HKCU", HKEY_CURRENT_USER},
                 {"HKLM", HKEY_LOCAL_MACHINE}, {"HKU", HKEY_USERS}};
    CString path(text);
    int first = path.Find('\\');
    int last = path.ReverseFind('\\');
    // At least two backslashes are needed, to separate root, key and value. In
    // "HKLM\Soft\App\File" they are found first at 4 and last at 13, so the key is the 8
    // characters "Soft\App" and the value is "File".
    if (first < 0 || last == first)
        return FALSE;
    CString rootName = path.Left(first);
    HKEY root = nullptr;
    for (const auto& candidate : roots)
        if (rootName.CompareNoCase(candidate.name) == 0)
            root = candidate.root;
    if (!root)
        return FALSE;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.Mid(first + 1, last - first - 1), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    char buffer[INI_REPORT_SIZE] = {};
    DWORD type = 0;
    // One byte is held back for the terminating zero, since a REG_SZ value may be stored without
    // one. A value that does not fit makes the query fail, and the function returns FALSE.
    DWORD size = sizeof(buffer) - 1;
    LONG status = RegQueryValueExA(key, path.Mid(last + 1), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return FALSE;
    buffer[std::min<DWORD>(size, sizeof(buffer) - 1)] = 0;
    // out is written on success only; on each failure the caller's text is unchanged.
    out = buffer;
    return TRUE;
}
