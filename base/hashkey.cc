/*
 * Hashes, orders, compares and copies the keys of both hash table variants. The index picks a
 * chain, Equal recognises a key in it, and CmpKeys orders different keys, giving 0 for just the
 * string pairs that Equal accepts. Copying writes the bytes that FromStored reads back.
 */
#include "base/hashkey.h"

#include <cstring>

#include "platform/win/codepage.h"

DWORD ClHashKeyTraits<char[]>::HashIndex(Arg key, DWORD n) {
    DWORD h = 0;
    for (const char* p = key; *p; ++p) {
        // The byte counts as signed: bytes from 0x80 add a negative amount,
        // wrapping in 32-bit unsigned arithmetic.
        const int32_t b = static_cast<signed char>(*p);
        // Reducing at each step keeps h below n, which must not be 0. "ab" with n = 10: 97 % 10 =
        // 7, then (7 * 256 + 98) % 10 = 0.
        h = (h * 256u + static_cast<DWORD>(b)) % n;
    }
    return h;
}

int ClHashKeyTraits<char[]>::CmpKeys(Arg a, Arg b) {
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    size_t firstDiff = static_cast<size_t>(-1);
    for (size_t i = 0;; ++i) {
        const uint8_t fx = Cp1251FoldCase(x[i]);
        const uint8_t fy = Cp1251FoldCase(y[i]);
        if (fx != fy) return fx < fy ? -1 : 1;
        // Only remembered here: a later byte with a different fold still decides, so "Ab" sorts
        // before "aC".
        if (x[i] != y[i] && firstDiff == static_cast<size_t>(-1)) firstDiff = i;
        if (!x[i]) break;
    }
    if (firstDiff == static_cast<size_t>(-1)) return 0;
    // Same letters, different case: the lower-case form (the one equal to its fold) first.
    const bool xLower = x[firstDiff] == Cp1251FoldCase(x[firstDiff]);
    const bool yLower = y[firstDiff] == Cp1251FoldCase(y[firstDiff]);
    if (xLower != yLower) return xLower ? -1 : 1;
    // Reached when neither byte is its own fold; two that were would be the same byte.
    return x[firstDiff] < y[firstDiff] ? -1 : 1;
}

bool ClHashKeyTraits<char[]>::Equal(Arg a, const BYTE* stored) {
    return std::strcmp(a, reinterpret_cast<const char*>(stored)) == 0;
}

size_t ClHashKeyTraits<char[]>::KeyLen(Arg key) { return std::strlen(key) + 1; }

void ClHashKeyTraits<char[]>::KeyCopy(BYTE* to, Arg key) { std::memcpy(to, key, KeyLen(key)); }

size_t ClHashKeyTraits<char[]>::ImageKeyLen(const BYTE* p, const BYTE* limit) {
    // p must not lie past limit, or the difference becomes a huge size. 0 can mean failure because
    // even an empty key takes 1 byte.
    const void* nul = std::memchr(p, 0, static_cast<size_t>(limit - p));
    return nul ? static_cast<const BYTE*>(nul) - p + 1 : 0;
}

void ClHashKeyTraits<unsigned int>::KeyCopy(BYTE* to, Arg key) {
    const uint32_t v = key;
    std::memcpy(to, &v, 4);
}

ClHashKeyTraits<unsigned int>::Arg ClHashKeyTraits<unsigned int>::FromStored(const BYTE* stored) {
    uint32_t v;
    std::memcpy(&v, stored, 4);
    return v;
}
