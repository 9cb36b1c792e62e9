// The value of one hexadecimal digit, for narrow and UTF-16 text alike.
#pragma once

// 0 to 15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character,
// the NUL included, so a scan over a short text stops at its end.
template <class Char>
constexpr int HexDigitValue(Char c)
{
    if (c >= Char('0') && c <= Char('9'))
        return c - Char('0');
    if (c >= Char('a') && c <= Char('f'))
        return c - Char('a') + 10;
    if (c >= Char('A') && c <= Char('F'))
        return c - Char('A') + 10;
    return -1;
}
