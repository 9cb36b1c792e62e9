/*
 * Splits texts into parts or tokens and searches one text for the words of another. The variadic
 * form cuts at a single character and fills the caller's strings; the array form goes through the
 * text once, tracking whether it is inside quotes. SfcTextSearch builds on the array form: it
 * lower-cases both texts unless told not to, splits the pattern and looks for its words.
 */
#include "classlib/services/sfctext.h"

#include <cstdarg>
#include <cstring>
#include <string>

const char kSfcDefaultSeparators[] = " ,.-\\/|&%";

int SfcParseString(LPCSTR text, char separator, CString* out, ...)
{
    if (!text)
        return 0;
    va_list outs;
    va_start(outs, out);
    int set = 0;
    const char* p = text;
    CString* target = out;
    // "a, b" cut at "," with three out texts gives "a", "b" and an emptied third, and returns 2.
    // An empty text still counts as one part.
    for (; target; target = va_arg(outs, CString*)) {
        const char* cut = std::strchr(p, separator);
        *target = cut ? CString(p, static_cast<int>(cut - p)) : CString(p);
        target->Trim();
        ++set;
        if (!cut)
            break;
        p = cut + 1;
    }
    // The parts the text does not reach are empty.
    if (target) {
        // target already holds the last part, so emptying starts with the next one. A null target
        // means the end of the list was read, and va_arg must not go past it.
        while ((target = va_arg(outs, CString*)) != nullptr)
            target->Empty();
    }
    va_end(outs);
    return set;
}

int SfcParseString(LPCSTR text, CStringArray* array, LPCSTR separators, LPCSTR blanks, BOOL quotes)
{
    if (!text || !array)
        return -1;
    array->RemoveAll();
    if (!separators)
        separators = kSfcDefaultSeparators;
    if (!blanks)
        blanks = kSfcDefaultSeparators;
    std::string token;
    bool inQuotes = false;
    auto finish = [&]() {
        array->Add(CString(token.c_str()));
        token.clear();
    };
    for (const char* p = text; *p; ++p) {
        const char ch = *p;
        if (quotes && ch == '"') {
            // Tested before the quote state, so a doubled quote never opens or closes a quoted
            // token.
            if (p[1] == '"') {
                token += '"';
                ++p;
            } else if (inQuotes) {
                finish();
                inQuotes = false;
            } else {
                // A quote also ends the token before it: ab"c d"e gives "ab", "c d" and "e".
                if (!token.empty())
                    finish();
                inQuotes = true;
            }
        } else if (inQuotes) {
            // Blanks are tested before separators, so a character in both sets never makes an
            // empty token. "a,,b" gives "a", "", "b" with separator "," and blank " ", but only
            // "a" and "b" with the defaults.
            token += ch;
        } else if (std::strchr(blanks, ch)) {
            if (!token.empty())
                finish();
        } else if (std::strchr(separators, ch)) {
            finish();
        } else {
            token += ch;
        }
    }
    // Also adds the text of a quote that was never closed.
    if (!token.empty())
        finish();
    return static_cast<int>(array->GetSize());
}

namespace {

bool HasToken(const CStringArray& tokens, const CString& word)
{
    for (INT_PTR i = 0; i < tokens.GetSize(); ++i) {
        if (tokens[i] == word)
            return true;
    }
    return false;
}

}  // namespace

int SfcTextSearch(LPCSTR text, LPCSTR pattern, UINT flags)
{
    if (!text || !pattern)
        return 0;
    CString haystack(text), needle(pattern);
    if (!(flags & SFC_TS_CASESENSITIVE)) {
        haystack.MakeLower();
        needle.MakeLower();
    }
    CStringArray words;
    if (flags & SFC_TS_WHOLEWORDS) {
        CStringArray textWords;
        // For the text "red-green", the pattern "green" equals a token and matches, while "gree"
        // matches only without SFC_TS_WHOLEWORDS.
        if (SfcParseString(needle, &words, nullptr, nullptr, TRUE) < 1 ||
            SfcParseString(haystack, &textWords, nullptr, nullptr, FALSE) < 1)
            return 0;
        INT_PTR next = 0;
        if (flags & SFC_TS_FIRSTWORD) {
            if (words[0] != textWords[0])
                return 0;
            next = 1;
        }
        for (; next < words.GetSize(); ++next) {
            if (!words[next].IsEmpty() && !HasToken(textWords, words[next]))
                return 0;
        }
        return 1;
    }
    if (SfcParseString(needle, &words, " ", " ", TRUE) < 1)
        return 0;
    INT_PTR next = 0;
    if (flags & SFC_TS_FIRSTWORD) {
        // Compares only the start of the text, so "ab" also matches "abc".
        if (haystack.Left(words[0].GetLength()) != words[0])
            return 0;
        next = 1;
    }
    for (; next < words.GetSize(); ++next) {
        if (!words[next].IsEmpty() && haystack.Find(words[next]) < 0)
            return 0;
    }
    return 1;
}
