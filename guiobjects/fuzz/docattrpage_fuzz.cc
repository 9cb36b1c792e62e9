// Fuzz target: the attribute page built from texts a base supplies, and
// the reading of its links. The input is split at NULs into caption,
// value, caption, value, ...; the first byte of each caption says whether
// the row links. Every text must reach the page as text: the escaped
// texts hold no "<" or ">", and every "&" in them begins a character
// reference; the page has one table row per row. Each piece is also read
// as a link location. No crash, hang or read outside the input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "guiobjects/orvdocattrpage.h"

namespace {

void CheckEscaped(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '<' || text[i] == '>')
            std::abort();
        if (text[i] == '&' && text.Find(';', i) < 0)
            std::abort();
    }
    // Escaping escaped text changes nothing: every "&" left begins a reference.
    if (OrvDocAttrEscape(text) != text)
        std::abort();
}

int CountRows(const CString& page)
{
    int rows = 0;
    for (int at = page.Find("<tr>"); at >= 0; at = page.Find("<tr>", at + 1))
        ++rows;
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = input.find('\0', start);
        pieces.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<ClOrvDocAttrCell> rows;
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        ClOrvDocAttrCell cell;
        cell.m_strCaption = pieces[i].c_str();
        cell.m_strValue = pieces[i + 1].c_str();
        cell.m_bLink = !pieces[i].empty() && (pieces[i][0] & 1);
        CheckEscaped(OrvDocAttrEscape(cell.m_strCaption));
        CheckEscaped(OrvDocAttrEscape(cell.m_strValue));
        rows.push_back(cell);
    }
    CString page;
    const bool built = OrvDocAttrPage(rows, &page);
    if (built != !rows.empty() || (built && CountRows(page) != static_cast<int>(rows.size())))
        std::abort();
    for (const std::string& piece : pieces)
        (void)OrvDocAttrLinkRow(piece.c_str());
    return 0;
}
