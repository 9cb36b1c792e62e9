/*
 * Turns a followed link into the address the host is told: the text is split at its first ':', and
 * only an own or missing scheme goes on to the rewriting steps. The scheme and rest keep the
 * page's wording, and the script test reads the scheme from there.
 */
#include "htmlview/mshtmllink.h"

#include <string_view>

#include "platform/win/codepage.h"

namespace {

bool IsOwnScheme(const std::string& scheme)
{
    return scheme.empty() || Cp1251EqualNoCase(scheme, "orvp");
}

// Whether the host part at text[pos] is written as a class id: "{" or its
// escape "%7B" ("%7b").
bool IsClassIdHost(std::string_view text, size_t pos)
{
    if (pos < text.size() && text[pos] == '{')
        return true;
    // The caller has matched "//" just before pos, so pos is at most the text's size and substr
    // cannot throw.
    return text.substr(pos, 2) == "%7" && pos + 2 < text.size() && (text[pos + 2] == 'B' || text[pos + 2] == 'b');
}

std::string Expanded(const std::string& text, ISrvIniData* ini)
{
    if (!ini)
        return text;
    CString out;
    if (FAILED(ini->Substitute(text.c_str(), &out)))
        return text;
    return std::string(out.GetString());
}

}  // namespace

ClMsHtmlLink MsHtmlReadLink(const std::string& target, ISrvIniData* ini)
{
    ClMsHtmlLink link;
    if (target.empty())
        return link;
    const size_t colon = target.find(':');
    if (colon == std::string::npos) {
        link.m_rest = target;
    } else {
        link.m_scheme = target.substr(0, colon);
        link.m_rest = target.substr(colon + 1);
    }
    if (!IsOwnScheme(link.m_scheme)) {
        link.m_address = target;
        return link;
    }
    std::string address = Expanded(target, ini);
    // The text after the scheme and its colon.
    const size_t afterScheme = link.m_scheme.empty() ? 0 : address.find(':') + 1;
    if (address.compare(afterScheme, 2, "//") == 0 && !IsClassIdHost(address, afterScheme + 2)) {
        const size_t hostEnd = address.find('/', afterScheme + 2);
        if (hostEnd != std::string::npos)
            address.erase(afterScheme + 2, hostEnd - (afterScheme + 2));
    }
    if (!address.empty() && address.back() == '/')
        address.pop_back();
    link.m_address = address;
    return link;
}

bool MsHtmlIsScriptLink(const ClMsHtmlLink& link)
{
    return Cp1251EqualNoCase(link.m_scheme, "javascript");
}
