// Splitting texts and searching words: SfcParseString in its two forms and
// SfcTextSearch.
#pragma once

#include "platform/framework/collections.h"

// The default separators and blanks of the array form: blank, comma, dot,
// minus, backslash, slash, vertical bar, ampersand and percent.
extern const char kSfcDefaultSeparators[];

// Splits text at separator into the out texts that follow, up to a null:
// each gets the text up to the next separator, trimmed of blanks on both
// sides; the last part goes to the current out text and ends the parsing;
// text left over when the out texts run out is dropped. Out texts after the
// last part are emptied. Returns the number of parts the text gave; 0 for
// a null text (the out texts are left alone).
int SfcParseString(LPCSTR text, char separator, CString* out, ...);

// Splits text into tokens, replacing the array's contents:
//   - with quotes on, "" gives one " (also inside quotes); a " that starts
//     an empty token opens a quoted token, kept whole up to the next ";
//     a " inside an unquoted token ends it and opens a quoted one;
//   - a blank ends a non-empty token and is otherwise skipped;
//   - a separator that is not a blank ends the current token, even an empty one;
//   - any other character is added to the token; a non-empty token at the end is added.
// Separators and blanks default (null) to kSfcDefaultSeparators. Returns
// the number of tokens; -1 for a null text or array.
int SfcParseString(LPCSTR text, CStringArray* array, LPCSTR separators, LPCSTR blanks, BOOL quotes);

constexpr UINT SFC_TS_FIRSTWORD = 1;     // the pattern's first word must come first
constexpr UINT SFC_TS_WHOLEWORDS = 2;    // words match whole words, else any part of the text
constexpr UINT SFC_TS_CASESENSITIVE = 4; // else both texts are compared in lower case

// 1 when every word of pattern is found in text under the flags, else 0.
// Whole words: the pattern is split with quotes on and the text with
// quotes off (defaults); both need a word. Otherwise the pattern is split at
// blanks with quotes on and its words are looked for inside the text.
int SfcTextSearch(LPCSTR text, LPCSTR pattern, UINT flags);
