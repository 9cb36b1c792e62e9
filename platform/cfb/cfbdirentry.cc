/*
 * Converts the class id and name of an entry between memory and the file's little-endian layout,
 * and defines how names are compared. CfbCompareNames folds case through CfbUpperUnit, and the
 * directory sorts and searches with it, so changing either one changes the order of every child
 * list.
 */
#include "platform/cfb/cfbdirentry.h"

void ClCfbDirEntryBytes::GetClsid(CLSID* clsid) const
{
    // The first three fields are numbers and are decoded as such; Data4 is a plain byte array and
    // is copied unchanged.
    const uint8_t* p = m_p + 0x50;
    clsid->Data1 = LeLoad32(p);
    clsid->Data2 = LeLoad16(p + 4);
    clsid->Data3 = LeLoad16(p + 6);
    std::memcpy(clsid->Data4, p + 8, 8);
}

void ClCfbDirEntryBytes::SetClsid(const CLSID& clsid)
{
    uint8_t* p = m_p + 0x50;
    LeStore32(p, clsid.Data1);
    LeStore16(p + 4, clsid.Data2);
    LeStore16(p + 6, clsid.Data3);
    std::memcpy(p + 8, clsid.Data4, 8);
}

void ClCfbDirEntryBytes::SetName(std::u16string_view name)
{
    // Cleared first, which supplies the NUL and leaves nothing of a longer earlier name. "ab" then
    // gets the length 2 * (2 + 1) = 6.
    std::memset(m_p, 0, 64);
    for (size_t i = 0; i < name.size(); ++i)
        LeStore16(m_p + 2 * i, name[i]);
    LeStore16(m_p + 0x40, static_cast<uint16_t>(name.empty() ? 0 : 2 * (name.size() + 1)));
}

char16_t CfbUpperUnit(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    if (c < 0xE0)
        return c;
    if (c <= 0xFE)
        return c == 0xF7 ? c : static_cast<char16_t>(c - 0x20);  // Latin-1, not the division sign
    if (c == 0xFF)
        return 0x178;
    // 0x3C2, the final sigma, is left out: 0x20 below it there is no letter.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
        return static_cast<char16_t>(c - 0x20);  // Greek
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 0x20);  // Cyrillic а-я
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);  // Cyrillic ѐ-џ
    if ((c & 1) && ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)))
        return static_cast<char16_t>(c - 1);  // Cyrillic pairs (Ґ and the rest)
    return c;
}

int CfbCompareNames(std::u16string_view a, std::u16string_view b)
{
    // Length decides before any letter does, so "b" sorts before "AA".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t ua = CfbUpperUnit(a[i]);
        const char16_t ub = CfbUpperUnit(b[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return 0;
}

bool CfbIsValidName(std::u16string_view name)
{
    if (name.empty() || name.size() > kCfbMaxNameUnits)
        return false;
    // Control characters pass, as names such as "\005SummaryInformation" begin with one.
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
            return false;
    return true;
}
