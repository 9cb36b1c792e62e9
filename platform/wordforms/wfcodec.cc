/*
 * Converts words between Windows-1251 bytes and the encoding a dictionary is written in.
 * ForSetName has to choose the kind first, since a codec that has not been through it converts as
 * UTF-8, the member's default. ToDict and FromDict then switch on that kind: UTF-8 goes through
 * the shared code page routines, Windows-1251 is copied, and KOI8-R goes one byte at a time with
 * Unicode as the middle step. Both report a character without a counterpart by returning false.
 */
#include "platform/wordforms/wfcodec.h"

#include <cstdint>

#include "platform/win/codepage.h"

namespace {

// KOI8-R 0xC0-0xDF are the small letters in this order, 0xE0-0xFF the
// capitals in the same order; 0xA3 is ё and 0xB3 Ё. The other upper bytes
// are box-drawing and signs, which no dictionary word holds.
constexpr char16_t kKoi8Letters[] = u"юабцдефгхийклмнопярстужвьызшэщчъ";
constexpr char16_t kSmallToCapital = 0x20;  // а-я to А-Я in Unicode

bool Koi8ToUnicode(uint8_t byte, char16_t* ch)
{
    if (byte < 0x80) {
        *ch = byte;
        return true;
    }
    if (byte == 0xA3 || byte == 0xB3) {
        *ch = byte == 0xA3 ? u'ё' : u'Ё';
        return true;
    }
    // The two ё bytes lie below 0xC0, so they have to be tested before this line turns the rest of
    // that range away.
    if (byte < 0xC0)
        return false;
    // The low five bits give the same index for both cases: 0xC1 and 0xE1 both give 1, "а"
    // (U+0430), and the second becomes "А" (U+0410) by subtracting 0x20.
    const char16_t small = kKoi8Letters[(byte - 0xC0) & 0x1F];
    *ch = byte < 0xE0 ? small : static_cast<char16_t>(small - kSmallToCapital);
    return true;
}

bool UnicodeToKoi8(char16_t ch, uint8_t* byte)
{
    if (ch < 0x80) {
        *byte = static_cast<uint8_t>(ch);
        return true;
    }
    if (ch == u'ё' || ch == u'Ё') {
        *byte = ch == u'ё' ? 0xA3 : 0xB3;
        return true;
    }
    const bool capital = ch >= u'А' && ch <= u'Я';
    // A character that is no Russian letter passes through unchanged, matches nothing in the loop
    // and ends in false.
    const char16_t small = capital ? static_cast<char16_t>(ch + kSmallToCapital) : ch;
    for (int i = 0; i < 32; ++i) {
        if (kKoi8Letters[i] == small) {
            *byte = static_cast<uint8_t>((capital ? 0xE0 : 0xC0) + i);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string WfLowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(Cp1251FoldCase(static_cast<uint8_t>(c)));
    return lowered;
}

bool ClWfCodec::ForSetName(std::string_view setName, ClWfCodec* codec)
{
    if (Cp1251EqualNoCase(setName, "UTF-8"))
        codec->m_kind = Kind::kUtf8;
    else if (Cp1251EqualNoCase(setName, "KOI8-R"))
        codec->m_kind = Kind::kKoi8r;
    else if (Cp1251EqualNoCase(setName, "microsoft-cp1251") || Cp1251EqualNoCase(setName, "CP1251") ||
             Cp1251EqualNoCase(setName, "windows-1251"))
        codec->m_kind = Kind::kCp1251;
    else
        return false;
    return true;
}

bool ClWfCodec::ToDict(std::string_view ansi, std::string* out) const
{
    // Cleared before the input is read, so ansi must not be a view of *out.
    out->clear();
    for (const char c : ansi) {
        // Tested ahead of the switch because the Windows-1251 case below copies the bytes without
        // looking at them.
        if (static_cast<uint8_t>(c) == 0x98)  // unassigned in Windows-1251
            return false;
    }
    switch (m_kind) {
    case Kind::kUtf8:
        *out = AnsiToUtf8(ansi);
        return true;
    case Kind::kCp1251:
        out->assign(ansi);
        return true;
    case Kind::kKoi8r:
        out->reserve(ansi.size());
        for (const char c : ansi) {
            uint8_t byte = 0;
            if (!UnicodeToKoi8(Cp1251ToUnicode(static_cast<uint8_t>(c)), &byte))
                return false;
            out->push_back(static_cast<char>(byte));
        }
        return true;
    }
    return false;
}

bool ClWfCodec::FromDict(std::string_view text, std::string* out) const
{
    out->clear();
    switch (m_kind) {
    case Kind::kUtf8: {
        bool lossless = true;
        *out = Utf8ToAnsi(text, &lossless);
        // *out is already filled here even when the conversion lost something, so callers must go
        // by the return value.
        return lossless;
    }
    case Kind::kCp1251:
        out->assign(text);
        return true;
    case Kind::kKoi8r:
        out->reserve(text.size());
        for (const char c : text) {
            char16_t ch = 0;
            uint8_t byte = 0;
            if (!Koi8ToUnicode(static_cast<uint8_t>(c), &ch) || !UnicodeToCp1251(ch, &byte))
                return false;
            out->push_back(static_cast<char>(byte));
        }
        return true;
    }
    return false;
}
