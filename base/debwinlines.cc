/*
 * Appends trace lines to a deque, first dropping the oldest ones above the cap; a null line
 * becomes an empty one.
 */
#include "base/debwinlines.h"

bool ClDebLineList::Add(const char* line)
{
    while (m_lines.size() > kDebMaxLines) {
        m_lines.pop_front();
        ++m_dropped;
    }
    const bool repaintNow = m_lines.size() >= kDebMaxLines - 1;
    m_lines.emplace_back(line != nullptr ? line : "");
    return repaintNow;
}
