// The debug window's list of trace lines and its cap.
//
// Before each new line, a list that holds more than kDebMaxLines lines
// loses its oldest lines until kDebMaxLines remain; then the line is added.
// So the list settles at kDebMaxLines + 1 lines: after 10,001 adds all of
// them are there, and the first line goes with the 10,002nd add.
//
// The list only holds text; the window that shows it asks for lines by
// index (a virtual list), so nothing is copied into the toolkit.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

constexpr size_t kDebMaxLines = 10000;

class ClDebLineList {
public:
    // Adds line (Windows-1251) at the end, after the cut above. True when the
    // list held kDebMaxLines - 1 lines or more before the add: the window
    // repaints at once instead of waiting for its next paint.
    bool Add(const char* line);
    void Clear() { m_lines.clear(); }

    size_t Count() const { return m_lines.size(); }
    // The line at index (0 oldest); index must be below Count().
    const std::string& Line(size_t index) const { return m_lines[index]; }
    // How many lines the cap has removed since the list was made (cleared
    // lines do not count): line number n of all adds is index n - Dropped().
    size_t Dropped() const { return m_dropped; }

private:
    std::deque<std::string> m_lines;
    size_t m_dropped = 0;
};
