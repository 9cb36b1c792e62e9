// Key lines, references and extra keys.
#include "classlib/services/iniline.h"

#include <cstring>

namespace {

// Drops trailing blanks of text that lie past its protected length.
void TrimUnprotected(CString& text, int protectedLength)
{
    // Only ' ' is tested because the callers have already turned other white space into blanks.
    // "ab  " with nothing protected becomes "ab", while "a@ " with 3 protected characters keeps
    // its escaped blank.
    int length = text.GetLength();
    while (length > protectedLength && text[length - 1] == ' ')
        --length;
    if (length != text.GetLength())
        text = text.Left(length);
}

// A quoted name from p (at the opening quote); the closing quote must come
// before limit. Returns the position after it, or null.
const char* ParseQuotedName(const char* p, const char* limit, CString& name)
{
    for (++p; p < limit; ++p) {
        // Inside quotes only @" is an escape, and its '@' is dropped; any other '@' is an ordinary
        // character.
        if (*p == '@' && p + 1 < limit && p[1] == '"') {
            name += '"';
            ++p;
        } else if (*p == '"') {
            return p + 1;
        } else {
            name += *p;
        }
    }
    return nullptr;
}

// Stops at '=', ';' or limit and returns that position. An '@' and the character after it are
// copied as a pair, so an escaped '=' does not end the name: "a@=b =1" gives "a@=b", with the
// blank before the real '=' trimmed.
const char* ParsePlainName(const char* p, const char* limit, CString& name)
{
    int protectedLength = 0;
    for (; p < limit && *p != '=' && *p != ';'; ++p) {
        if (*p == '@' && p + 1 < limit) {
            name += '@';
            name += *++p;
            protectedLength = name.GetLength();
        } else {
            name += IniIsSpace(*p) ? ' ' : *p;
        }
    }
    TrimUnprotected(name, protectedLength);
    return p;
}

void ParseValue(const char* p, const char* limit, CString& value)
{
    while (p < limit && IniIsSpace(*p))
        ++p;
    int protectedLength = 0;
    bool quoted = false;
    // Quotes are copied but hide ';' from the search for a comment. From "a;b" ; note the loop
    // keeps the quoted part and a blank; trimming removes the blank and the outer quotes go last,
    // leaving a;b.
    for (; p < limit; ++p) {
        if (*p == '@' && p + 1 < limit) {
            value += '@';
            value += *++p;
            protectedLength = value.GetLength();
            continue;
        }
        if (*p == '"')
            quoted = !quoted;
        else if (*p == ';' && !quoted)
            break;
        value += IniIsSpace(*p) ? ' ' : *p;
    }
    TrimUnprotected(value, protectedLength);
    int length = value.GetLength();
    // When the protected length reaches the end, the last character came from an '@' pair. A value
    // such as "abc@" therefore keeps its quotes, since the final one is escaped and closes
    // nothing.
    bool lastEscaped = protectedLength == length && length > 0;
    if (length >= 2 && value[0] == '"' && value[length - 1] == '"' && !lastEscaped)
        value = value.Mid(1, length - 2);
}

}  // namespace

BOOL IniParseKeyLine(const char* begin, const char* limit, IniKeyLine& out)
{
    out.m_strName.Empty();
    out.m_strValue.Empty();
    const char* p = begin;
    while (p < limit && IniIsSpace(*p))
        ++p;
    if (p == limit || *p == ';')
        return FALSE;
    if (*p == '"') {
        p = ParseQuotedName(p, limit, out.m_strName);
        if (!p)
            return FALSE;
        while (p < limit && IniIsSpace(*p))
            ++p;
    } else {
        p = ParsePlainName(p, limit, out.m_strName);
    }
    // After a quoted name only blanks may come before '='. A line without '=' is no key line,
    // though out may already hold the name read so far.
    if (p == limit || *p != '=')
        return FALSE;
    ParseValue(p + 1, limit, out.m_strValue);
    return TRUE;
}

BOOL IniParseReference(LPCSTR text, IniReference& out)
{
    // Clears the result first, so text without brackets leaves all fields empty.
    out = IniReference();
    CString trimmed(text);
    trimmed.Trim();
    int length = trimmed.GetLength();
    if (length < 2 || trimmed[0] != '[' || trimmed[length - 1] != ']')
        return FALSE;
    CString inner = trimmed.Mid(1, length - 2);

    // Splits at the first two commas, and the part before them at its first colon.
    // "[Sec:Key,file.ini,A=1|B=2]" gives section "Sec", key "Key", file "file.ini" and extra
    // ",A=1|B=2".
    int comma = inner.Find(',');
    CString target = comma < 0 ? inner : inner.Left(comma);
    int colon = target.Find(':');
    out.m_strSection = colon < 0 ? target : target.Left(colon);
    if (colon >= 0)
        out.m_strKey = target.Mid(colon + 1);
    out.m_strSection.Trim();
    out.m_strKey.Trim();
    if (comma < 0)
        return TRUE;

    CString rest = inner.Mid(comma + 1);
    int fileEnd = rest.Find(',');
    out.m_strFile = fileEnd < 0 ? rest : rest.Left(fileEnd);
    // The extra part keeps its leading comma, which IniParseExtraKeys skips.
    if (fileEnd >= 0)
        out.m_strExtra = rest.Mid(fileEnd);
    out.m_strFile.Trim();
    return TRUE;
}

std::vector<IniKeyLine> IniParseExtraKeys(LPCSTR extra)
{
    std::vector<IniKeyLine> items;
    const char* p = extra;
    const char* limit = extra + std::strlen(extra);
    if (p < limit && *p == ',')
        ++p;
    while (p <= limit) {
        const char* start = p;
        bool quoted = false;
        for (; p < limit; ++p) {
            // Steps over an escaped character, so "@|" does not split an item and an escaped quote
            // does not toggle quoted. The pair stays in the item for IniParseKeyLine to handle.
            if (*p == '@' && p + 1 < limit) {
                ++p;
                continue;
            }
            if (*p == '"')
                quoted = !quoted;
            else if (*p == '|' && !quoted)
                break;
        }
        IniKeyLine item;
        // Empty items and items without '=' are dropped, so a trailing '|' adds nothing.
        if (IniParseKeyLine(start, p, item))
            items.push_back(item);
        // Steps past the '|', or past limit after the last item, which ends the loop.
        ++p;
    }
    return items;
}
