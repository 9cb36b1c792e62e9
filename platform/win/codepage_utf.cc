/*
 * Steps over one code point at a time in UTF-8 and UTF-16, and writes one back. A decoder reports
 * how many units it consumed, at least one even for bad input, so a loop that advances by m_units
 * ends at the limit. The encoders choose the length from the value alone; keeping out surrogates
 * and values above U+10FFFF is up to the caller.
 */
#include "platform/win/codepage_utf.h"

namespace {

bool IsContinuation(unsigned char c, unsigned char lo = 0x80, unsigned char hi = 0xBF)
{
    return c >= lo && c <= hi;
}

}  // namespace

ClDecodedChar DecodeUtf8(const char* p, const char* limit)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const size_t avail = static_cast<size_t>(limit - p);
    const unsigned char lead = s[0];
    if (lead < 0x80)
        return {lead, 1, true};

    size_t need;
    char32_t cp;
    // The allowed range of the second byte excludes overlong forms, encoded
    // surrogates and values above U+10FFFF.
    unsigned char secondLo = 0x80, secondHi = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the one-byte
    // invalid case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            secondLo = 0xA0;
        else if (lead == 0xED)
            secondHi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            secondLo = 0x90;
        else if (lead == 0xF4)
            secondHi = 0x8F;
    } else {
        return {kReplacementChar, 1, false};
    }

    // On failure i equals the bytes accepted so far: E2 82 41 gives U+FFFD for two bytes, and 41
    // is decoded next. Testing i against avail first keeps s[i] inside the input.
    for (size_t i = 1; i < need; ++i) {
        const bool ok = i < avail && (i == 1 ? IsContinuation(s[i], secondLo, secondHi) : IsContinuation(s[i]));
        if (!ok)
            return {kReplacementChar, i, false};
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return {cp, need, true};
}

ClDecodedChar DecodeUtf16(const WCHAR* p, const WCHAR* limit)
{
    const char32_t u = p[0];
    if (u < 0xD800 || u > 0xDFFF)
        return {u, 1, true};
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    if (u <= 0xDBFF && p + 1 < limit && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
        return {0x10000 + ((u - 0xD800) << 10) + (p[1] - 0xDC00), 2, true};
    return {kReplacementChar, 1, false};
}

size_t EncodeUtf8(char32_t cp, char* buf)
{
    if (cp < 0x80) {
        buf[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        buf[0] = static_cast<char>(0xC0 | (cp >> 6));
        buf[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        buf[0] = static_cast<char>(0xE0 | (cp >> 12));
        buf[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    buf[0] = static_cast<char>(0xF0 | (cp >> 18));
    buf[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    buf[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    buf[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    char buf[4];
    out.append(buf, EncodeUtf8(cp, buf));
}

size_t EncodeUtf16(char32_t cp, WCHAR* buf)
{
    if (cp < 0x10000) {
        buf[0] = static_cast<WCHAR>(cp);
        return 1;
    }
    // The inverse of the pair step in DecodeUtf16: U+1F600 leaves 0xF600, split into 0x3D and
    // 0x200.
    cp -= 0x10000;
    buf[0] = static_cast<WCHAR>(0xD800 + (cp >> 10));
    buf[1] = static_cast<WCHAR>(0xDC00 + (cp & 0x3FF));
    return 2;
}
