// Feeds arbitrary bytes as an address of the program's scheme asked for by a
// page, and as a relative address combined with a page's: nothing may crash
// or read outside the data, and the file storage is never asked for a path
// that is absolute, climbs with "..", names a drive or holds a backslash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/model/namespacetable.h"
#include "htmlview/mshtmlprotocol.h"
#include "htmlview/tests/orvpfakestorage.h"

namespace {

bool LeavesTheRoot(std::string_view path)
{
    if (!path.empty() && path[0] == '/')
        return true;
    if (path.find_first_of(":\\") != std::string_view::npos)
        return true;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ClOrvpFakeStorage storage;
    static const bool registered = [] {
        storage.m_files = {{"a/p.gif", "GIF89a"}};
        storage.m_withoutStat = {"bare.gif"};
        // The table outlives the storage: the entry goes first.
        std::atexit([] { OvcNameSpaceTable.UnRegister("ns"); });
        return SUCCEEDED(OvcNameSpaceTable.Register("ns", &storage, 1));
    }();
    if (!registered)
        std::abort();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    storage.m_asked.clear();
    {
        ClMsHtmlOrvpAnswer answer;
        MsHtmlOrvpStart(bytes, answer);
        if ((answer.m_stream != nullptr) != (answer.m_hr == S_OK))
            std::abort();
    }
    {
        ClMsHtmlOrvpAnswer answer;
        MsHtmlOrvpStart("orvp://ns/" + bytes, answer);
    }
    for (const std::string& path : storage.m_asked) {
        if (path.find('\0') != std::string::npos || LeavesTheRoot(path))
            std::abort();
    }
    const std::string text(bytes.c_str());  // as far as a C string reaches
    std::string combined;
    MsHtmlOrvpCombineUrl("orvp://ns/d/p.htm", text.c_str(), &combined);
    MsHtmlOrvpCombineUrl(text.c_str(), "..\\img\\p.gif", &combined);
    return 0;
}
