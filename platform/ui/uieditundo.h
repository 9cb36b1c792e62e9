// The undo history of an edit control, without a window: the toolkit's
// text control keeps none, and the edit's menu offers "undo" whenever a
// step can be taken back.
//
// A step is one replacement (at a position, the text removed and the text
// put in), found by comparing the text before and after a change. Typed
// characters that follow each other make one step, as do Backspace or
// Delete presses that remove neighbouring characters; changes reported
// while a step is still open (one key or command that the toolkit reports
// as a deletion and an insertion) join it. A change made by the program
// without undo (a new text, a replacement it does not want undone) ends
// the history: older steps no longer fit the text. At most kMaxSteps are
// kept; the oldest go first. Undo takes back the newest step and selects
// the text it put back.
#pragma once

#include <deque>
#include <string>

class ClUiEditUndo {
public:
    static constexpr size_t kMaxSteps = 100;

    // The text now, with no history behind it.
    void Reset(const std::wstring& text);
    // The text became now by one change of the user's (or a replacement
    // the program wants undone).
    void Changed(const std::wstring& now);
    // The change being reported is over: the next one starts a step,
    // unless it goes on typing or deleting where this one ended.
    void CloseStep() { m_bOpen = false; }

    bool CanUndo() const { return !m_steps.empty(); }
    // Takes back the newest step: text is the text before it, [start, end)
    // what it put back (empty: the caret). False when there is none.
    bool Undo(std::wstring* text, long* start, long* end);

    const std::wstring& GetText() const { return m_text; }

private:
    struct Step {
        size_t pos = 0;
        std::wstring removed;
        std::wstring inserted;
    };
    static Step Diff(const std::wstring& before, const std::wstring& after);
    // The text before step, given the text after it.
    static std::wstring Revert(const std::wstring& after, const Step& step);
    // Whether change goes on from last as one typing or deleting run.
    static bool Continues(const Step& last, const Step& change);

    std::wstring m_text;
    std::deque<Step> m_steps;
    bool m_bOpen = false;
};
