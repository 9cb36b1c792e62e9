#include "platform/html/htmladdress.h"

#include <libxml/uri.h>

namespace {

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

}  // namespace

std::string HtmlEscapeNonAscii(std::string_view address)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(address.size());
    for (const char ch : address) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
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

std::string HtmlResolveAddress(std::string_view href, std::string_view base)
{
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
