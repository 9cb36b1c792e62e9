// The characters and tokens of a typed full-text query (Windows-1251).
//
// Word characters: the quotes 0x27, 0x60 and 0x92, digits, Latin letters,
// every letter of Windows-1251, '*' (a template's end) and '-' (inside a
// compound). Query characters: the word characters and "()&|!". Every
// other character only separates tokens.
//
// Tokens, read from a position up to a limit, never past it:
//   '&', "И", "AND"     and      (the words in capitals only)
//   '|', "ИЛИ", "OR"    or
//   '(' and ')'         brackets
//   a run of word characters, with its quotes trimmed at both ends, marked
//   exact when a '!' stands right before it; a '!' with no word character
//   right after it is dropped.
//
// FndRewriteHyphens rewrites the compounds of a whole text once before its
// tokens are read: soft hyphens (0xAD) go; a compound of letter parts
// (no digit, every part at least 2 characters, longer than 2) becomes
// "((ab-cd)|(ab cd))", the compound itself or its parts side by side, each
// part carrying the compound's '!'; runs of '-' inside a word collapse to
// one and '-' at a word's ends goes, unless the first '-' met stands at an
// end ("-ab" and "ab-" stay as they are).
#pragma once

#include <cstddef>
#include <string>

bool FndIsWordChar(unsigned char c);
bool FndIsQueryChar(unsigned char c);
bool FndIsQuoteChar(unsigned char c);

std::string FndRewriteHyphens(const std::string& text);
// True when word is a compound that the rewrite stands beside its parts
// ("ab-cd" of "((ab-cd)|(ab cd))"): its parts, not the compound, then say
// what the text looks for.
bool FndIsSplitCompound(const std::string& word);

struct ClFndQueryToken {
    enum Kind { END, AND, OR, OPEN, CLOSE, WORD };
    Kind m_kind = END;
    // The word without its quotes and '!' (WORD only).
    std::string m_word;
    bool m_exact = false;
    // Where the token begins and where reading goes on after it.
    size_t m_begin = 0;
    size_t m_next = 0;
};

// The token at or after pos in text[0, limit); END at the limit.
ClFndQueryToken FndReadToken(const std::string& text, size_t pos, size_t limit);
