/*
 * Turns the rows of a shift tree into a plain text, DOS text, HTML list or HTML table and writes
 * the result to a file. ShiftSaveList gathers the row texts, ShiftListBytes chooses the builder,
 * and the number of levels tells the builders how deep the leading path rows go. The output is
 * complete in memory before the file is created, so an existing file is replaced only then.
 */
#include "guiobjects/shiftexport.h"

#include <algorithm>

#include "base/texthelp.h"
#include "guiobjects/shifttreemodel.h"
#include "platform/win/fileapi.h"

namespace {

constexpr size_t kLineColumns = 75;
constexpr size_t kLeastColumns = 20;
constexpr size_t kBlankReach = 20;
constexpr const char* kIndentStep = "   ";

constexpr const char* kHtmlHead =
    "<html>\r\n<head>\r\n<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">\r\n"
    "<title>список</title>\r\n</head>\r\n<body>\r\n";

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text, size_t from, size_t to)
{
    while (from < to && IsSpaceOrTab(text[from]))
        ++from;
    while (to > from && IsSpaceOrTab(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

void AppendTextLine(std::string* out, const std::string& indent, std::string line, bool oem)
{
    // The line is this function's own copy and is converted in place, so the caller's row stays as
    // it was.
    if (oem)
        AnsiToOemX(line.c_str(), line.data());
    *out += indent;
    *out += line;
    *out += "\r\n";
}

// One row of the text formats, cut into lines.
void AppendTextRow(std::string* out, const std::string& indent, const std::string& text, bool oem)
{
    // An indent of 9 leaves 66 columns. From 55 on the width stays at 20, so deep rows may pass
    // column 75; comparing the sum also keeps the unsigned subtraction from wrapping.
    const size_t width = indent.size() + kLeastColumns < kLineColumns ? kLineColumns - indent.size() : kLeastColumns;
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        const size_t end = feed == std::string::npos ? text.size() : feed;
        while (end - start > width) {
            // The character at the cut would pass the last column.
            const size_t cut = start + width;
            size_t blank = cut;
            // Looks back over at most 20 characters before the cut, so with a cut at 75 positions
            // 74 down to 55 are tried.
            for (size_t i = cut; i > start && cut - (i - 1) <= kBlankReach; --i) {
                if (IsSpaceOrTab(text[i - 1])) {
                    blank = i - 1;
                    break;
                }
            }
            AppendTextLine(out, indent, Trimmed(text, start, blank), oem);
            // A blank at the break is dropped; without one the text is cut hard and no character
            // is lost. Either way start moves forward, so the loop ends.
            start = blank == cut ? cut : blank + 1;
        }
        AppendTextLine(out, indent, Trimmed(text, start, end), oem);
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    *out += "\r\n";
}

void AppendEscaped(std::string* out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '&': *out += "&amp;"; break;
        case '<': *out += "&lt;"; break;
        case '>': *out += "&gt;"; break;
        default: *out += c; break;
        }
    }
}

void AppendHtmlText(std::string* out, const std::string& text)
{
    size_t start = 0;
    // Parts before a line feed are trimmed and empty ones vanish, so "a\n\nb" becomes "a<br>b".
    // The last part is written untrimmed.
    for (size_t feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1) {
        const std::string part = Trimmed(text, start, feed);
        if (!part.empty()) {
            AppendEscaped(out, part);
            *out += "<br>";
        }
    }
    AppendEscaped(out, text.substr(start));
}

std::string TextList(const std::vector<std::string>& rows, int levels, bool oem)
{
    std::string out;
    std::string indent;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The indent grows up to the last level and then stays: 3 levels indent the rows by 0, 3,
        // 6, 6 and so on.
        if (i > 0 && static_cast<int64_t>(i) < levels)
            indent += kIndentStep;
        AppendTextRow(&out, indent, rows[i], oem);
    }
    return out;
}

std::string HtmlList(const std::vector<std::string>& rows, int levels)
{
    std::string out = kHtmlHead;
    std::string indent;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each of the first rows opens a list inside the previous one. With 2 levels and 4 rows,
        // row 0 is in the outer list and rows 1 to 3 are in the inner one.
        if (static_cast<int64_t>(i) < levels) {
            out += indent + "<ul type=disc compact>\r\n";
            indent += kIndentStep;
        }
        out += indent + "<li><p>";
        AppendHtmlText(&out, rows[i]);
        out += "</p>\r\n";
    }
    // Every list opened is closed, innermost first.
    const size_t opened = std::min(rows.size(), static_cast<size_t>(levels));
    // With fewer rows than levels only the lists really opened are closed. Two open lists close at
    // indents 3 and 0, matching their opening tags.
    for (size_t level = opened; level-- > 0;)
        out += std::string(3 * level, ' ') + "</ul>\r\n";
    out += "\r\n</body>\r\n</html>\r\n";
    return out;
}

std::string HtmlTable(const std::vector<std::string>& rows, int levels)
{
    std::string out = kHtmlHead;
    out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\">\r\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        out += "  <tr>\r\n     <td valign=\"top\" align=\"left\" ";
        if (i % 2 == 0)
            out += "bgcolor=\"#E9E9E9\"";
        out += ">\r\n        ";
        // With 3 levels rows 0 and 1 are bold and row 2 is not. The signed comparison matters for
        // 1 level, where the limit is -1 and no row is bold.
        const bool pathRow = static_cast<int64_t>(i) <= static_cast<int64_t>(levels) - 2;
        if (pathRow)
            out += "<B>";
        AppendHtmlText(&out, rows[i]);
        if (pathRow)
            out += "</B>";
        out += "\r\n     </td>\r\n  </tr>\r\n";
    }
    out += "\r\n</table>\r\n</body>\r\n</html>\r\n";
    return out;
}

}  // namespace

std::string ShiftListBytes(const std::vector<std::string>& rows, int levels, int format)
{
    // At least one level, so the cast to size_t in HtmlList never sees a negative number.
    levels = std::max(levels, 1);
    switch (format) {
    case kShiftListText: return TextList(rows, levels, false);
    case kShiftListDosText: return TextList(rows, levels, true);
    case kShiftListHtml: return HtmlList(rows, levels);
    case kShiftListTable: return HtmlTable(rows, levels);
    default: return std::string();
    }
}

bool ShiftSaveList(CNBShiftTreeModel& tree, LPCSTR path, int format)
{
    std::vector<std::string> rows;
    for (int i = 0; i < tree.GetRowCount(); ++i) {
        const CNBShiftRow* row = tree.GetRow(i, true);
        if (row == nullptr)
            break;
        rows.push_back(row->m_text);
    }
    const std::string bytes = ShiftListBytes(rows, tree.GetLevels(), format);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as a failure. Empty output, as from an unknown format, counts as
    // success and leaves an empty file.
    const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                      written == bytes.size());
    CloseHandle(file);
    return ok;
}
