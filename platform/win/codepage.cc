/*
 * Converts text between UTF-16, UTF-8 and the single-byte code pages 1251 and 866, with Unicode as
 * the bridge between each pair. The two Win32-style calls check their arguments, then decode one
 * character at a time into a ClUnitSink, which writes or merely counts, and Finish turns its state
 * into a return value. The OEM/ANSI calls map byte to byte through a conversion function passed to
 * a shared loop. The string helpers need no sink because their output grows; those that can lose
 * characters report it through an optional flag.
 */
#include "platform/win/codepage.h"

#include <climits>
#include <cstring>

#include "platform/win/codepage_utf.h"
#include "platform/win/hresult.h"

namespace {

enum class ClCodePage { Cp1251, Cp866, Utf8 };

// CP_ACP and CP_OEMCP are fixed to 1251 and 866 here, whatever the host's locale. An unknown code
// page returns false and leaves *page unset, so callers must stop there.
bool ResolveCodePage(UINT codePage, ClCodePage* page)
{
    switch (codePage) {
    case CP_ACP:
    case 1251:
        *page = ClCodePage::Cp1251;
        return true;
    case CP_OEMCP:
    case 866:
        *page = ClCodePage::Cp866;
        return true;
    case CP_UTF8:
        *page = ClCodePage::Utf8;
        return true;
    default:
        return false;
    }
}

// Collects output units into a caller's buffer of fixed capacity, or only
// counts them when there is no buffer. Never writes past the capacity.
template <class T>
class ClUnitSink {
public:
    ClUnitSink(T* dst, size_t capacity) : m_dst(dst), m_capacity(capacity) {}

    // Takes the units of one character together, so a character is stored whole or not at all.
    // With capacity 1, a surrogate pair sets the overflow flag and writes nothing, though
    // characters stored earlier stay in the buffer.
    void Put(const T* units, size_t n)
    {
        if (m_dst) {
            // m_count never exceeds m_capacity while there is a buffer, so this subtraction can't
            // wrap, whereas m_count + n might.
            if (n > m_capacity - m_count) {
                m_overflow = true;
                return;
            }
            std::memcpy(m_dst + m_count, units, n * sizeof(T));
        }
        m_count += n;
    }
    bool Overflowed() const { return m_overflow; }
    size_t Count() const { return m_count; }

private:
    T* m_dst;
    size_t m_capacity;
    size_t m_count = 0;
    bool m_overflow = false;
};

// Returns 0 so that a caller can set the error and return in one statement.
int Fail(DWORD err)
{
    SetLastError(err);
    return 0;
}

template <class T>
int Finish(const ClUnitSink<T>& sink)
{
    if (sink.Overflowed())
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    // The count is a size_t but the result an int: a larger one would come out negative or cut
    // short.
    if (sink.Count() > static_cast<size_t>(INT_MAX))
        return Fail(ERROR_INVALID_PARAMETER);
    return static_cast<int>(sink.Count());
}

size_t WideLength(const WCHAR* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// One 866 byte as its 1251 byte, '?' when the character has none.
char OemByteToAnsi(char c)
{
    uint8_t out;
    // 866 byte 0x80 becomes U+0410 and then 1251 byte 0xC0. out is read only when the mapping
    // succeeded, as it is unset otherwise.
    return UnicodeToCp1251(Cp866ToUnicode(static_cast<uint8_t>(c)), &out) ? static_cast<char>(out) : '?';
}

char AnsiByteToOem(char c)
{
    uint8_t out;
    return UnicodeToCp866(Cp1251ToUnicode(static_cast<uint8_t>(c)), &out) ? static_cast<char>(out) : '?';
}

// len bytes of src through convert into dst (which may be src).
BOOL ConvertBytes(const char* src, char* dst, DWORD len, char (*convert)(char))
{
    if (!src || !dst)
        return FALSE;
    // Works in place because each byte yields exactly one byte and is read before its slot is
    // written. A NUL is converted like other bytes, and len 0 succeeds without writing.
    for (DWORD i = 0; i < len; ++i)
        dst[i] = convert(src[i]);
    return TRUE;
}

// The text src through convert into dst (which may be src), with its NUL.
BOOL ConvertText(const char* src, char* dst, char (*convert)(char))
{
    if (!src || !dst)
        return FALSE;
    // There is no size to check against: dst must have room for the whole text and its NUL.
    size_t i = 0;
    for (; src[i]; ++i)
        dst[i] = convert(src[i]);
    dst[i] = '\0';
    return TRUE;
}

// Appends the 1251 byte of cp to out, or '?' when it has none (clearing
// *exact).
void AppendAnsi(std::string& out, char32_t cp, bool* exact)
{
    uint8_t byte;
    // The range test must come before the cast: U+10410 would otherwise be cut to U+0410 and pass
    // as a Cyrillic letter.
    if (cp <= 0xFFFF && UnicodeToCp1251(static_cast<WCHAR>(cp), &byte)) {
        out.push_back(static_cast<char>(byte));
    } else {
        out.push_back('?');
        *exact = false;
    }
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen)
{
    ClCodePage page;
    if (!ResolveCodePage(codePage, &page))
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~MB_PRECOMPOSED)
        return Fail(ERROR_INVALID_FLAGS);
    // An empty source is an error, not an empty result, and -1 is the one negative length
    // accepted. A dstLen of 0 asks for the needed size, even when dst is given.
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst))
        return Fail(ERROR_INVALID_PARAMETER);

    // With -1 the terminator is converted and counted too: "ab" gives 3.
    const size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    ClUnitSink<WCHAR> sink(dstLen > 0 ? dst : nullptr, static_cast<size_t>(dstLen));
    const char* const limit = src + n;
    for (const char* p = src; p < limit && !sink.Overflowed();) {
        WCHAR units[2];
        size_t count = 1;
        const uint8_t byte = static_cast<uint8_t>(*p);
        if (page == ClCodePage::Cp1251) {
            units[0] = Cp1251ToUnicode(byte);
            ++p;
        } else if (page == ClCodePage::Cp866) {
            units[0] = Cp866ToUnicode(byte);
            ++p;
        } else {
            const ClDecodedChar d = DecodeUtf8(p, limit);
            count = EncodeUtf16(d.m_cp, units);
            p += d.m_units;
        }
        sink.Put(units, count);
    }
    return Finish(sink);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, BOOL* usedDefault)
{
    ClCodePage page;
    if (!ResolveCodePage(codePage, &page))
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~WC_NO_BEST_FIT_CHARS)
        return Fail(ERROR_INVALID_FLAGS);
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst))
        return Fail(ERROR_INVALID_PARAMETER);
    // UTF-8 can encode every character, so the default-character arguments are refused, as in
    // Win32.
    if (page == ClCodePage::Utf8 && (defaultChar || usedDefault))
        return Fail(ERROR_INVALID_PARAMETER);

    const size_t n = srcLen == -1 ? WideLength(src) + 1 : static_cast<size_t>(srcLen);
    const char fallback = defaultChar ? defaultChar[0] : '?';
    bool defaulted = false;
    ClUnitSink<char> sink(dstLen > 0 ? dst : nullptr, static_cast<size_t>(dstLen));
    const WCHAR* const limit = src + n;
    for (const WCHAR* p = src; p < limit && !sink.Overflowed();) {
        if (page == ClCodePage::Utf8) {
            const ClDecodedChar d = DecodeUtf16(p, limit);
            char bytes[4];
            // The encoder fills bytes while the arguments are evaluated, so Put sees the finished
            // sequence.
            sink.Put(bytes, EncodeUtf8(d.m_cp, bytes));
            p += d.m_units;
            continue;
        }
        // Each 16-bit unit on its own: a surrogate has no byte in either
        // code page, so a pair gives two default characters.
        uint8_t byte;
        const bool mapped = page == ClCodePage::Cp1251 ? UnicodeToCp1251(*p, &byte) : UnicodeToCp866(*p, &byte);
        char out = mapped ? static_cast<char>(byte) : fallback;
        defaulted |= !mapped;
        sink.Put(&out, 1);
        ++p;
    }
    // Also set when the buffer overflowed, but then it covers just the units examined up to that
    // point. The early error returns leave it untouched.
    if (usedDefault)
        *usedDefault = defaulted ? TRUE : FALSE;
    return Finish(sink);
}

BOOL OemToCharBuffA(const char* src, char* dst, DWORD len) { return ConvertBytes(src, dst, len, OemByteToAnsi); }

BOOL CharToOemBuffA(const char* src, char* dst, DWORD len) { return ConvertBytes(src, dst, len, AnsiByteToOem); }

BOOL OemToCharA(const char* src, char* dst) { return ConvertText(src, dst, OemByteToAnsi); }

BOOL CharToOemA(const char* src, char* dst) { return ConvertText(src, dst, AnsiByteToOem); }

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string out;
    // A starting size, not a limit: Cyrillic letters take two bytes, but a character such as
    // U+20AC takes three.
    out.reserve(ansi.size() * 2);
    for (char c : ansi)
        AppendUtf8(out, Cp1251ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

// A character beyond U+FFFF gives one '?' here, but two in Utf16ToAnsi. A '?' already in the text
// maps to itself and keeps the result lossless.
std::string Utf8ToAnsi(std::string_view utf8, bool* lossless)
{
    std::string out;
    out.reserve(utf8.size());
    bool exact = true;
    const char* const limit = utf8.data() + utf8.size();
    for (const char* p = utf8.data(); p < limit;) {
        const ClDecodedChar d = DecodeUtf8(p, limit);
        p += d.m_units;
        AppendAnsi(out, d.m_cp, &exact);  // a malformed sequence decodes as U+FFFD: '?'
    }
    if (lossless)
        *lossless = exact;
    return out;
}

std::u16string AnsiToUtf16(std::string_view ansi)
{
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        out.push_back(Cp1251ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, bool* lossless)
{
    std::string out;
    out.reserve(text.size());
    bool exact = true;
    for (WCHAR ch : text)
        AppendAnsi(out, ch, &exact);  // each unit on its own: a surrogate pair gives two '?'
    if (lossless)
        *lossless = exact;
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const char* const limit = utf8.data() + utf8.size();
    for (const char* p = utf8.data(); p < limit;) {
        const ClDecodedChar d = DecodeUtf8(p, limit);
        WCHAR units[2];
        out.append(units, EncodeUtf16(d.m_cp, units));
        p += d.m_units;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Three bytes per unit is enough: a surrogate pair takes four bytes for its two units.
    out.reserve(text.size() * 3);
    const WCHAR* const limit = text.data() + text.size();
    for (const WCHAR* p = text.data(); p < limit;) {
        const ClDecodedChar d = DecodeUtf16(p, limit);
        AppendUtf8(out, d.m_cp);
        p += d.m_units;
    }
    return out;
}

bool Cp1251EqualNoCase(std::string_view a, std::string_view b)
{
    // One byte is one character in 1251, so texts of different length can't match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Cp1251FoldCase(static_cast<uint8_t>(a[i])) != Cp1251FoldCase(static_cast<uint8_t>(b[i])))
            return false;
    }
    return true;
}
