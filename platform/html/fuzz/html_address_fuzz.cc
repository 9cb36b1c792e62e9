// Feeds arbitrary bytes as a link a page gives and the address of the page
// it is on (split at the first zero byte): resolving, escaping and
// unescaping, the engine's and the system's forms of an address, and the
// judgement of a page's navigation must never crash or read outside the
// data; escaping then unescaping gives the text back, and so does the
// engine's form read back as the system's text, wherever the text says
// nothing in a form of its own (a '%', a host a name space cannot be).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/html/htmladdress.h"
#include "platform/html/htmlnavigation.h"
#include "platform/win/codepage.h"

namespace {

// Whether text reads back from the engine's form unchanged.
bool TravelsWhole(std::string_view text)
{
    if (text.find('%') != std::string_view::npos || Utf8ToAnsi(AnsiToUtf8(text)) != text)
        return false;
    for (const char ch : HtmlAddressHost(text)) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == '\\')
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view href = input.substr(0, zero);
    const std::string_view base = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
    HtmlResolveAddress(href, base);
    HtmlUnescapeNonAscii(input);
    HtmlNameSpaceUri(input);
    HtmlPageNavigation(href, !base.empty(), base.size() > 1);
    const std::string_view host = HtmlAddressHost(href);
    if (host.data() && (host.data() < href.data() || host.data() + host.size() > href.data() + href.size()))
        std::abort();
    if (HtmlUnescapeNonAscii(HtmlEscapeNonAscii(href)) != href && href.find('%') == std::string_view::npos)
        std::abort();
    if (TravelsWhole(href) && HtmlSystemAddress(HtmlEngineAddress(href)) != href)
        std::abort();
    return 0;
}
