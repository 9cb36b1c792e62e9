// Lookup of named references and the 1251-to-UTF-16 decoding that uses it.
#include "classlib/services/htmlentities.h"

#include <new>
#include <string_view>
#include <unordered_map>

#include "platform/win/codepage.h"
#include "platform/win/hexdigit.h"

namespace {

// No name of the table is longer; a longer run before ";" is never looked
// up, which keeps a text full of lone "&" linear.
constexpr size_t kLongestName = 32;

const std::unordered_map<std::u16string_view, WCHAR>& EntityMap()
{
    static const std::unordered_map<std::u16string_view, WCHAR> map = [] {
        std::unordered_map<std::u16string_view, WCHAR> built;
        built.reserve(4093);
        for (size_t i = 0; i < g_nSfcHtmlEntities; ++i)
            built.emplace(g_SfcHtmlEntities[i].m_pszName, g_SfcHtmlEntities[i].m_chValue);
        return built;
    }();
    return map;
}

// A numeric reference starting at text[0] == '&', text[1] == '#'. Its value
// (0 when malformed or above 0xFFFF) and its length through the ";".
WCHAR DecodeNumeric(const WCHAR* text, size_t* length)
{
    size_t i = 2;
    const bool hex = text[i] == u'x' || text[i] == u'X';
    if (hex)
        ++i;
    const size_t firstDigit = i;
    uint32_t value = 0;
    for (;; ++i) {
        const int digit = hex ? HexDigitValue(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (value > 0xFFFF)
            return 0;
    }
    if (i == firstDigit || text[i] != u';')
        return 0;
    *length = i + 1;
    return static_cast<WCHAR>(value);
}

// A named reference starting at text[0] == '&'.
WCHAR DecodeNamed(const WCHAR* text, size_t* length)
{
    size_t i = 1;
    while (text[i] && text[i] != u';' && i <= kLongestName)
        ++i;
    if (text[i] != u';')
        return 0;
    const WCHAR value = SfcHtmlEntityLookup(text + 1, i - 1);
    if (value)
        *length = i + 1;
    return value;
}

}  // namespace

WCHAR SfcHtmlEntityLookup(const WCHAR* name, size_t length)
{
    const auto& map = EntityMap();
    const auto found = map.find(std::u16string_view(name, length));
    return found == map.end() ? 0 : found->second;
}

WCHAR* SfcHtmlDecodeToWide(LPCSTR text)
{
    if (!text)
        return nullptr;
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (needed <= 0)
        return nullptr;
    WCHAR* wide = new (std::nothrow) WCHAR[needed];
    if (!wide)
        return nullptr;
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, needed) != needed) {
        delete[] wide;
        return nullptr;
    }
    // Compacts in place: read runs ahead of write once a reference shrank.
    size_t write = 0;
    for (size_t read = 0; wide[read];) {
        WCHAR value = 0;
        size_t length = 0;
        if (wide[read] == u'&')
            value = wide[read + 1] == u'#' ? DecodeNumeric(wide + read, &length) : DecodeNamed(wide + read, &length);
        if (value) {
            wide[write++] = value;
            read += length;
        } else {
            wide[write++] = wide[read++];
        }
    }
    wide[write] = 0;
    return wide;
}
