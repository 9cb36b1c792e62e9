// Feeds arbitrary bytes as a page a viewer shows: its links, read as the
// viewer reads them for the visited marks, and each of them (and the bytes
// themselves) as a followed link reaching the host, must never crash or
// read outside the data; without configuration macros a rewritten address
// is never longer than the link.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "htmlview/mshtmllink.h"
#include "platform/html/htmldomengine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ClHtmlDomEngine engine;
    std::vector<std::string> targets;
    if (SUCCEEDED(engine.Load("Orvp://Ns/Папка/стр.htm", bytes, "text/html")))
        engine.GetLinkTargets(targets);
    targets.push_back(bytes);
    for (const std::string& target : targets) {
        const ClMsHtmlLink link = MsHtmlReadLink(target, nullptr);
        if (link.m_address.size() > target.size())
            std::abort();
    }
    return 0;
}
