/*
 * Parses HTML bytes into a libxml2 document, first choosing whether the text's own encoding or a
 * fixed one applies.
 */
#include "platform/html/htmlparse.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/html/xmlcodepage.h"
#include "platform/html/xmlerrorcapture.h"

namespace {

constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;

// How far in a charset declaration is looked for.
constexpr size_t kSniffLength = 1024;

bool StartsWith(const char* bytes, size_t length, const char* mark)
{
    size_t n = std::strlen(mark);
    return length >= n && std::memcmp(bytes, mark, n) == 0;
}

// True when the text says its own encoding: a byte order mark or a charset.
bool DeclaresEncoding(const char* bytes, size_t length)
{
    if (StartsWith(bytes, length, "\xEF\xBB\xBF") || StartsWith(bytes, length, "\xFF\xFE") ||
        StartsWith(bytes, length, "\xFE\xFF"))
        return true;
    // Lower-cased so that "CHARSET" is found too. The word counts wherever it stands in these
    // bytes, not just in a meta tag.
    std::string head(bytes, std::min(length, kSniffLength));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return head.find("charset") != std::string::npos;
}

}  // namespace

xmlDocPtr HtmlParseBytes(const char* bytes, size_t length)
{
    // libxml2 takes the length as an int, so a longer text is turned down before the cast below.
    if (length == 0 || length > static_cast<size_t>(INT_MAX))
        return nullptr;
    XmlUseOwnCodePages();
    ClXmlErrorCapture quiet;
    htmlParserCtxtPtr context = htmlNewParserCtxt();
    if (!context)
        return nullptr;
    // A named encoding would override the document's own declaration; null leaves the choice to
    // the parser.
    const char* encoding = DeclaresEncoding(bytes, length) ? nullptr : "windows-1251";
    xmlDocPtr doc = htmlCtxtReadMemory(context, bytes, static_cast<int>(length), nullptr, encoding, kParseOptions);
    // The document does not belong to the context, so it outlives it and the caller must free it.
    htmlFreeParserCtxt(context);
    return doc;
}
