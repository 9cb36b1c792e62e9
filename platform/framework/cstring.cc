/*
 * Implements a byte string on top of m_text, with case folding by code page 1251. Null text
 * pointers count as empty text, and out-of-range positions are clamped or refused instead of
 * reaching the underlying string, where they could throw. The text is meant to hold no NUL inside,
 * because comparisons and span searches stop at the first one. GetBuffer and GetBufferSetLength
 * suspend that rule while a caller writes directly, and ReleaseBuffer restores it.
 */
#include "platform/framework/cstring.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "platform/win/codepage.h"

namespace {

const char kWhitespace[] = " \t\n\v\f\r";

// The upper-case table is the inverse of the platform's lower-case fold.
struct UpperTable {
    uint8_t m_upper[256];
    UpperTable()
    {
        // Every byte first maps to itself, so those without a case pair stay unchanged. The second
        // loop then reverses the fold: 'A' (65) folds to 'a' (97), so m_upper[97] becomes 65.
        for (int c = 0; c < 256; ++c)
            m_upper[c] = static_cast<uint8_t>(c);
        for (int c = 0; c < 256; ++c) {
            uint8_t lower = Cp1251FoldCase(static_cast<uint8_t>(c));
            if (lower != c)
                m_upper[lower] = static_cast<uint8_t>(c);
        }
    }
};

int CompareBytes(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "");
}

}  // namespace

char FrameworkToUpper(char ch)
{
    static const UpperTable table;
    // The cast to uint8_t matters: where char is signed, bytes from 128 up would be negative
    // indexes.
    return static_cast<char>(table.m_upper[static_cast<uint8_t>(ch)]);
}

char FrameworkToLower(char ch)
{
    return static_cast<char>(Cp1251FoldCase(static_cast<uint8_t>(ch)));
}

CString::CString(LPCSTR text) : m_text(text ? text : "") {}

CString::CString(LPCSTR text, int length)
{
    // Stops at length or at the first NUL, whichever comes first: "abc" with length 10 gives 3
    // characters, and a text without a NUL is read no further than length.
    if (text && length > 0)
        m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCSTR>(text)) {}

CString::CString(LPCWSTR text)
{
    if (text)
        m_text = Utf16ToAnsi(std::u16string_view(text));
}

CString::CString(char ch, int repeat)
{
    if (ch != '\0' && repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCSTR text)
{
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator=(const unsigned char* text)
{
    return *this = reinterpret_cast<LPCSTR>(text);
}

CString& CString::operator=(LPCWSTR text)
{
    return *this = CString(text);
}

CString& CString::operator=(char ch)
{
    // Goes through the character constructor, so assigning NUL empties the string.
    return *this = CString(ch);
}

char CString::GetAt(int index) const
{
    assert(index >= 0 && index < GetLength());
    // Still needed after the assert, which is gone when NDEBUG is defined.
    if (index < 0 || index >= GetLength())
        return '\0';
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    // A NUL is refused because it would cut the text short for every reader that stops at one.
    assert(index >= 0 && index < GetLength() && ch != '\0');
    if (index < 0 || index >= GetLength() || ch == '\0')
        return;
    m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text)
{
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char ch)
{
    if (ch != '\0')
        m_text += ch;
    return *this;
}

void CString::Append(LPCSTR text, int length)
{
    if (text && length > 0)
        m_text.append(text, strnlen(text, static_cast<size_t>(length)));
}

int CString::Compare(LPCSTR text) const
{
    return CompareBytes(m_text.c_str(), text);
}

// Returns the difference of the first folded bytes that differ: "ab" against "AC" gives 98 - 99 =
// -1. The bytes are read unsigned, so those from 128 up sort after ASCII. A shorter text sorts
// first, as its closing 0 meets a larger byte.
int CString::CompareNoCase(LPCSTR text) const
{
    const uint8_t* a = reinterpret_cast<const uint8_t*>(m_text.c_str());
    const uint8_t* b = reinterpret_cast<const uint8_t*>(text ? text : "");
    for (;; ++a, ++b) {
        int ca = Cp1251FoldCase(*a);
        int cb = Cp1251FoldCase(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    // Asks for more than can remain; the other overload cuts the count.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    // first is limited before count, so that GetLength() - first cannot go negative. Comparing
    // with that difference also avoids overflow in first + count. On "hello", Mid(3, 10) becomes
    // first 3, count 2 and gives "lo"; Mid(9, 1) gives an empty string, where substr alone would
    // throw.
    if (first > GetLength())
        first = GetLength();
    if (count > GetLength() - first)
        count = GetLength() - first;
    CString out;
    out.m_text = m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return out;
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    if (count < 0)
        count = 0;
    if (count > GetLength())
        count = GetLength();
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCSTR set) const
{
    return Left(static_cast<int>(std::strspn(m_text.c_str(), set ? set : "")));
}

CString CString::SpanExcluding(LPCSTR set) const
{
    // With a null set nothing stops the span, so the whole text comes back; SpanIncluding gives an
    // empty string instead.
    return Left(static_cast<int>(std::strcspn(m_text.c_str(), set ? set : "")));
}

void CString::MakeUpper()
{
    for (char& ch : m_text)
        ch = FrameworkToUpper(ch);
}

void CString::MakeLower()
{
    for (char& ch : m_text)
        ch = FrameworkToLower(ch);
}

void CString::MakeReverse()
{
    m_text.assign(m_text.rbegin(), m_text.rend());
}

void CString::TrimLeft()
{
    TrimLeft(kWhitespace);
}

void CString::TrimLeft(char target)
{
    // A NUL target makes an empty set, which trims nothing.
    const char set[2] = {target, '\0'};
    TrimLeft(set);
}

void CString::TrimLeft(LPCSTR targets)
{
    size_t keep = m_text.find_first_not_of(targets ? targets : "");
    // npos means that every character is in the set, or that the text is empty; either way nothing
    // is kept.
    m_text.erase(0, keep == std::string::npos ? m_text.size() : keep);
}

void CString::TrimRight()
{
    TrimRight(kWhitespace);
}

void CString::TrimRight(char target)
{
    const char set[2] = {target, '\0'};
    TrimRight(set);
}

void CString::TrimRight(LPCSTR targets)
{
    size_t last = m_text.find_last_not_of(targets ? targets : "");
    // last is the final character to keep: for "ab  " it is 1, so the erase starts at 2.
    m_text.erase(last == std::string::npos ? 0 : last + 1);
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength() || ch == '\0')
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub, int start) const
{
    // Unlike the character search, start may equal the length: an empty sub is found there.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_text.rfind(ch);
    return ch == '\0' || at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCSTR set) const
{
    size_t at = m_text.find_first_of(set ? set : "");
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(char oldCh, char newCh)
{
    if (oldCh == '\0' || newCh == '\0')
        return 0;
    int count = 0;
    for (char& ch : m_text) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText)
{
    // An empty oldText would match at every position and the loop would never end.
    if (!oldText || !*oldText)
        return 0;
    const size_t oldLen = std::strlen(oldText);
    // A copy, so that newText may point into this string. oldText may not, since it is read again
    // after each change.
    const std::string with = newText ? newText : "";
    int count = 0;
    // Resumes behind the inserted text, so a replacement containing oldText is not replaced again:
    // "a" to "aa" turns "aa" into "aaaa" with a count of 2.
    for (size_t at = m_text.find(oldText); at != std::string::npos; at = m_text.find(oldText, at + with.size())) {
        m_text.replace(at, oldLen, with);
        ++count;
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch)
{
    const char text[2] = {ch, '\0'};
    return Insert(index, text);
}

int CString::Insert(int index, LPCSTR text)
{
    // Positions outside the text are clamped, so a negative index inserts at the front and one
    // past the end appends. The result is the new length, also when text is null.
    if (index < 0)
        index = 0;
    if (index > GetLength())
        index = GetLength();
    if (text)
        m_text.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    if (index < 0)
        index = 0;
    // A negative index has become 0 with count unchanged, and erase limits count to what remains.
    if (index < GetLength() && count > 0)
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    // The old text goes first, so the arguments must not point into this string.
    m_text.clear();
    if (!format)
        return;
    va_list copy;
    // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
    // real one.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative result is a formatting error; it leaves the string empty, like a format that
    // produces nothing.
    if (needed <= 0)
        return;
    m_text.resize(static_cast<size_t>(needed));
    // needed does not count the closing NUL; the extra 1 lets vsnprintf write it over the string's
    // own terminator. Without it the last character would be lost.
    std::vsnprintf(m_text.data(), static_cast<size_t>(needed) + 1, format, args);
}

void CString::AppendFormat(LPCSTR format, ...)
{
    // Formatted apart and appended afterwards, so here the arguments may point into this string.
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    *this += more;
}

// The text grows with NUL bytes to give the caller room, and GetLength reports the grown size
// until ReleaseBuffer trims it. The pointer is good only until another call changes the string.
LPSTR CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

LPSTR CString::GetBufferSetLength(int length)
{
    // Shortens as well as grows, so text beyond length is lost.
    m_text.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative newLength means up to the first NUL: after GetBuffer(10) and writing "abc" the
    // length becomes 3. A given length is capped at the current size, so this never extends the
    // text.
    size_t length = newLength < 0 ? strnlen(m_text.data(), m_text.size())
                                  : std::min(static_cast<size_t>(newLength), m_text.size());
    m_text.resize(length);
    // The writer may have left NULs inside; the text ends at the first one.
    m_text.resize(strnlen(m_text.data(), m_text.size()));
}

CString operator+(const CString& a, const CString& b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(LPCSTR a, const CString& b)
{
    // The constructor takes a null as empty text, so the result is then just b.
    CString out(a);
    out += b;
    return out;
}

CString operator+(const CString& a, char b)
{
    CString out(a);
    out += b;
    return out;
}

CString operator+(char a, const CString& b)
{
    CString out(a);
    out += b;
    return out;
}

// All of these rest on Compare: case counts, the order is by unsigned byte value ("Z", 90, before
// "a", 97), and a null pointer equals an empty string.
bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
// The operands are swapped to reach Compare, which is harmless because only zero or nonzero
// matters.
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
