/*
 * Translates addresses between the system's ANSI text and the ASCII-only URI an engine carries,
 * and resolves links against a base. HtmlEngineAddress and HtmlSystemAddress are the two
 * directions; both find the host through OrvpHost, and DecodeHost undoes the hexadecimal host that
 * HtmlEngineAddress writes. The host's digits stand for ANSI bytes, while escapes elsewhere stand
 * for UTF-8 bytes, so the two parts must be converted separately.
 */
#include "platform/html/htmladdress.h"

#include <libxml/uri.h>

#include "platform/win/codepage.h"

namespace {

constexpr std::string_view kHostPrefix = "ns-";
constexpr char kHex[] = "0123456789abcdef";

int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// Where the host of an address of the program's scheme stands; false for
// an address of another scheme or without "//".
bool OrvpHost(std::string_view address, size_t& begin, size_t& end)
{
    if (address.size() < 7 || !Cp1251EqualNoCase(address.substr(0, 7), "orvp://"))
        return false;
    const std::string_view host = HtmlAddressHost(address);
    begin = 7;
    end = begin + host.size();
    return true;
}

// The name space a host written in the engine's form stands for; false
// for any other host, and for bytes that would end a host in the system's
// text (a separator or a control character), which no name space holds.
bool DecodeHost(std::string_view host, std::string& nameSpace)
{
    // A bare prefix or an odd number of digits is refused: "ns-4041" gives "@A", "ns-404" gives
    // nothing.
    if (host.size() <= kHostPrefix.size() || (host.size() - kHostPrefix.size()) % 2 != 0 ||
        !Cp1251EqualNoCase(host.substr(0, kHostPrefix.size()), kHostPrefix))
        return false;
    std::string bytes;
    for (size_t i = kHostPrefix.size(); i < host.size(); i += 2) {
        const int high = HexValue(host[i]);
        const int low = HexValue(host[i + 1]);
        const int byte = high * 16 + low;
        // HexValue returns -1 for a character that is no digit, so high and low are tested as well
        // as the byte made from them.
        if (high < 0 || low < 0 || byte < 0x20 || byte == '/' || byte == '\\' || byte == '?' || byte == '#')
            return false;
        bytes += static_cast<char>(byte);
    }
    nameSpace = std::move(bytes);
    return true;
}

}  // namespace

std::string HtmlEscapeNonAscii(std::string_view address)
{
    static constexpr char kUpperHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(address.size());
    for (const char ch : address) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            out += ch;
            continue;
        }
        out += '%';
        out += kUpperHex[byte >> 4];
        out += kUpperHex[byte & 0xF];
    }
    return out;
}

std::string HtmlUnescapeNonAscii(std::string_view address)
{
    std::string out;
    out.reserve(address.size());
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && address.size() - i > 2) {
            const int high = HexValue(address[i + 1]);
            const int low = HexValue(address[i + 2]);
            // A high digit of 8 or more means a value of at least 0x80: "%D0" becomes one byte,
            // while "%7B" (high digit 7) is copied as it stands. HexValue's -1 fails both tests.
            if (high >= 8 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += address[i];
    }
    return out;
}

std::string HtmlEngineAddress(std::string_view address)
{
    std::string out;
    size_t rest = 0;
    size_t begin = 0, end = 0;
    if (OrvpHost(address, begin, end)) {
        out = address.substr(0, begin);
        // An empty host gets no prefix, because DecodeHost refuses "ns-" alone and the way back
        // would leave it in the address.
        if (end > begin)
            out += kHostPrefix;
        for (const char ch : address.substr(begin, end - begin)) {
            out += kHex[static_cast<unsigned char>(ch) >> 4];
            out += kHex[static_cast<unsigned char>(ch) & 0xF];
        }
        rest = end;
    }
    return out + HtmlEscapeNonAscii(AnsiToUtf8(address.substr(rest)));
}

std::string HtmlSystemAddress(std::string_view uri)
{
    // The code page conversion must come before the host is decoded: the decoded bytes are ANSI
    // already and must not pass through Utf8ToAnsi.
    std::string out = Utf8ToAnsi(HtmlUnescapeNonAscii(uri));
    size_t begin = 0, end = 0;
    std::string nameSpace;
    if (OrvpHost(out, begin, end) && DecodeHost(std::string_view(out).substr(begin, end - begin), nameSpace))
        out.replace(begin, end - begin, nameSpace);
    return out;
}

std::string HtmlNameSpaceUri(std::string_view uri)
{
    size_t begin = 0, end = 0;
    std::string nameSpace;
    if (!OrvpHost(uri, begin, end) || !DecodeHost(uri.substr(begin, end - begin), nameSpace))
        return std::string(uri);
    std::string host;
    // '%' is doubled up to "%25" before HtmlEscapeNonAscii adds escapes of its own, whose percent
    // signs must stay single.
    for (const char ch : AnsiToUtf8(nameSpace))
        host += ch == '%' ? std::string("%25") : std::string(1, ch);
    return std::string(uri.substr(0, begin)) + HtmlEscapeNonAscii(host) + std::string(uri.substr(end));
}

std::string HtmlResolveAddress(std::string_view href, std::string_view base)
{
    // xmlBuildURI works on URIs, where non-ASCII bytes are not allowed, so both sides are escaped
    // first and the result is unescaped. Escapes of non-ASCII bytes that the page wrote itself
    // therefore come back as bytes too.
    const std::string escapedHref = HtmlEscapeNonAscii(href);
    const std::string escapedBase = HtmlEscapeNonAscii(base);
    xmlChar* built = xmlBuildURI(BAD_CAST escapedHref.c_str(), BAD_CAST escapedBase.c_str());
    if (!built)
        return std::string(href);
    std::string out = HtmlUnescapeNonAscii(reinterpret_cast<const char*>(built));
    xmlFree(built);
    return out;
}

std::string_view HtmlAddressHost(std::string_view address)
{
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || address.substr(colon + 1, 2) != "//")
        return {};
    const std::string_view rest = address.substr(colon + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}
