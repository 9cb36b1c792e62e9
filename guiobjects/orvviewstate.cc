/*
 * Reads a number strictly: blanks are trimmed, the prefix picks the base and is cut off, and the
 * remaining digits must be used up completely.
 */
#include "guiobjects/orvviewstate.h"

#include <charconv>
#include <cstdint>
#include <string_view>

DWORD OrvReadViewState(LPCSTR text)
{
    if (!text)
        return 0;
    std::string_view digits(text);
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = digits.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return 0;
    digits = digits.substr(first, digits.find_last_not_of(blanks) - first + 1);
    int base = 10;
    // std::from_chars knows no prefixes, so they are removed here. "0x1F" gives 31 and "017" gives
    // 15, while a lone "0" stays decimal.
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 1 && digits[0] == '0') {
        base = 8;
        digits.remove_prefix(1);
    }
    uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    // Comparing stop with end refuses "12a", which would otherwise read as 12.
    return !digits.empty() && error == std::errc() && stop == end ? value : 0;
}
