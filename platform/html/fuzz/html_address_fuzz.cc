// Feeds arbitrary bytes as a link a page gives and the address of the page
// it is on (split at the first zero byte): resolving, escaping and
// unescaping must never crash or read outside the data, and escaping then
// unescaping gives the text back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/html/htmladdress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view href = input.substr(0, zero);
    const std::string_view base = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
    HtmlResolveAddress(href, base);
    HtmlUnescapeNonAscii(input);
    const std::string_view host = HtmlAddressHost(href);
    if (host.data() && (host.data() < href.data() || host.data() + host.size() > href.data() + href.size()))
        std::abort();
    if (HtmlUnescapeNonAscii(HtmlEscapeNonAscii(href)) != href && href.find('%') == std::string_view::npos)
        std::abort();
    return 0;
}
