// ClStrArray and ClDWordArray: a list of texts and a list of 32-bit
// numbers that can be parsed from a text, compared as a prefix of another
// list, and joined back into a text.
//
// Parse: one separator at the very start of the text is skipped, then the
// text is cut at every separator (the separators are a set of characters).
// Every part becomes an element, empty ones too, except that the part after
// the last separator is always added as a text but added as a number only
// when it is not empty. An empty text gives no elements. Numbers are read
// with the usual prefixes ("0x" hexadecimal, a leading 0 octal, else
// decimal); an empty part reads as 0.
//
// Combination (out, first, last, separator): appends the elements first..
// last (last -1 or past the end: the last element; first below 0: the
// first element) to *out, the separator before each one except the first
// when *out was empty at the start. Numbers are written as "0x" and
// lower-case hexadecimal digits. Returns out; null for a null out; when
// first is after last, out unchanged for texts and null for numbers.
#pragma once

#include "platform/framework/collections.h"

class ClStrArray : public CStringArray {
public:
    ClStrArray() = default;
    ClStrArray(const ClStrArray& other);
    ClStrArray& operator=(const ClStrArray& other);
    virtual ~ClStrArray();

    // Copies every element; 0 for null, else 1.
    int _Copy(const ClStrArray* other);
    // TRUE when other's elements equal this one's first ones, in order
    // (case-sensitive); TRUE for an empty other, FALSE for null or a longer one.
    BOOL IsNesting(const ClStrArray* other) const;
    // 0 for a null text or separators, else 1.
    int Parse(LPCSTR text, LPCSTR separators);
    void RemoveEmpty();
    CString* Combination(CString* out, int first, int last, LPCSTR separator) const;
    // The element as a new text; empty for an index outside the list.
    CString GetText(int index) const;
};

class ClDWordArray : public CDWordArray {
public:
    ClDWordArray() = default;
    ClDWordArray(const ClDWordArray& other);
    ClDWordArray& operator=(const ClDWordArray& other);
    virtual ~ClDWordArray();

    int _Copy(const ClDWordArray* other);
    BOOL IsNesting(const ClDWordArray* other) const;
    int Parse(LPCSTR text, LPCSTR separators);
    // Removes the zeros.
    void RemoveEmpty();
    CString* Combination(CString* out, int first, int last, LPCSTR separator) const;
};

// A number as the Windows C library's strtoul reads it into 32 bits (base
// prefixes, a sign, saturation at 0xFFFFFFFF); 0 for no digits.
DWORD SfcReadNumber(LPCSTR text);
