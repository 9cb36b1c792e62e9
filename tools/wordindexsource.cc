// The word index writer's input text (see tools/wordindexwriter.h).
#include <cerrno>
#include <charconv>
#include <string_view>

#include "tools/wordindexwriter.h"

namespace {

// The next space-separated field of line; false when there is none.
bool NextField(std::string_view* line, std::string_view* field)
{
    // Leading spaces are skipped, but the space that ends a field stays at the front of line; the
    // W branch below looks for that space before it takes the text.
    const size_t start = line->find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    line->remove_prefix(start);
    const size_t end = line->find(' ');
    *field = line->substr(0, end);
    line->remove_prefix(end == std::string_view::npos ? line->size() : end);
    return true;
}

template <class T>
bool NextNumber(std::string_view* line, T* value)
{
    std::string_view field;
    if (!NextField(line, &field))
        return false;
    // A field must be a number to its last character and fit T: "12x" stops at the x and fails,
    // and 70000 is out of range for the 16-bit high part.
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), *value);
    return ec == std::errc() && end == field.data() + field.size();
}

bool NextId(std::string_view* line, ClWordIndexId* id) { return NextNumber(line, &id->m_high) && NextNumber(line, &id->m_low); }

}  // namespace

// Stops at the first bad line; source then still holds what the lines before it gave. A line that
// fits no branch, such as a P before the first D, leaves ok false and is refused.
int WordIndexParseSource(const std::string& text, ClWordIndexSource* source, std::string* why)
{
    *source = {};
    size_t number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // A last line without a newline counts too; at then becomes size + 1, which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        const char kind = line[0];
        line.remove_prefix(1);
        bool ok = false;
        if (kind == 'W') {
            ClWordIndexWord word;
            // Just one space parts the id from the text, and further ones belong to the text: "W 1
            // 5  ab" gives " ab".
            ok = NextId(&line, &word.m_id) && !line.empty() && line[0] == ' ';
            if (ok) {
                word.m_text.assign(line.substr(1));
                source->m_words.push_back(std::move(word));
            }
        } else if (kind == 'D') {
            ClWordIndexDocument document;
            std::string_view rest;
            // A third field on a D line is an error.
            ok = NextNumber(&line, &document.m_document) && NextNumber(&line, &document.m_field) &&
                 !NextField(&line, &rest);
            if (ok)
                source->m_documents.push_back(std::move(document));
        } else if (kind == 'P' && !source->m_documents.empty()) {
            ClWordIndexOccurrence occurrence;
            ok = NextId(&line, &occurrence.m_id);
            uint32_t position = 0;
            // Trailing spaces end the list. A P line without positions is accepted, and
            // AddDocument later passes over its empty list.
            while (ok && line.find_first_not_of(' ') != std::string_view::npos) {
                ok = NextNumber(&line, &position);
                occurrence.m_positions.push_back(position);
            }
            if (ok)
                source->m_documents.back().m_words.push_back(std::move(occurrence));
        }
        if (!ok) {
            *why = "line " + std::to_string(number) + ": not a W, D or P line of numbers";
            return EINVAL;
        }
    }
    return 0;
}
