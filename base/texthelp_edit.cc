// OEM <-> ANSI conversion, heap strings, space trimming and in-place
// editing.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/texthelp.h"
#include "platform/win/codepage.h"

namespace {

// Box-drawing bytes of code page 866 and the plain characters that stand in
// for them. Only bytes of the box-drawing block 0xB0-0xDF are here: the
// letters Ю, Я, а, з, и (0x9E, 0x9F, 0xA0, 0xA7, 0xA8) are text and are
// never replaced.
constexpr std::array<char, 256> MakePseudoGraphics()
{
    std::array<char, 256> t{};
    for (int b : {0xBE, 0xB7, 0xDB, 0xDD, 0xDE})
        t[b] = '|';
    t[0xC4] = '-';
    for (int b : {0xCD, 0xDC, 0xDF})
        t[b] = '=';
    for (int b : {0xB2, 0xB3, 0xB6, 0xB8, 0xB9})
        t[b] = '+';
    for (int b = 0xC0; b <= 0xDA; ++b)
        if (b != 0xC4 && b != 0xCD)
            t[b] = '+';
    return t;
}

constexpr std::array<char, 256> kPseudoGraphics = MakePseudoGraphics();

using ClConvert = BOOL (*)(const char*, char*);

char* ConvertInto(const char* src, char* dst, ClConvert convert)
{
    if (!dst)
        return nullptr;
    if (!src) {
        dst[0] = '\0';
        return nullptr;
    }
    convert(src, dst);
    return dst;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

char* OemToAnsiX(const char* src, char* dst) { return ConvertInto(src, dst, OemToCharA); }

char* AnsiToOemX(const char* src, char* dst) { return ConvertInto(src, dst, CharToOemA); }

char* OemToAnsiPG(char* src, char* dst)
{
    if (src && dst) {
        for (char* p = src; *p; ++p) {
            const char replacement = kPseudoGraphics[static_cast<unsigned char>(*p)];
            if (replacement)
                *p = replacement;
        }
    }
    return OemToAnsiX(src, dst);
}

char* NewStrDup(const char* s)
{
    if (!s)
        return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy)
        std::memcpy(copy, s, n);
    return copy;
}

char* NewCTStrDup(const char* s) { return NewStrDup(s); }

void NewStrFree(char** p)
{
    if (!p)
        return;
    delete[] *p;
    *p = nullptr;
}

void NewCTStrFree(char** p) { NewStrFree(p); }

char* NewStrAdd(char** p, const char* text, const char* separator)
{
    if (!p)
        return nullptr;
    if (!text)
        return *p;
    if (!*p) {
        *p = NewStrDup(text);
        return nullptr;
    }
    const size_t oldLen = std::strlen(*p);
    const size_t sepLen = separator ? std::strlen(separator) : 0;
    const size_t textLen = std::strlen(text);
    char* joined = new (std::nothrow) char[oldLen + sepLen + textLen + 1];
    if (!joined)
        return nullptr;  // *p stays as it was
    std::memcpy(joined, *p, oldLen);
    if (sepLen)
        std::memcpy(joined + oldLen, separator, sepLen);
    std::memcpy(joined + oldLen + sepLen, text, textLen + 1);
    delete[] *p;
    *p = joined;
    return joined;
}

char* DelSpace(char* s)
{
    if (!s)
        return nullptr;
    size_t n = std::strlen(s);
    while (n > 0 && (IsBlank(s[n - 1]) || s[n - 1] == '\n'))
        --n;
    s[n] = '\0';
    return s;
}

char* EnhDelSpace(char* s)
{
    if (!s)
        return nullptr;
    char* out = s;
    for (const char* in = s; *in; ++in)
        if (!IsBlank(*in))
            *out++ = *in;
    *out = '\0';
    return s;
}

char* AroundDelSpace(char* s)
{
    if (!DelSpace(s))
        return nullptr;
    size_t lead = 0;
    while (IsBlank(s[lead]))
        ++lead;
    if (lead)
        std::memmove(s, s + lead, std::strlen(s + lead) + 1);
    return s;
}

void SrvStrShift(char* s, int n)
{
    if (!s || n == 0)
        return;
    std::memmove(s + n, s, std::strlen(s) + 1);
}

char* SrvStrNReplace(char* at, size_t oldLen, const char* text, size_t size)
{
    if (!at || !text)
        return nullptr;
    const size_t len = std::strlen(at);
    const size_t textLen = std::strlen(text);
    if (oldLen > len || len > INT_MAX || textLen > INT_MAX)
        return nullptr;
    // The result needs its NUL too.
    if (size < len - oldLen + textLen + 1)
        return nullptr;
    SrvStrShift(at + oldLen, static_cast<int>(textLen) - static_cast<int>(oldLen));
    std::memcpy(at, text, textLen);
    return at;
}

char* SrvStrReplace(char* s, size_t size, const char* oldText, const char* newText)
{
    if (!s || !oldText || !newText || !*oldText)
        return nullptr;
    const size_t oldLen = std::strlen(oldText);
    const size_t newLen = std::strlen(newText);
    // Windows-1251 has no lead bytes, so a byte search is the multibyte-aware
    // search here.
    size_t count = 0;
    for (const char* p = std::strstr(s, oldText); p; p = std::strstr(p + oldLen, oldText))
        ++count;
    const size_t len = std::strlen(s);
    const long long need = static_cast<long long>(len) + 1 +
                           (static_cast<long long>(newLen) - static_cast<long long>(oldLen)) *
                               static_cast<long long>(count);
    if (static_cast<long long>(size) < need)
        return nullptr;
    // The string already occupies len + 1 bytes, so the room is at least
    // that even when size says less. Each step then fits: the string never
    // grows past its final length nor past its starting one.
    const size_t room = std::max(size, len + 1);
    for (char* p = std::strstr(s, oldText); p; p = std::strstr(p + newLen, oldText))
        SrvStrNReplace(p, oldLen, newText, room - static_cast<size_t>(p - s));
    return s;
}

namespace {

// The next single sign from p on. A doubled sign is collapsed to one literal
// sign and skipped.
char* NextSingleSign(char* p, char sign)
{
    for (p = std::strchr(p, sign); p; p = std::strchr(p, sign)) {
        if (p[1] != sign)
            return p;
        SrvStrShift(p + 1, -1);
        ++p;
    }
    return nullptr;
}

}  // namespace

int SrvStrMacroSignFind(char* s, char sign, char** start, int* length)
{
    if (length)
        *length = 0;
    if (!s || !start || !length || sign == '\0')
        return 0;
    char* open = NextSingleSign(s, sign);
    if (!open)
        return 0;
    char* close = NextSingleSign(open + 1, sign);
    if (!close)
        return 0;
    *start = open;
    *length = static_cast<int>(close - open + 1);
    return 1;
}

WCHAR* SrvUrlCharReplaceW(WCHAR* url, WCHAR from, WCHAR to)
{
    if (!url || !*url)
        return nullptr;
    for (WCHAR* p = url; *p && *p != u'#' && *p != u'?'; ++p)
        if (*p == from)
            *p = to;
    return url;
}
