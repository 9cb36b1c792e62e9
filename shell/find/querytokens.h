// ClQueryTokens: the words and operators of a typed query, compared to tell
// a real change of the query from an edit that only moved blanks.
//
// Split reads a text as word, operators, word, operators, ... (either may
// be empty) over three character sets: the token set (apostrophe, digits,
// Latin letters, backquote, the Cyrillic letters of Windows-1251 and
// * ( ) & | ! -), the word set (the token set without ( ) & | !) and the
// operator set (' ( ) & | !). Characters outside the token set separate
// tokens and are dropped. Equality is the flag, the count and each string
// byte for byte (case-sensitive); the text and the flag are always empty
// and 0 here but take part in copies and comparisons.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"

class ClQueryTokens {
public:
    // Replaces the list with the tokens of text (null: none).
    void Split(LPCSTR text);

    bool operator==(const ClQueryTokens& other) const;
    bool operator!=(const ClQueryTokens& other) const { return !(*this == other); }

    const std::vector<CString>& Tokens() const { return m_tokens; }

    // The character classes, for any byte.
    static bool IsTokenChar(unsigned char c);
    static bool IsWordChar(unsigned char c);
    static bool IsOperatorChar(unsigned char c);

private:
    std::vector<CString> m_tokens;
    CString m_strText;
    int m_nFlag = 0;
};
