/*
 * Settles a page's charset, renames its declarations, then recodes the bytes. FindDeclarations
 * gives places in the page, which serve twice: the first one names the charset, and all of them
 * are cut out for the new name. The helpers keep no state, and ClPageTo1251 calls them in that
 * order. Decoding runs on the already renamed text, so the places must be used before it.
 */
#include "tools/htmlbase/pagecharset.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/win/codepage.h"

namespace {

// kUnknown means that nothing has settled the charset yet and the bytes must decide; kOther is a
// declared name that makes the conversion fail.
enum class ClCharset { kUnknown, kUtf8, kCp1251, kLatin1, kOther };

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kTarget = "windows-1251";
// How far the declarations are looked for.
constexpr size_t kHeadScan = 8192;

// Changes bytes in place and never the length, so an offset found in the lowered copy is valid in
// the original page. The unsigned char parameter keeps bytes above 0x7F from reaching tolower as
// negative values.
std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// ASCII names share the Latin-1 path: bytes below 0x80 come out the same, and a higher byte is
// still read as a character instead of failing.
ClCharset CharsetOfName(std::string_view name)
{
    const std::string lower = Lower(name);
    if (lower == "utf-8" || lower == "utf8")
        return ClCharset::kUtf8;
    if (lower == "windows-1251" || lower == "cp1251" || lower == "x-cp1251" || lower == "win-1251")
        return ClCharset::kCp1251;
    if (lower == "iso-8859-1" || lower == "latin1" || lower == "us-ascii" || lower == "ascii")
        return ClCharset::kLatin1;
    return ClCharset::kOther;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
}

// A place in the text where a charset name is declared.
struct ClDeclared {
    // Both fields count bytes of the page as passed to FindDeclarations, which is after a
    // byte-order mark was removed.
    size_t m_at;
    size_t m_length;
};

// After key (at its end) in text: blanks, "=", blanks, an optional quote,
// the name. False when no name follows.
bool NameAfter(const std::string& lower, size_t at, size_t end, ClDeclared* found)
{
    while (at < end && std::isspace(static_cast<unsigned char>(lower[at])))
        ++at;
    if (at >= end || lower[at] != '=')
        return false;
    ++at;
    while (at < end && std::isspace(static_cast<unsigned char>(lower[at])))
        ++at;
    if (at < end && (lower[at] == '"' || lower[at] == '\''))
        ++at;
    size_t stop = at;
    while (stop < end && IsNameChar(lower[stop]))
        ++stop;
    // An empty value such as charset="" stops here, so it is neither used as a name nor rewritten.
    if (stop == at)
        return false;
    *found = {at, stop - at};
    return true;
}

// The declarations in the page's head: the XML declaration's encoding and
// each meta element's charset, in text order.
std::vector<ClDeclared> FindDeclarations(std::string_view page)
{
    // A declaration past this limit is neither obeyed nor rewritten.
    const std::string lower = Lower(page.substr(0, std::min(page.size(), kHeadScan)));
    std::vector<ClDeclared> found;
    if (lower.rfind("<?xml", 0) == 0) {
        const size_t end = lower.find("?>");
        const size_t key = lower.find("encoding", 0);
        ClDeclared name{};
        // A missing key is npos, which is never below end, so this one comparison covers both "not
        // found" and "found after the declaration". The 8 skips the word "encoding".
        if (end != std::string::npos && key < end && NameAfter(lower, key + 8, end, &name))
            found.push_back(name);
    }
    for (size_t tag = lower.find("<meta"); tag != std::string::npos; tag = lower.find("<meta", tag + 5)) {
        // A meta element whose ">" lies beyond the scanned head ends the search, since its extent
        // is unknown.
        const size_t end = lower.find('>', tag);
        if (end == std::string::npos)
            break;
        // Goes on to the next "charset" when no name follows the first: in <meta name="charset"
        // content="text/html; charset=utf-8"> the first is followed by a quote and only the second
        // gives a name. A missing key is npos, which ends the loop.
        for (size_t key = lower.find("charset", tag); key < end; key = lower.find("charset", key + 7)) {
            ClDeclared name{};
            if (NameAfter(lower, key + 7, end, &name)) {
                found.push_back(name);
                break;
            }
        }
    }
    return found;
}

// One code point from UTF-8 at text[*at]; false for an invalid sequence.
bool NextUtf8(std::string_view text, size_t* at, uint32_t* point)
{
    // *at moves only on success, so after a failure it still points at the bad sequence's lead
    // byte, which ClPageTo1251 reports. Example: D0 96 gives 0x10 from the lead and 0x16 from the
    // next byte, so 0x10 << 6 | 0x16 = 0x416.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(*at);
    int extra = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
        *point = lead;
        ++*at;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    // The sequence's last byte is at *at + extra; a text cut off inside a character fails here
    // before any read past its end.
    if (*at + extra >= text.size())
        return false;
    for (int i = 1; i <= extra; ++i) {
        const uint8_t next = byte(*at + i);
        if ((next & 0xC0) != 0x80)
            return false;
        value = value << 6 | (next & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below the least value 0x800), values past the
    // Unicode range and surrogates.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *point = value;
    *at += extra + 1;
    return true;
}

// The end of the run of ASCII bytes that starts at `at`: a page is mostly
// markup, and those bytes need no decoding.
size_t AsciiRunEnd(std::string_view text, size_t at)
{
    while (at < text.size() && static_cast<uint8_t>(text[at]) < 0x80)
        ++at;
    return at;
}

// A pure ASCII page gives false although it is valid UTF-8; its bytes are the same in
// Windows-1251, so the caller can take it without decoding.
bool ValidUtf8WithNonAscii(std::string_view text)
{
    bool nonAscii = false;
    for (size_t at = AsciiRunEnd(text, 0); at < text.size(); at = AsciiRunEnd(text, at)) {
        uint32_t point = 0;
        if (!NextUtf8(text, &at, &point))
            return false;
        nonAscii = nonAscii || point >= 0x80;
    }
    return nonAscii;
}

void AppendPoint(uint32_t point, std::string* out)
{
    uint8_t byte = 0;
    // The limit of 0xFFFF comes before the cast to WCHAR, which would otherwise cut U+10416 down
    // to U+0416 and write a wrong letter. U+FFFD is kept from the conversion and is written as
    // "&#65533;".
    if (point < 0x80) {
        out->push_back(static_cast<char>(point));
    } else if (point <= 0xFFFF && point != 0xFFFD && UnicodeToCp1251(static_cast<WCHAR>(point), &byte)) {
        out->push_back(static_cast<char>(byte));
    } else {
        *out += "&#" + std::to_string(point) + ";";
    }
}

}  // namespace

bool ClPageTo1251(std::string_view page, std::string* out, std::string* why)
{
    ClCharset charset = ClCharset::kUnknown;
    if (page.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        page.remove_prefix(kUtf8Bom.size());
        charset = ClCharset::kUtf8;
    }
    const std::vector<ClDeclared> declared = FindDeclarations(page);
    // A byte-order mark outranks any declared name, even an unsupported one, but the declarations
    // are still rewritten below. Without a mark the first declaration decides, and later ones that
    // disagree are ignored.
    if (charset == ClCharset::kUnknown && !declared.empty()) {
        const ClDeclared& first = declared.front();
        charset = CharsetOfName(page.substr(first.m_at, first.m_length));
        if (charset == ClCharset::kOther) {
            *why = "кодировка не поддерживается: " + std::string(page.substr(first.m_at, first.m_length));
            return false;
        }
    }
    if (charset == ClCharset::kUnknown)
        charset = ValidUtf8WithNonAscii(page) ? ClCharset::kUtf8 : ClCharset::kCp1251;

    // The declarations' names replaced, then the text converted.
    std::string text;
    text.reserve(page.size());
    size_t from = 0;
    // Relies on the declarations being in text order, since each copy starts where the previous
    // name ended. For charset=utf-8 the five bytes of the name give way to the twelve of
    // "windows-1251".
    for (const ClDeclared& d : declared) {
        text.append(page.substr(from, d.m_at - from));
        text.append(kTarget);
        from = d.m_at + d.m_length;
    }
    text.append(page.substr(from));

    out->clear();
    out->reserve(text.size());
    switch (charset) {
    case ClCharset::kCp1251:
        *out = std::move(text);
        return true;
    // Each Latin-1 byte is its own code point, so 0xE9 goes on as U+00E9, which Windows-1251
    // lacks, and becomes "&#233;".
    case ClCharset::kLatin1:
        for (char c : text)
            AppendPoint(static_cast<uint8_t>(c), out);
        return true;
    default:
        for (size_t at = 0; at < text.size();) {
            const size_t ascii = AsciiRunEnd(text, at);
            if (ascii > at) {
                out->append(text, at, ascii - at);
                at = ascii;
                continue;
            }
            uint32_t point = 0;
            // A page that only declares UTF-8 gets its first validity check here. On failure out
            // holds the part converted so far.
            if (!NextUtf8(text, &at, &point)) {
                *why = "неверная последовательность UTF-8 в байте " + std::to_string(at);
                return false;
            }
            AppendPoint(point, out);
        }
        return true;
    }
}
