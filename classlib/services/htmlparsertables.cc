// The parser's tables from constants: the Windows-1251 code points of
// platform/win/codepage.h, the reference names and the word and character
// classes of the system's Russian text.
#include "classlib/services/htmlparsertables.h"

#include "platform/win/codepage.h"

namespace {

// The names must be string literals or live as long: the tables keep pointers and views into them,
// not copies.
struct NamedByte {
    BYTE byte;
    const char* names;
};

// Names are separated by "," and may carry blanks, which are trimmed.
constexpr NamedByte kNames[] = {
    {0x22, "quot"},   {0x26, "amp"},           {0x3C, "lt"},     {0x3E, "gt"},     {0x82, "sbquo"},
    {0x84, "bdquo"},  {0x85, "hellip"},        {0x86, "dagger"}, {0x87, "Dagger"}, {0x89, "permil"},
    {0x8B, "lsaquo"}, {0x91, "lsquo"},         {0x92, "rsquo"},  {0x93, "ldquo"},  {0x94, "rdquo"},
    {0x95, "bull"},   {0x96, "ndash"},         {0x97, "mdash"},  {0x99, "trade"},  {0x9B, "rsaquo"},
    {0xA0, "nbsp"},   {0xA4, "curren"},        {0xA6, "brvbar, brkbar"}, {0xA7, "sect"}, {0xA9, "copy"},
    {0xAB, "laquo"},  {0xAC, "not"},           {0xAD, "shy"},    {0xAE, "reg"},    {0xB1, "plusmn"},
    {0xB5, "micro"},  {0xB6, "para"},          {0xB7, "middot"}, {0xBB, "raquo"},
};

// The Cyrillic letters of Windows-1251 below 0xC0 (0xC0-0xFF are all letters).
constexpr BYTE kHighLetters[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D,
                                 0x9E, 0x9F, 0xA1, 0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4,
                                 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};

// 0xAD is left out because WordClassOf gives it a second bit. ScanWord stores 0x96 and 0x97 in the
// word as "-".
constexpr BYTE kJoiners[] = {0x22, 0x24, 0x27, 0x2D, 0x2F, 0x3D, 0x40, 0x5C, 0x5E, 0x5F, 0x60, 0x7E, 0x92, 0x96, 0x97};

// The tag sets match exactly and are asked with upper-case names, so an entry in lower case would
// never be found.
constexpr std::string_view kInlineTags[] = {"A",    "B",     "BASEFONT", "BIG",   "EM",     "FONT",   "I", "INS",
                                            "NOBR", "S",     "SMALL",    "SPAN",  "STRIKE", "STRONG", "U", "WBR"};
constexpr std::string_view kSkipTags[] = {"COMMENT", "DEL", "SCRIPT", "STYLE"};
// The slash is part of the name compared, so opening and closing forms need an entry each.
constexpr std::string_view kLeapTags[] = {"DIV", "/DIV", "H1", "/H1", "H2",    "/H2",    "H3", "/H3", "H4", "/H4",
                                          "H5",  "/H5",  "H6", "/H6", "P",     "/P",     "UL", "/UL", "OL", "/OL",
                                          "LI",  "/LI",  "TABLE", "/TABLE", "TR", "/TR", "TH", "/TH", "TD", "/TD"};

// Takes the byte as an int from 0 to 255; a negative value from a signed char would miss the upper
// half.
bool IsLetter(int c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0)
        return true;
    for (BYTE letter : kHighLetters)
        if (letter == c)
            return true;
    return false;
}

WORD WordClassOf(int c)
{
    // Both bits are needed: ScanWord accepts the byte by the joiner bit, then uses the other to
    // leave it out of the word.
    if (c == 0xAD)
        return SFC_WORD_DROPPED_JOINER | SFC_WORD_JOINER;
    for (BYTE joiner : kJoiners)
        if (joiner == c)
            return SFC_WORD_JOINER;
    if (c >= '0' && c <= '9')
        return SFC_WORD_DIGIT;
    // Must come before the general letter test, which would lose the hexadecimal bit. "C" gets
    // 0x18, "g" gets 0x08.
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
        return SFC_WORD_LETTER | SFC_WORD_HEX_LETTER;
    return IsLetter(c) ? SFC_WORD_LETTER : 0;
}

// The character types of the Russian locale's first type set, as bits of
// our own, then the extra name characters.
BYTE CharClassOf(int c)
{
    BYTE cls = 0;
    // Without this the NUL would pass the control test below and count as white space.
    if (c == 0)
        return 0;
    if (IsLetter(c))
        cls |= SFC_CHAR_ALPHA;
    if (c >= '0' && c <= '9')
        cls |= SFC_CHAR_DIGIT;
    // The classes overlap: a tab is space, blank and control, 0x38 in all. 0xA0 is white too, so
    // RemoveDoubleSpaces folds no-break spaces.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0)
        cls |= SFC_CHAR_SPACE;
    if (c == 0x09 || c == 0x20 || c == 0xA0)
        cls |= SFC_CHAR_BLANK;
    // 0x88 and 0x98 stand for the C1 controls U+0088 and U+0098.
    if (c < 0x20 || c == 0x7F || c == 0x88 || c == 0x98)
        cls |= SFC_CHAR_CONTROL;
    if (c == '.' || c == ':' || c == '-' || c == '#' || c == 0x96 || c == 0x97 || c == 0xAD)
        cls |= SFC_CHAR_NAME_PUNCT;
    // Set here and not in IsLetter: for tag names "_" is alphabetic, for words it is a joiner.
    if (c == '_')
        cls |= SFC_CHAR_ALPHA;
    return cls;
}

// Strips only the blank 0x20 and returns a view into the same characters, so the result lives as
// long as its source.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

const ClSfcHtmlTables& ClSfcHtmlTables::Get()
{
    // A local static is built once even if several threads call first, and the object is const
    // afterwards, so readers need no lock.
    static const ClSfcHtmlTables tables;
    return tables;
}

ClSfcHtmlTables::ClSfcHtmlTables()
{
    // This loop must run before the one over the names, because it writes whole rows and would set
    // their names back to "".
    for (int c = 0; c < 256; ++c) {
        WCHAR unicode = Cp1251ToUnicode(static_cast<uint8_t>(c));
        // Overrides the converter's answer so that both bytes stand for their own number: "&#152;"
        // gives 0x98.
        if (c == 0x88 || c == 0x98)
            unicode = static_cast<WCHAR>(c);
        m_Rows[c] = {unicode, "", WordClassOf(c)};
        m_CharClass[c] = CharClassOf(c);
        // emplace keeps an existing entry, so if two bytes shared a code point the lower byte
        // would win. Keys are Unicode values, not byte values: 8211 finds 0x96, 150 finds nothing.
        m_UnicodeNum.emplace(unicode, static_cast<BYTE>(c));
    }
    for (const NamedByte& named : kNames) {
        m_Rows[named.byte].m_pszNames = named.names;
        std::string_view names = named.names;
        // "brvbar, brkbar" makes two keys for 0xA6; the trim removes the blank after the comma.
        // The last name has no comma, which leaves an empty rest and ends the loop.
        while (!names.empty()) {
            const size_t comma = names.find(',');
            m_UnicodeSym.emplace(Trimmed(names.substr(0, comma)), named.byte);
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        }
    }
    // The sets hold views of the literals above, which last as long as the process.
    m_Tags.insert(std::begin(kInlineTags), std::end(kInlineTags));
    m_SkipTags.insert(std::begin(kSkipTags), std::end(kSkipTags));
    m_LeapTags.insert(std::begin(kLeapTags), std::end(kLeapTags));
}

// When nothing is found, *byte is left as it was. True does not mean a byte other than 0, since
// code point 0 is in the map.
bool ClSfcHtmlTables::ByCodePoint(DWORD codePoint, BYTE* byte) const
{
    const auto found = m_UnicodeNum.find(codePoint);
    if (found == m_UnicodeNum.end())
        return false;
    *byte = found->second;
    return true;
}

// Case matters: "dagger" is 0x86 and "Dagger" is 0x87. The name needs no NUL, so GetSym can pass a
// slice of its input.
bool ClSfcHtmlTables::ByName(std::string_view name, BYTE* byte) const
{
    const auto found = m_UnicodeSym.find(name);
    if (found == m_UnicodeSym.end())
        return false;
    *byte = found->second;
    return true;
}
