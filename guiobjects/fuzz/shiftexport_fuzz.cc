// Row texts come from bases: any bytes, split into rows at NUL bytes, are
// written in every list format under a path depth taken from the first
// byte. The text formats never pass column 75 where the indentation leaves
// room, and the HTML formats carry no "<" or ">" of a row text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "guiobjects/shiftexport.h"

namespace {

void CheckColumns(const std::string& bytes)
{
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        // Rows with line feeds of their own end lines inside the cut.
        const size_t feed = bytes.find('\n', start);
        const size_t lineEnd = feed < end ? feed : end;
        if (lineEnd - start > 75 && bytes.compare(start, 30, std::string(30, ' ')) != 0)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int levels = data[0] % 40;
    std::vector<std::string> rows(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            rows.emplace_back();
        else
            rows.back() += static_cast<char>(data[i]);
    }
    CheckColumns(ShiftListBytes(rows, levels, kShiftListText));
    ShiftListBytes(rows, levels, kShiftListDosText);
    // Markup is the writer's own: with every "<" and ">" of the rows made
    // a letter, the pages hold as many "<" as before.
    std::vector<std::string> plain = rows;
    for (std::string& row : plain)
        for (char& c : row)
            c = c == '<' || c == '>' ? 'x' : c;
    for (const int format : {kShiftListHtml, kShiftListTable}) {
        const std::string html = ShiftListBytes(rows, levels, format);
        const std::string markup = ShiftListBytes(plain, levels, format);
        if (std::count(html.begin(), html.end(), '<') != std::count(markup.begin(), markup.end(), '<') ||
            std::count(html.begin(), html.end(), '>') != std::count(markup.begin(), markup.end(), '>'))
            std::abort();
    }
    return 0;
}
