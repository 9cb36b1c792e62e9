// TagParse and CretateTag: one tag, or one pseudo-tag written in a comment
// ("<!--" tag word, attributes, "-->"), to an attribute map and back.
#include <cstring>

#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparsertables.h"

namespace {

// The ">" that ends the tag starting at text ("<"), outside quoted values.
const char* FindTagClose(const char* text)
{
    // The scan starts behind the "<" and stops at the terminating zero, so text without a ">"
    // gives null.
    for (const char* at = text + 1; *at; ++at) {
        if (*at == '>')
            return at;
        if (*at == '"' || *at == '\'') {
            // A quoted value is jumped in one step to its matching quote, so a ">" or the other
            // kind of quote inside it ends nothing. An unclosed quote means the tag has no end.
            const char* close = std::strchr(at + 1, *at);
            if (!close)
                return nullptr;
            at = close;
        }
    }
    return nullptr;
}

// Returns end when only white space is left. The BYTE cast keeps bytes from 0x80 up from turning
// negative where char is signed.
const char* SkipWhite(const char* at, const char* end)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    while (at < end && tables.IsWhite(static_cast<BYTE>(*at)))
        ++at;
    return at;
}

const char* SkipName(const char* at, const char* end)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    while (at < end && tables.IsNameChar(static_cast<BYTE>(*at)))
        ++at;
    return at;
}

CString Upper(const char* from, const char* to)
{
    CString text(from, static_cast<int>(to - from));
    text.MakeUpper();
    return text;
}

}  // namespace

// The tag name goes under the empty key and attribute names are stored in upper case. The map is
// emptied before the text is checked, so a failure leaves it empty or partly filled.
HRESULT ClSfcHTMLParser::TagParse(const char* tag, CMapStringToString& attributes, bool attributesOnly,
                                  const TagInCommentDesc* desc)
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    attributes.RemoveAll();
    if (!tag)
        return E_FAIL;
    const char* at = nullptr;
    const char* end = nullptr;  // the final ">" or "-->"
    // The comment form ends at the first "-->" after the four opening characters, even one inside
    // quotes; the plain form passes over quoted values.
    if (desc) {
        if (std::strncmp(tag, "<!--", 4) != 0 || !(end = std::strstr(tag + 4, "-->")))
            return E_FAIL;
        at = tag + 4;
    } else {
        if (*tag != '<' || !(end = FindTagClose(tag)))
            return E_FAIL;
        at = tag + 1;
    }
    const bool selfClosing = end > at && end[-1] == '/';

    // Taken before the slash is stepped over, so a closing tag keeps it: "</a>" is stored as "/A".
    const char* nameStart = at;
    if (at < end && *at == '/')
        ++at;
    // A name is required only when the caller wants the tag itself; with attributesOnly a name is
    // passed over but not stored.
    if (!attributesOnly && (at >= end || !tables.IsNameChar(static_cast<BYTE>(*at))))
        return E_FAIL;
    at = SkipName(at, end);
    const CString tagName = Upper(nameStart, at);
    if (desc) {
        if (attributesOnly ? false : tagName.CompareNoCase(desc->m_pszTagWord ? desc->m_pszTagWord : "") != 0)
            return E_FAIL;
    } else if (!attributesOnly) {
        attributes.SetAt("", tagName);
        // For "<FONT=3>" the map gets FONT under the empty key and 3 under FONT.
        if (at < end && *at == '=') {
            // "<NAME=value ...>": the value is stored under the tag's name.
            const char* value = SkipWhite(at + 1, end);
            if (value >= end)
                return E_FAIL;
            at = value;
            while (at < end && !tables.IsWhite(static_cast<BYTE>(*at)))
                ++at;
            attributes.SetAt(tagName, CString(value, static_cast<int>(at - value)));
        }
    }

    while (at < end) {
        if (!tables.IsAlpha(static_cast<BYTE>(*at))) {
            ++at;
            continue;
        }
        const char* attrStart = at;
        at = SkipName(at, end);
        CString name = Upper(attrStart, at);
        // In the comment form the attribute named by the descriptor plays the part of the tag
        // name, so it moves to the empty key.
        if (desc && desc->m_pszNameAttr && name.CompareNoCase(desc->m_pszNameAttr) == 0)
            name.Empty();
        const char* equals = SkipWhite(at, end);
        // An attribute without "=" is stored with an empty value, which CretateTag writes back as
        // a bare key.
        if (equals >= end || *equals != '=') {
            attributes.SetAt(name, "");
            continue;
        }
        const char* value = SkipWhite(equals + 1, end);
        if (value >= end)
            break;  // "=" directly before the end stores nothing
        if (*value == '"' || *value == '\'') {
            // The search is bounded by end, because in the comment form the "-->" may lie between
            // the quotes; the closing quote is then not found and the parse fails.
            const char* close = static_cast<const char*>(std::memchr(value + 1, *value, end - value - 1));
            if (!close)
                return E_FAIL;
            CString decoded(value + 1, static_cast<int>(close - value - 1));
            // Decoding runs in place in the string's own buffer; ReleaseBuffer then takes the new
            // length from the terminating zero.
            char* text = decoded.GetBuffer(decoded.GetLength());
            HtmlDecode(text, text);
            decoded.ReleaseBuffer();
            attributes.SetAt(name, decoded);
            at = close + 1;
        } else {
            // An unquoted value runs to the next white space and is stored as written, without
            // decoding.
            at = value;
            while (at < end && !tables.IsWhite(static_cast<BYTE>(*at)))
                ++at;
            attributes.SetAt(name, CString(value, static_cast<int>(at - value)));
        }
    }

    CString named;
    // This waits until the loop is over because the comment form sets the empty key only there.
    // "<BR/>" ends up as "BR/", the form CretateTag expects.
    if (selfClosing && attributes.Lookup("", named))
        attributes.SetAt("", named + "/");
    return S_OK;
}

// Attributes come out in the map's iteration order, which need not be the order TagParse met them
// in.
HRESULT ClSfcHTMLParser::CretateTag(const CMapStringToString& attributes, CString* out, const TagInCommentDesc* desc)
{
    if (!out)
        return E_POINTER;
    CString name;
    attributes.Lookup("", name);
    bool selfClosing = false;
    const CString nameAttr = desc && desc->m_pszNameAttr ? desc->m_pszNameAttr : "";
    if (desc) {
        CString coded = name;
        CodeStr(coded);
        *out = CString("<!--") + (desc->m_pszTagWord ? desc->m_pszTagWord : "") + " " + nameAttr + "=\"" + coded + "\"";
    } else {
        // The slash is taken off the name here and put back behind the attributes, so "BR/" with
        // one attribute ends in "/>" instead of carrying the slash in the middle.
        selfClosing = !name.IsEmpty() && name[name.GetLength() - 1] == '/';
        if (selfClosing)
            name = name.Left(name.GetLength() - 1);
        *out = "<" + name;
    }
    // In the comment form the name attribute is already in the output, so a second entry under
    // that key is passed over.
    const CString& skipped = desc ? nameAttr : name;
    CString key, value;
    for (POSITION position = attributes.GetStartPosition(); position;) {
        attributes.GetNextAssoc(position, key, value);
        if (key.IsEmpty() || key.CompareNoCase(skipped) == 0)
            continue;
        *out += " " + key;
        if (!value.IsEmpty()) {
            CodeStr(value);
            *out += "=\"" + value + "\"";
        }
    }
    *out += desc ? " -->" : selfClosing ? "/>" : ">";
    return S_OK;
}
