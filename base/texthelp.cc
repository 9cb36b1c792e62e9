// Characters, case conversion, comparisons and searches.
#include "base/texthelp.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/win/codepage.h"

namespace {

// The Windows-1251 upper-case pairs outside a-z and 0xE0-0xFF. 0xBF (ї)
// upper-cases to 0xAF although the lower-case table leaves 0xAF alone.
constexpr std::pair<uint8_t, uint8_t> kCp1251UpperPairs[] = {
    {0x83, 0x81}, {0x90, 0x80}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
    {0xA2, 0xA1}, {0xB3, 0xB2}, {0xB4, 0xA5}, {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBC, 0xA3}, {0xBE, 0xBD},
    {0xBF, 0xAF},
};

// Starts from the identity, so a byte without an upper case maps to itself, then overwrites the
// two regular ranges and the scattered pairs.
constexpr std::array<uint8_t, 256> MakeCp1251Upper()
{
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<uint8_t>(i);
    for (int i = 'a'; i <= 'z'; ++i)
        t[i] = static_cast<uint8_t>(i - 0x20);
    // The counter is an int because a uint8_t could never pass 0xFF and the loop wouldn't end.
    for (int i = 0xE0; i <= 0xFF; ++i)
        t[i] = static_cast<uint8_t>(i - 0x20);
    for (const auto& [lower, upper] : kCp1251UpperPairs)
        t[lower] = upper;
    return t;
}

constexpr std::array<uint8_t, 256> kCp1251Upper = MakeCp1251Upper();

constexpr int kYo = 0xA8;       // Ё in Windows-1251
constexpr int kSmallYo = 0xB8;  // ё

// Lets callers pass a plain char: a signed 0xFF arrives as -1 and becomes 255 again, which keeps
// table indexes within 0-255.
int Byte(int c) { return c & 0xFF; }

int Sign(int v) { return (v > 0) - (v < 0); }

char* ConvertInPlace(char* s, int (*convert)(int))
{
    if (!s)
        return nullptr;
    for (char* p = s; *p; ++p)
        *p = static_cast<char>(convert(static_cast<unsigned char>(*p)));
    return s;
}

using CharCmp = int (*)(int, int);

// The common walk of the Ansi and Oem comparisons, over at most n characters.
int CompareStrings(const char* a, const char* b, size_t n, CharCmp cmp)
{
    // A null a gives 1 whatever b is, so null sorts last here, while CompareWeighted puts it
    // first.
    if (!a)
        return 1;
    if (!b)
        return -1;
    if (a == b)
        return 0;
    // Running out of n without a difference means equal; the versions without a length pass
    // SIZE_MAX, which is no limit in practice.
    for (size_t i = 0; i < n; ++i) {
        // The ends are tested before cmp, so a string sorts before its own extensions and neither
        // is read past its NUL.
        if (!a[i])
            return b[i] ? -1 : 0;
        if (!b[i])
            return 1;
        const int r = cmp(static_cast<unsigned char>(a[i]), static_cast<unsigned char>(b[i]));
        if (r)
            return r;
    }
    return 0;
}

bool IsAlphaOrDigit(unsigned char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

}  // namespace

int cp1251CharLower(int c) { return Cp1251FoldCase(static_cast<uint8_t>(Byte(c))); }

int cp1251CharUpper(int c) { return kCp1251Upper[Byte(c)]; }

// Covers only a-z and а-я. ё (0xB8) lies below 0xE0 and is returned as it is, so the Ansi
// comparisons keep ё and Ё apart.
int AnsiCharUpper(int c)
{
    const int b = Byte(c);
    return (b >= 'a' && b <= 'z') || b >= 0xE0 ? b - 0x20 : b;
}

int AnsiCharLower(int c)
{
    const int b = Byte(c);
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF) ? b + 0x20 : b;
}

// In code page 866 the small Russian letters lie in two blocks: а-п at 0xA0 and р-я at 0xE0, hence
// two distances. р is 0xE0 - 0x50 = 0x90, right after П at 0x8F.
int OemCharUpper(int c)
{
    const int b = Byte(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xA0 && b <= 0xAF))
        return b - 0x20;
    if (b >= 0xE0 && b <= 0xEF)
        return b - 0x50;
    return b;
}

int OemCharLower(int c)
{
    const int b = Byte(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0x80 && b <= 0x8F))
        return b + 0x20;
    if (b >= 0x90 && b <= 0x9F)
        return b + 0x50;
    return b;
}

// AnsiCharLower plus the pair Ё/ё, which lies outside the regular ranges.
int ChrLower(int c)
{
    const int b = Byte(c);
    if (b == kYo)
        return kSmallYo;
    return AnsiCharLower(b);
}

// A byte without a case comes back unchanged. StrStrIC relies on this to test both cases of a
// pattern byte without asking whether it is a letter.
int InvertCaseChar(int c)
{
    const int b = Byte(c);
    if (b == kYo)
        return kSmallYo;
    if (b == kSmallYo)
        return kYo;
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF))
        return b + 0x20;
    if ((b >= 'a' && b <= 'z') || b >= 0xE0)
        return b - 0x20;
    return b;
}

// The Is functions return the byte itself, not 1, so test the result for nonzero.
int IsAlpha(int c) { return IsLat(c) ? Byte(c) : IsRus(c); }

int IsDigit(int c)
{
    const int b = Byte(c);
    return b >= '0' && b <= '9' ? b : 0;
}

int IsLat(int c)
{
    const int b = Byte(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ? b : 0;
}

int IsRus(int c)
{
    const int b = Byte(c);
    return b == kYo || b == kSmallYo || b >= 0xC0 ? b : 0;
}

// Comparing in upper case decides where punctuation falls: 'a' counts as 0x41 and sorts before '_'
// (0x5F), whereas StrCmpIC compares in lower case and puts 'a' (0x61) after it.
int AnsiCharCmp(int a, int b) { return Sign(AnsiCharUpper(a) - AnsiCharUpper(b)); }

int OemCharCmp(int a, int b) { return Sign(OemCharUpper(a) - OemCharUpper(b)); }

int AnsiOemCharCmp(int ansi, int oem)
{
    // Both sides are brought to 866 upper case. Small а is 0xE0 in 1251, goes to 0xC0 and then
    // 0x80; in 866 it is 0xA0 and also goes to 0x80, so they are equal.
    int upper = AnsiCharUpper(ansi);
    // А-Я are 0xC0-0xDF in 1251 and 0x80-0x9F in 866.
    if (upper >= 0xC0 && upper <= 0xDF)
        upper -= 0x40;
    return Sign(upper - OemCharUpper(oem));
}

char* AnsiStrUpper(char* s) { return ConvertInPlace(s, AnsiCharUpper); }
char* AnsiStrLower(char* s) { return ConvertInPlace(s, AnsiCharLower); }
char* OemStrUpper(char* s) { return ConvertInPlace(s, OemCharUpper); }
char* OemStrLower(char* s) { return ConvertInPlace(s, OemCharLower); }
char* StrLower(char* s) { return ConvertInPlace(s, ChrLower); }

int AnsiStrCmp(const char* a, const char* b) { return CompareStrings(a, b, SIZE_MAX, AnsiCharCmp); }
int OemStrCmp(const char* a, const char* b) { return CompareStrings(a, b, SIZE_MAX, OemCharCmp); }
int AnsiOemStrCmp(const char* ansi, const char* oem) { return CompareStrings(ansi, oem, SIZE_MAX, AnsiOemCharCmp); }
int AnsiStrNCmp(const char* a, const char* b, size_t n) { return CompareStrings(a, b, n, AnsiCharCmp); }
int OemStrNCmp(const char* a, const char* b, size_t n) { return CompareStrings(a, b, n, OemCharCmp); }

namespace {

// A letter's place in StrCollIC's order: ChrLower's, with ё between е and ж.
int CollationWeight(int c)
{
    // Doubling leaves a free odd weight after each letter. е (0xE5) weighs 458 and ж (0xE6) 460,
    // so ё takes 459.
    const int lower = ChrLower(c);
    return lower == 0xB8 ? 0xE5 * 2 + 1 : lower * 2;
}

// The common walk of the caseless comparisons: a null string sorts first,
// then a shorter string before its longer ones, and otherwise the weights
// of the first differing characters decide.
int CompareWeighted(const char* a, const char* b, int (*weight)(int))
{
    if (!a)
        return -1;
    if (!b)
        return 1;
    for (;; ++a, ++b) {
        if (!*a)
            return *b ? -1 : 0;
        if (!*b)
            return 1;
        // The plain difference is returned, so callers may rely on its sign but not on -1 or 1.
        const int d = weight(static_cast<unsigned char>(*a)) - weight(static_cast<unsigned char>(*b));
        if (d)
            return d;
    }
}

}  // namespace

// Weighs by byte value, so ё (0xB8) sorts before а (0xE0); StrCollIC is the one with alphabetical
// order.
int StrCmpIC(const char* a, const char* b) { return CompareWeighted(a, b, ChrLower); }

int StrCollIC(const char* a, const char* b) { return CompareWeighted(a, b, CollationWeight); }

// Tries each start in text and returns a pointer into text, or null. Cost grows with the product
// of both lengths.
char* StrStrIC(const char* text, const char* pattern)
{
    if (!text || !pattern)
        return nullptr;
    for (const char* start = text; *start; ++start) {
        size_t i = 0;
        for (; pattern[i]; ++i) {
            const unsigned char t = start[i];
            const unsigned char p = pattern[i];
            // A text NUL never matches a pattern byte, so the walk stops there.
            if (t != p && t != InvertCaseChar(p))
                break;
        }
        // The inner loop reached the pattern's end, so all of it matched; an empty pattern matches
        // at the first start.
        if (!pattern[i])
            return const_cast<char*>(start);
    }
    // An empty text never enters the loop, so an empty pattern is matched here for that case.
    return *pattern ? nullptr : const_cast<char*>(text);
}

// Gives null, not the end of the string, when every character is a letter or digit. Letters are
// those of IsLat and IsRus, so other 1251 letters such as 0xB3 count as neither.
char* StrNonAlphaDigit(const char* s)
{
    if (!s)
        return nullptr;
    for (; *s; ++s)
        if (!IsAlphaOrDigit(static_cast<unsigned char>(*s)))
            return const_cast<char*>(s);
    return nullptr;
}

char* StrAlphaDigit(const char* s)
{
    if (!s)
        return nullptr;
    for (; *s; ++s)
        if (IsAlphaOrDigit(static_cast<unsigned char>(*s)))
            return const_cast<char*>(s);
    return nullptr;
}

// Finds words mixing the two alphabets, such as "cтол" typed with a Latin c. Digits and signs
// count for neither side, and the walk stops once both have been seen.
int StrMixAlpha(const char* s)
{
    if (!s)
        return 0;
    bool lat = false, rus = false;
    for (; *s && !(lat && rus); ++s) {
        lat = lat || IsLat(static_cast<unsigned char>(*s));
        rus = rus || IsRus(static_cast<unsigned char>(*s));
    }
    return lat && rus ? 1 : 0;
}
