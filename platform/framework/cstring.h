// CString: the class library's text, a string of Windows-1251 bytes.
//
// The text is held NUL-terminated; a CString never holds a NUL of its own
// (constructing from a pointer stops at the first NUL). Case rules are the
// Windows-1251 ones of platform/win/codepage.h: CompareNoCase compares the
// folded bytes, MakeLower/MakeUpper map Latin and Cyrillic letters. Positions
// and lengths are byte counts. Out-of-range positions are clamped the way
// the class library always did: Mid/Left/Right clamp, Find from past the
// end gives -1, GetAt/SetAt outside the text are programming errors
// (asserted in debug builds; GetAt answers 0 and SetAt does nothing in
// release builds).
//
// GetBuffer(n) hands out a writable buffer of at least n bytes plus the
// terminator; ReleaseBuffer(len) ends the writing (len -1: up to the first
// NUL within the buffer).
#pragma once

#include <cstdarg>
#include <string>

#include "platform/win/types.h"

typedef char TCHAR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;

class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(LPCSTR text);  // null gives the empty text
    CString(LPCSTR text, int length);
    CString(const unsigned char* text);
    CString(LPCWSTR text);  // UTF-16, converted to Windows-1251
    explicit CString(char ch, int repeat = 1);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(const unsigned char* text);
    CString& operator=(LPCWSTR text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    operator LPCTSTR() const { return m_text.c_str(); }
    LPCTSTR GetString() const { return m_text.c_str(); }

    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);
    void Append(LPCSTR text, int length);

    // strcmp order of the bytes (unsigned): <0, 0 or >0.
    int Compare(LPCSTR text) const;
    // Compare after folding both texts to lower case (Windows-1251).
    int CompareNoCase(LPCSTR text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCSTR set) const;
    CString SpanExcluding(LPCSTR set) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    // Whitespace is the C locale's: blank, tab, LF, VT, FF, CR.
    void TrimLeft();
    void TrimLeft(char target);
    void TrimLeft(LPCSTR targets);
    void TrimRight();
    void TrimRight(char target);
    void TrimRight(LPCSTR targets);
    void Trim() { TrimRight(); TrimLeft(); }

    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR set) const;

    // Each returns the number of replacements or removals.
    int Replace(char oldCh, char newCh);
    int Replace(LPCSTR oldText, LPCSTR newText);  // an empty oldText replaces nothing
    int Remove(char ch);
    // Insert at index (clamped to 0..length); returns the new length.
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    // Deletes count bytes from index (clamped); returns the new length.
    int Delete(int index, int count = 1);

    // printf-style formatting; the previous text is replaced.
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args);
    void AppendFormat(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));

    LPSTR GetBuffer(int minLength);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void FreeExtra() { m_text.shrink_to_fit(); }

private:
    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCSTR b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCSTR b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCSTR b);

// Windows-1251 upper and lower case of one byte.
char FrameworkToUpper(char ch);
char FrameworkToLower(char ch);
