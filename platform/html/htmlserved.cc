/*
 * Keeps one main document per owner in a process-wide map and answers lookups from copies of it.
 * Withdrawing removes an owner's entry, while the serving switch only gates
 * HtmlFindServedDocument: entries stay in the map and HtmlServedAddress still reports them.
 */
#include "platform/html/htmlserved.h"

#include <map>
#include <string_view>

#include "platform/win/codepage.h"

namespace {

struct ClServedDocument {
    std::string m_address;
    std::string m_bytes;
    std::string m_contentType;
};

bool g_serving = false;

std::map<const void*, ClServedDocument>& Served()
{
    static std::map<const void*, ClServedDocument> served;
    return served;
}

// The length of the address's scheme and host: up to the first '/' after
// "//", or up to the ':' without "//"; the whole address when it has no
// path.
size_t AuthorityEnd(std::string_view address)
{
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return 0;
    if (address.substr(colon + 1, 2) != "//")
        return colon + 1;
    const size_t slash = address.find('/', colon + 3);
    return slash == std::string_view::npos ? address.size() : slash;
}

bool SameAddress(std::string_view a, std::string_view b)
{
    const size_t endA = AuthorityEnd(a);
    const size_t endB = AuthorityEnd(b);
    // Without a colon both ends are 0, so the whole address is compared with case.
    return endA == endB && Cp1251EqualNoCase(a.substr(0, endA), b.substr(0, endB)) && a.substr(endA) == b.substr(endB);
}

}  // namespace

void HtmlSetOrvpServing(bool on)
{
    g_serving = on;
}

bool HtmlIsOrvpServing()
{
    return g_serving;
}

void HtmlServeMainDocument(const void* owner, const std::string& address, const std::string& bytes,
                           const std::string& contentType)
{
    // The owner pointer is only a key and is never dereferenced; a second call with it overwrites
    // the entry.
    Served()[owner] = ClServedDocument{address, bytes, contentType};
}

void HtmlWithdrawMainDocument(const void* owner)
{
    Served().erase(owner);
}

bool HtmlFindServedDocument(const void* owner, const std::string& address, std::string& bytes,
                            std::string& contentType)
{
    if (!g_serving)
        return false;
    const auto found = Served().find(owner);
    // The outputs are left untouched on every false return.
    if (found == Served().end() || !SameAddress(found->second.m_address, address))
        return false;
    bytes = found->second.m_bytes;
    contentType = found->second.m_contentType;
    return true;
}

std::string HtmlServedAddress(const void* owner)
{
    const auto found = Served().find(owner);
    return found == Served().end() ? std::string() : found->second.m_address;
}
