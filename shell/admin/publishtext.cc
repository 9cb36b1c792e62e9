/*
 * Takes ini text apart and rebuilds it in memory, without touching a file. TakeLine cuts the text
 * for both rewriting functions and for the line list, but they treat line ends differently:
 * OrvPublishDropIncludes copies kept lines byte for byte, while OrvPublishVersionsText ends each
 * one with CR LF. The lines handed out are views into the caller's text, which must outlive them.
 */
#include "shell/admin/publishtext.h"

#include "platform/framework/cstring.h"
#include "platform/win/codepage.h"

namespace {

constexpr std::string_view kInclude = "#include";
constexpr std::string_view kSectionOpen = "[St,";

bool StartsNoCase(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() && Cp1251EqualNoCase(text.substr(0, word.size()), word);
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

std::string_view Trim(std::string_view text)
{
    text = SkipBlanks(text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The section name of a header line, or false for another line.
bool HeaderName(std::string_view line, std::string_view* name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    // The name starts at 1, so its length is close - 1: "[Db]" has close = 3 and gives two
    // characters. Without a "]" the rest of the line is the name. Blanks inside the brackets are
    // dropped as well.
    const size_t close = line.find(']');
    *name = Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
    return true;
}

// The line at the front of text with its own end, moving text past it.
std::string_view TakeLine(std::string_view* text)
{
    // For "a\r\nb" stop goes from 1 to 3, leaving "b". A last line without an end is taken whole.
    // Text that is not empty always gets shorter, which is what ends the callers' loops.
    size_t stop = text->find_first_of("\r\n");
    if (stop == std::string_view::npos)
        stop = text->size();
    else if ((*text)[stop] == '\r' && stop + 1 < text->size() && (*text)[stop + 1] == '\n')
        stop += 2;
    else
        stop += 1;
    const std::string_view line = text->substr(0, stop);
    text->remove_prefix(stop);
    return line;
}

std::string_view WithoutEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

// A line end at the close of the text adds no empty last line: "a\n" gives one line, "a\n\nb"
// gives three.
std::vector<std::string_view> OrvPublishLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty())
        lines.push_back(WithoutEnd(TakeLine(&text)));
    return lines;
}

bool OrvPublishIncludePath(std::string_view line, std::string* path)
{
    // The line is not trimmed first, so an indented "#include" does not count. path is written
    // only when the result is true.
    if (!StartsNoCase(line, kInclude))
        return false;
    line = SkipBlanks(line.substr(kInclude.size()));
    if (line.empty() || line.front() != '=')
        return false;
    line = SkipBlanks(line.substr(1));
    if (!StartsNoCase(line, kSectionOpen))
        return false;
    line.remove_prefix(kSectionOpen.size());
    // Without a "]" the path runs to the end of the line; whatever follows the bracket is ignored.
    path->assign(line.substr(0, line.find(']')));
    return true;
}

bool OrvPublishSamePath(std::string_view first, std::string_view second)
{
    // Swapping separators and changing case work byte by byte, so paths of different length cannot
    // match. Only the spelling is compared: "A\.\B" and "A\B" differ.
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i) {
        const char a = first[i] == '/' ? '\\' : first[i];
        const char b = second[i] == '/' ? '\\' : second[i];
        if (FrameworkToLower(a) != FrameworkToLower(b))
            return false;
    }
    return true;
}

// Every matching line goes, not just the first. When none matches, the result equals text, which
// ClOrvPublishModel::Remove uses to skip the write.
std::string OrvPublishDropIncludes(std::string_view text, std::string_view relative)
{
    std::string out;
    out.reserve(text.size());
    std::string path;
    while (!text.empty()) {
        const std::string_view line = TakeLine(&text);
        if (OrvPublishIncludePath(WithoutEnd(line), &path) && OrvPublishSamePath(path, relative))
            continue;
        out.append(line);
    }
    return out;
}

bool OrvPublishSplitVersion(std::string_view value, std::string* version, std::string* middle, std::string* listName)
{
    const size_t first = value.find(',');
    // The version is filled even when the result is false, and ReadVersions relies on that;
    // without a comma it is the whole value.
    version->assign(value.substr(0, first));
    middle->clear();
    listName->clear();
    if (first == std::string_view::npos)
        return false;
    const size_t second = value.find(',', first + 1);
    if (second == std::string_view::npos)
        return false;
    // For "12,ab,x,y.lst" first is 2 and second is 5, so the middle is "ab" and later commas stay
    // in the list name "x,y.lst".
    middle->assign(value.substr(first + 1, second - first - 1));
    listName->assign(value.substr(second + 1));
    return true;
}

std::string OrvPublishVersionsText(std::string_view text, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string section = "[" + std::string(kVersionsSection) + "]\r\n";
    for (const auto& [key, value] : entries)
        section += key + "=" + value + "\r\n";
    std::string out;
    bool written = false;
    bool skipping = false;
    for (const std::string_view line : OrvPublishLines(text)) {
        std::string_view name;
        if (HeaderName(line, &name)) {
            // Holds until the next header, so the old section's header, entries, comments and
            // blank lines all go. Lines before the first header are kept, as skipping starts out
            // false.
            skipping = Cp1251EqualNoCase(name, kVersionsSection);
            if (skipping && !written) {
                out += section;
                written = true;
            }
        }
        if (skipping)
            continue;
        out.append(line);
        out += "\r\n";
    }
    // With no such section in the text, it is added at the end. Empty entries still leave a bare
    // header.
    if (!written)
        out += section;
    return out;
}
