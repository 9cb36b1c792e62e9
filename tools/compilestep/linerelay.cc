/*
 * Cuts a byte stream into lines and turns each well-formed one into a call on the sink. Feed
 * gathers bytes in m_line across calls until an LF arrives, then hands the line to Relay, which
 * parses it. Both m_line and m_overlong are reset at each LF, so one bad line does not affect the
 * next.
 */
#include "tools/compilestep/linerelay.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// The decimal int at the start of text, up to a space or the end; the rest
// after that one space in *rest. False when there is no whole number.
bool TakeNumber(std::string_view text, int* value, std::string_view* rest)
{
    const size_t end = std::min(text.find(' '), text.size());
    const char* first = text.data();
    const auto [stop, error] = std::from_chars(first, first + end, *value);
    // The number must fill the text up to the space: "12 34" gives 12 and the rest "34", while
    // "1x" stops after the "1" and is refused. from_chars takes a minus but no plus, and reports
    // an out-of-range value as an error.
    if (end == 0 || error != std::errc() || stop != first + end)
        return false;
    *rest = end < text.size() ? text.substr(end + 1) : std::string_view();
    return true;
}

}  // namespace

void ClCompileLineRelay::Feed(const char* data, size_t size)
{
    const char* limit = data + size;
    while (data < limit) {
        const char* lf = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(limit - data)));
        const char* stop = lf ? lf : limit;
        if (!m_overlong) {
            // This cannot wrap below zero: a piece is appended only if it fits, so m_line never
            // exceeds kMaxLine.
            const size_t room = kMaxLine - m_line.size();
            const size_t piece = static_cast<size_t>(stop - data);
            if (piece > room) {
                m_overlong = true;
                m_line.clear();
            } else {
                m_line.append(data, piece);
            }
        }
        // Without an LF the line stays in m_line for the next call to continue.
        if (!lf)
            return;
        if (!m_overlong)
            Relay(m_line);
        m_line.clear();
        m_overlong = false;
        data = lf + 1;
    }
}

void CompileLogLine(OrvICompileSink* sink, const std::string& text, int level)
{
    sink->Log((text + "\r\n").c_str(), 0, level);
}

void ClCompileLineRelay::Relay(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // A lone letter passes with empty arguments: "T" then sets an empty text, while "P" fails for
    // want of a number.
    if (line.empty() || (line.size() > 1 && line[1] != ' '))
        return;
    const char kind = line[0];
    const std::string_view args = line.size() > 1 ? line.substr(2) : std::string_view();
    int first = 0;
    int second = 0;
    std::string_view rest;
    switch (kind) {
    case 'R':
        // "R 1 2 3" leaves "3" in rest and is skipped.
        if (TakeNumber(args, &first, &rest) && TakeNumber(rest, &second, &rest) && rest.empty())
            m_sink->SetRange(first, second);
        break;
    case 'P':
        if (TakeNumber(args, &first, &rest) && rest.empty())
            m_sink->SetPos(first);
        break;
    case 'T':
        // The copy supplies the terminating zero, since the view may end just before a dropped CR.
        m_sink->SetText(std::string(args).c_str(), 0);
        break;
    case 'L':
        if (TakeNumber(args, &first, &rest))
            CompileLogLine(m_sink, std::string(rest), first);
        break;
    default:
        break;
    }
}
