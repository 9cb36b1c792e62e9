// The attribute page's HTML and its links.
#include "guiobjects/orvdocattrpage.h"

#include <cstring>
#include <string_view>

#include "classlib/services/strlists.h"
#include "platform/win/codepage.h"

namespace {

constexpr char kHead[] =
    "<html>\r\n\r\n<head>\r\n<title></title>\r\n</head>\r\n\r\n<body>\r\n\r\n"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n";
constexpr char kTail[] = "\r\n</table>\r\n</body>\r\n</html>\r\n";
constexpr char kShade[] = " bgcolor=\"#E9E9E9\"";
constexpr char kLineBreak[] = "<br>\r\n                ";
// Takes the link prefix and the row number, which OrvDocAttrLinkRow later reads back.
constexpr char kLinkOpen[] = "<a href=\"%s%d\" title=\" Изменить значение атрибута \">";

// Plain ranges, unlike isalpha, ignore the locale and accept negative char values, which bytes
// above 127 may have.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether text (at an "&") begins "&name;", "&#digits;" or "&#xhex;".
bool BeginsReference(const char* text)
{
    const char* at = text + 1;
    bool (*allowed)(char) = nullptr;
    if (*at == '#') {
        ++at;
        allowed = IsDigit;
        if (*at == 'x' || *at == 'X') {
            ++at;
            allowed = IsHexDigit;
        }
    } else if (IsAsciiLetter(*at)) {
        allowed = [](char c) { return IsAsciiLetter(c) || IsDigit(c); };
    } else {
        return false;
    }
    const char* start = at;
    // No predicate accepts the terminating NUL, so the scan cannot run past the text.
    while (allowed(*at))
        ++at;
    // At least one character is needed between the opening and the semicolon: "&#;" and "&#x;" are
    // no references.
    return at != start && *at == ';';
}

}  // namespace

CString OrvDocAttrEscape(LPCSTR text)
{
    CString out;
    if (!text)
        return out;
    for (const char* at = text; *at; ++at) {
        switch (*at) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += BeginsReference(at) ? "&" : "&amp;"; break;
        default: out += *at; break;
        }
    }
    return out;
}

CString OrvDocAttrCarets(const CString& value)
{
    CString out = value;
    out.Replace("\n\n", "^^");
    out.Replace("\r\n\r\n", "^^");
    // Must come before the single "\n": replaced the other way round, each "\r\n" would leave its
    // "\r" behind.
    out.Replace("\r\n", "^");
    out.Replace("\n", "^");
    // "a~b" becomes "a;^b", shown as the lines "a;" and "b".
    out.Replace("~", ";^");
    return out;
}

bool OrvDocAttrPage(const std::vector<ClOrvDocAttrCell>& rows, CString* out)
{
    if (!out || rows.empty())
        return false;
    CString page = kHead;
    int index = 0;
    for (const ClOrvDocAttrCell& row : rows) {
        // index counts from 0, so the first, third and fifth rows are shaded, while the links use
        // index + 1.
        const char* shade = index % 2 == 0 ? kShade : "";
        const CString caption = OrvDocAttrEscape(row.m_strCaption);
        // Escaping goes first because the carets step adds semicolons that could complete a
        // reference. "&amp~x" is escaped to "&amp;amp~x" and keeps its literal ampersand; in the
        // other order "&amp;^x" would pass as a reference.
        const CString value = OrvDocAttrCarets(OrvDocAttrEscape(row.m_strValue));
        page += CString("    <tr>\r\n        <td valign=\"top\" align=\"right\"") + shade + ">\r\n            <strong>";
        if (row.m_bLink) {
            page.AppendFormat(kLinkOpen, kOrvAttribLink, index + 1);
            page += caption + "</a>";
        } else {
            page += caption;
        }
        page += CString(":</strong>\r\n        </td>\r\n        <td valign=\"bottom\" ") + shade + ">\r\n            ";
        int start = 0;
        // One round per line, the last taking the rest of the value. "a^^b" gives "a", an empty
        // line and "b"; the leading &nbsp; keeps the empty line, and the cell of an empty value,
        // from being blank markup.
        for (;;) {
            const int caret = value.Find('^', start);
            page += "&nbsp;";
            page += value.Mid(start, caret < 0 ? value.GetLength() - start : caret - start);
            if (caret < 0)
                break;
            page += kLineBreak;
            start = caret + 1;
        }
        page += "\r\n        </td>\r\n    </tr>\r\n";
        ++index;
    }
    page += kTail;
    *out = page;
    return true;
}

DWORD OrvDocAttrLinkRow(LPCSTR location)
{
    const size_t prefix = std::strlen(kOrvAttribLink);
    // The length test must precede the string_view, which covers the first prefix characters
    // whatever the text's length; its <= also turns away a bare prefix.
    if (!location || std::strlen(location) <= prefix ||
        !Cp1251EqualNoCase(std::string_view(location, prefix), kOrvAttribLink))
        return 0;
    return SfcReadNumber(location + prefix);
}
