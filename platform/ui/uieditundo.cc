/*
 * Records edits as single replacements and runs them backwards on demand. Changed compares the
 * reported text with m_text and either pushes a step or folds the change into the newest one; Undo
 * reverts the newest step and hands back the text and selection to show. A step's position fits
 * only the text right after that step, so steps are undone from the back, and m_text has to match
 * the control's text before the next change is reported.
 */
#include "platform/ui/uieditundo.h"

#include <algorithm>

void ClUiEditUndo::Reset(const std::wstring& text)
{
    m_text = text;
    m_steps.clear();
    m_bOpen = false;
}

ClUiEditUndo::Step ClUiEditUndo::Diff(const std::wstring& before, const std::wstring& after)
{
    const size_t shorter = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    // The tail stops short of the head, or the lengths below would wrap around: "aa" to "a" gives
    // head 1 and tail 0, so one "a" is removed at 1.
    size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return Step{head, before.substr(head, before.size() - head - tail), after.substr(head, after.size() - head - tail)};
}

std::wstring ClUiEditUndo::Revert(const std::wstring& after, const Step& step)
{
    std::wstring before = after;
    before.replace(step.pos, step.inserted.size(), step.removed);
    return before;
}

bool ClUiEditUndo::Continues(const Step& last, const Step& change)
{
    // Typing: one more character where the last typing ended.
    if (change.removed.empty() && change.inserted.size() == 1 && !last.inserted.empty())
        return change.pos == last.pos + last.inserted.size();
    // Backspace (the character before) or Delete (the one after).
    if (change.inserted.empty() && change.removed.size() == 1 && last.inserted.empty() && !last.removed.empty())
        return change.pos + 1 == last.pos || change.pos == last.pos;
    return false;
}

void ClUiEditUndo::Changed(const std::wstring& now)
{
    if (now == m_text)
        return;
    const Step change = Diff(m_text, now);
    if (!m_steps.empty() && (m_bOpen || Continues(m_steps.back(), change))) {
        // One step from the text before the last one to now.
        m_steps.back() = Diff(Revert(m_text, m_steps.back()), now);
        // Typed and taken away again within the step: nothing to undo.
        if (m_steps.back().removed.empty() && m_steps.back().inserted.empty())
            m_steps.pop_back();
    } else {
        m_steps.push_back(change);
        if (m_steps.size() > kMaxSteps)
            m_steps.pop_front();
    }
    m_text = now;
    m_bOpen = true;
}

bool ClUiEditUndo::Undo(std::wstring* text, long* start, long* end)
{
    if (m_steps.empty())
        return false;
    const Step step = m_steps.back();
    m_steps.pop_back();
    m_text = Revert(m_text, step);
    // The step now at the back was finished earlier; left open, it would swallow the next change
    // whatever its kind.
    m_bOpen = false;
    *text = m_text;
    *start = static_cast<long>(step.pos);
    *end = static_cast<long>(step.pos + step.removed.size());
    return true;
}
