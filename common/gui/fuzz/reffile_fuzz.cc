// Fuzz target: a base's reference file. Any bytes read as reference lines
// give items whose identifiers are never empty and hold no blank, and whose
// addresses have no blank at either end; saved and read again, every item
// with a storable identifier comes back unchanged, in order; and what one
// save wrote, a second save writes again item for item (nothing turns into
// a comment on the way).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/gui/orvrefitem.h"
#include "platform/win/testenv.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

using Refs = std::vector<std::pair<std::string, std::string>>;

Refs Items(const ClSfcFileString& file)
{
    Refs refs;
    for (int i = 0; i < file.GetCountItem(); ++i) {
        const auto* item = static_cast<const ClRefItem*>(file.GetItem(i));
        refs.emplace_back(item->m_strID.GetString(), item->m_strUrl.GetString());
    }
    return refs;
}

// Reads the file's items; with save, writes them back first, so that what
// comes back is what a save of these items wrote.
Refs ReadBack(bool save)
{
    ClSfcFileString file;
    if (file.Create(RUNTIME_CLASS(ClRefItem)) != S_OK ||
        file.Read("/base/refs.txt", GENERIC_READ | GENERIC_WRITE) != S_OK)
        Fail();
    if (save && file.Save() != S_OK)
        Fail();
    return Items(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    env.PutFile("/base/refs.txt", std::string(reinterpret_cast<const char*>(data), size));
    Refs first;
    {
        ClSfcFileString file;
        if (file.Create(RUNTIME_CLASS(ClRefItem)) != S_OK)
            Fail();
        if (file.Read("/base/refs.txt", GENERIC_READ | GENERIC_WRITE) != S_OK)
            return 0;
        first = Items(file);
        for (const auto& [id, url] : first) {
            if (id.empty() || id.find(' ') != std::string::npos)
                Fail();
            if (!url.empty() && (url.front() == ' ' || url.back() == ' '))
                Fail();
        }
        if (file.Save() != S_OK)
            Fail();
    }
    // Items with storable identifiers come back as they were, in order;
    // others may come back trimmed or not at all.
    const Refs second = ReadBack(false);
    size_t at = 0;
    for (const auto& ref : first) {
        if (!ClRefItem::IsStorableID(ref.first.c_str()))
            continue;
        while (at < second.size() && second[at] != ref)
            ++at;
        if (at == second.size())
            Fail();
        ++at;
    }
    // What one save wrote, a second save keeps.
    if (ReadBack(true) != second || ReadBack(false) != second)
        Fail();
    return 0;
}
