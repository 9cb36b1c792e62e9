// The edit's undo history without a window: which changes make one step,
// what an undo puts back and selects, and what ends the history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/uieditundo.h"

namespace {

struct Undone {
    std::wstring text;
    long start = -1;
    long end = -1;
};

Undone UndoOnce(ClUiEditUndo& undo)
{
    Undone done;
    EXPECT_TRUE(undo.Undo(&done.text, &done.start, &done.end));
    return done;
}

// Feeds texts as separate key presses (each one its own report).
void Keys(ClUiEditUndo& undo, const std::vector<std::wstring>& texts)
{
    for (const std::wstring& text : texts) {
        undo.Changed(text);
        undo.CloseStep();
    }
}

}  // namespace

TEST(UiEditUndoTest, RunsOfTypingAndOfDeletingAreOneStepEach)
{
    struct Case {
        const char* what;
        std::wstring start;
        std::vector<std::wstring> keys;
        Undone expected;
    };
    const Case cases[] = {
        {"typing at the end", L"ab", {L"abc", L"abcd", L"abcde"}, {L"ab", 2, 2}},
        {"typing in the middle", L"ab", {L"axb", L"axyb"}, {L"ab", 1, 1}},
        {"Backspace three times", L"слово", {L"слов", L"сло", L"сл"}, {L"слово", 2, 5}},
        {"Delete twice", L"abcd", {L"acd", L"ad"}, {L"abcd", 1, 3}},
        {"typing over a selection", L"a123b", {L"axb", L"axyb"}, {L"a123b", 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClUiEditUndo undo;
        undo.Reset(c.start);
        Keys(undo, c.keys);
        const Undone done = UndoOnce(undo);
        EXPECT_EQ(done.text, c.expected.text);
        EXPECT_EQ(done.start, c.expected.start);
        EXPECT_EQ(done.end, c.expected.end);
        EXPECT_FALSE(undo.CanUndo()) << "one step";
    }
}

TEST(UiEditUndoTest, SeparateChangesAreUndoneNewestFirst)
{
    ClUiEditUndo undo;
    undo.Reset(L"one");
    // Typing, then a paste elsewhere, then a deletion: three steps.
    Keys(undo, {L"one ", L"one t", L"one tw", L"one two", L"ZZone two", L"ZZone "});
    EXPECT_EQ(UndoOnce(undo).text, L"ZZone two");
    EXPECT_EQ(UndoOnce(undo).text, L"one two");
    const Undone first = UndoOnce(undo);
    EXPECT_EQ(first.text, L"one");
    EXPECT_EQ(first.start, 3);
    EXPECT_EQ(first.end, 3) << "the typing taken back leaves the caret where it began";
    EXPECT_FALSE(undo.CanUndo());
    std::wstring text;
    long start = 0, end = 0;
    EXPECT_FALSE(undo.Undo(&text, &start, &end));
}

TEST(UiEditUndoTest, ChangesReportedWhileAStepIsOpenJoinIt)
{
    // A paste over a selection is reported as a deletion and an insertion.
    ClUiEditUndo undo;
    undo.Reset(L"keep OLD text");
    undo.Changed(L"keep  text");
    undo.Changed(L"keep NEW PASTE text");
    undo.CloseStep();
    const Undone done = UndoOnce(undo);
    EXPECT_EQ(done.text, L"keep OLD text");
    EXPECT_EQ(done.start, 5);
    EXPECT_EQ(done.end, 8) << "the text put back is selected";
    EXPECT_FALSE(undo.CanUndo());

    // Changes that cancel out within one step leave nothing to undo.
    undo.Changed(L"keep OLD textx");
    undo.Changed(L"keep OLD text");
    undo.CloseStep();
    EXPECT_FALSE(undo.CanUndo());
}

TEST(UiEditUndoTest, AProgramsTextEndsTheHistoryAndTheOldestStepsGo)
{
    ClUiEditUndo undo;
    undo.Reset(L"a");
    Keys(undo, {L"ab", L"abc"});
    undo.Reset(L"new text");
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(undo.GetText(), L"new text");

    // Steps beyond the limit (two-character pastes at the front, a step
    // each): the oldest are dropped, the newest all undo.
    undo.Reset(L"");
    std::wstring text;
    for (size_t i = 0; i < ClUiEditUndo::kMaxSteps + 5; ++i) {
        text = L"yy" + text;
        undo.Changed(text);
        undo.CloseStep();
    }
    size_t undone = 0;
    std::wstring before;
    long start = 0, end = 0;
    while (undo.Undo(&before, &start, &end))
        ++undone;
    EXPECT_EQ(undone, ClUiEditUndo::kMaxSteps);
    EXPECT_EQ(before, std::wstring(10, L'y')) << "the five oldest steps are gone";
}
