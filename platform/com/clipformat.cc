/*
 * Numbers format names by their place in one growing list: the index plus 0xC000 is the format, so
 * lookup either way needs no second table. Entries are never removed or reordered, which keeps
 * numbers already handed out valid, and one mutex guards the list.
 */
#include "platform/com/clipformat.h"

#include <mutex>

namespace {

constexpr unsigned kFirstNamedFormat = 0xC000;
constexpr unsigned kLastNamedFormat = 0xFFFF;

std::mutex g_lock;
std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}

}  // namespace

CLIPFORMAT RegisterClipboardFormat(const char* name)
{
    if (name == nullptr || *name == 0)
        return 0;
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<std::string>& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return static_cast<CLIPFORMAT>(kFirstNamedFormat + i);
    }
    // The last usable index is 0x3FFF; with 0x4000 names held the sum is 0x10000, which would not
    // fit the 16-bit format.
    if (kFirstNamedFormat + names.size() > kLastNamedFormat)
        return 0;
    names.push_back(name);
    return static_cast<CLIPFORMAT>(kFirstNamedFormat + names.size() - 1);
}

std::string ClipboardFormatName(CLIPFORMAT format)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const std::vector<std::string>& names = Names();
    if (format < kFirstNamedFormat || format - kFirstNamedFormat >= names.size())
        return std::string();
    return names[format - kFirstNamedFormat];
}

std::vector<CLIPFORMAT> RegisteredClipboardFormats()
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<CLIPFORMAT> formats;
    for (size_t i = 0; i < Names().size(); ++i)
        formats.push_back(static_cast<CLIPFORMAT>(kFirstNamedFormat + i));
    return formats;
}
