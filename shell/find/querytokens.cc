/*
 * Breaks a query into alternating words and operators and compares two such lists. Separators are
 * never stored, so texts that differ only in the amount of blank space between words compare
 * equal.
 */
#include "shell/find/querytokens.h"

#include <cstring>

namespace {

// The Windows-1251 letters from 0x80 up to 0xBF that words may hold;
// from 0xC0 up every byte is a Cyrillic letter.
constexpr unsigned char kUpperLetters[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x92, 0x9A,
                                           0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF,
                                           0xB2, 0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};

bool IsLetter(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0)
        return true;
    // The table has no terminating zero, hence a search by length.
    return std::memchr(kUpperLetters, c, sizeof kUpperLetters) != nullptr;
}

}  // namespace

bool ClQueryTokens::IsTokenChar(unsigned char c)
{
    // The test for 0 is needed because strchr also finds the terminating zero, which would make
    // the end of the text a token character.
    return c != 0 && (IsLetter(c) || std::strchr("'`*()&|!-", c) != nullptr);
}

bool ClQueryTokens::IsWordChar(unsigned char c)
{
    return c != 0 && (IsLetter(c) || std::strchr("'`*-", c) != nullptr);
}

bool ClQueryTokens::IsOperatorChar(unsigned char c)
{
    return c != 0 && std::strchr("'()&|!", c) != nullptr;
}

void ClQueryTokens::Split(LPCSTR text)
{
    m_tokens.clear();
    if (text == nullptr)
        return;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const auto skip = [&at] {
        while (*at != 0 && !IsTokenChar(*at))
            ++at;
    };
    const auto take = [this, &at](bool (*belongs)(unsigned char)) {
        const unsigned char* begin = at;
        while (*at != 0 && belongs(*at))
            ++at;
        m_tokens.emplace_back(reinterpret_cast<LPCSTR>(begin), static_cast<int>(at - begin));
    };
    // Each round adds two entries, so "a & (b" gives "a", "&", "", "(", "b", "". A round always
    // advances, because a token character is a word character, an operator character or both.
    for (;;) {
        skip();
        if (*at == 0)
            return;
        take(IsWordChar);
        skip();
        take(IsOperatorChar);
    }
}

bool ClQueryTokens::operator==(const ClQueryTokens& other) const
{
    if (m_nFlag != other.m_nFlag || m_strText != other.m_strText || m_tokens.size() != other.m_tokens.size())
        return false;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const CString& a = m_tokens[i];
        const CString& b = other.m_tokens[i];
        // Comparing the lengths first keeps memcmp within both strings.
        if (a.GetLength() != b.GetLength() || std::memcmp(a.GetString(), b.GetString(), a.GetLength()) != 0)
            return false;
    }
    return true;
}
