/*
 * Steps through a page's highlights by index alone: Collected sets the count, NextStep proposes a
 * target, and the current index follows when MovedTo reports the selection.
 */
#include "htmlview/mshtmlhighlight.h"

const char kMsHtmlHighlightOpen[] = "<SPAN ID=\"Highlight\" STYLE=\"background-color:cyan\">";
const char kMsHtmlHighlightClose[] = "</SPAN>";
const char kMsHtmlHighlightTag[] = "span";
const char kMsHtmlHighlightId[] = "Highlight";

void ClMsHtmlHighlights::Collected(long count)
{
    m_count = count > 0 ? count : 0;
    if (m_current >= m_count)
        m_current = -1;
}

ClMsHtmlHighlights::Step ClMsHtmlHighlights::NextStep(bool forward, bool stopAtEnd) const
{
    Step step;
    const long n = m_count;
    const long c = m_current;
    if (n <= 0)
        return step;
    step.m_bMove = true;
    if (forward) {
        // With 3 highlights and index 2, forward gives 3, past the end: it beeps, then stays at 2
        // with stopAtEnd or wraps to 0.
        step.m_index = c == -1 ? 0 : c + 1;
        if (step.m_index >= n) {
            step.m_bBeep = true;
            step.m_index = stopAtEnd ? c : 0;
        }
    } else {
        step.m_index = c == -1 ? n - 1 : c - 1;
        if (step.m_index < 0) {
            step.m_bBeep = true;
            step.m_index = stopAtEnd ? c : n - 1;
        }
    }
    return step;
}

bool ClMsHtmlHighlights::CanStep(bool forward, bool stopAtEnd) const
{
    if (m_count <= 0)
        return false;
    // A lone highlight can be stepped to even at the end; NextStep then gives it again, with a
    // beep.
    if (m_current == -1 || !stopAtEnd || m_count == 1)
        return true;
    return forward ? m_current + 1 < m_count : m_current - 1 >= 0;
}
