// The folder shift tree's window-free rules as tables: the row text (the
// sort column's value cut and put first, the 1023-character limit), the
// tooltip of each part of a row and the repeated part that changes
// nothing, the drop error texts, the drop effect and the evaluation of a
// drop against a scripted copy-paste interface, the list state given and
// applied, and the whole-second hover and auto-scroll timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gui/folderlistiface.h"
#include "guiobjects/shifttreemodel.h"
#include "guiobjects/shifttreerules.h"
#include "platform/framework/winmsg.h"
#include "contracts/tavinterfaces.h"

namespace {

// Columns with the given sort handles.
class ClFakeColumns : public OrvIListColumns {
public:
    explicit ClFakeColumns(std::vector<LONG_PTR> handles) : m_handles(std::move(handles)) {}
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    // The fakes live on the test's stack, so the reference counts are constants and a release
    // never deletes the object.
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD_(int, GetCount)() override { return static_cast<int>(m_handles.size()); }
    STDMETHOD_(const char*, GetName)(int) override { return ""; }
    STDMETHOD_(double, GetRelativeSize)(int) override { return 0; }
    // An index outside the columns throws from at(), so a rule that walks too far fails the test
    // instead of reading stray memory.
    STDMETHOD_(LONG_PTR, GetSortHandle)(int index) override { return m_handles.at(static_cast<size_t>(index)); }
    // Finds nothing for any handle, so the indices 0 and 3 expected of OrvShiftSortColumn can only
    // come from its own walk over the sort handles.
    STDMETHOD_(int, FindBySortHandle)(LONG_PTR) override { return -1; }

private:
    std::vector<LONG_PTR> m_handles;
};

// A copy-paste interface that answers what the test sets.
class ClScriptedCopyPaste : public OrvCopyPaste {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    // The value decides whether a drop is evaluated at all: in the cases below 3 allows it, while
    // 1 and 0 come straight back as the answer with no effect.
    STDMETHOD_(DWORD, GetAllowedEffects)() override { return m_capabilities; }
    STDMETHOD(AddToCopy)(ULONG) override { return S_OK; }
    STDMETHOD(ClearCopy)() override { return S_OK; }
    STDMETHOD(GetDataSource)(int, int, COleDataSource** out) override
    {
        *out = nullptr;
        return E_FAIL;
    }
    STDMETHOD_(BOOL, CanPaste)(IDataObject*, int) override { return m_accepts; }
    // 0 means that the data states no preference; the evaluation then falls back to a move.
    STDMETHOD_(DWORD, GetPreferredEffect)(IDataObject*, int) override { return m_preferred; }
    STDMETHOD(Paste)(int, IDataObject*, int, int) override { return E_FAIL; }
    STDMETHOD_(int, DeleteSelection)(unsigned) override { return 0; }

    DWORD m_capabilities = 3;
    BOOL m_accepts = TRUE;
    DWORD m_preferred = 0;
};

TEST(ShiftRowText, TheSortValueComesFirstCutTo45Characters)
{
    const std::string fifty(50, 'x');
    // Exactly at the limit: a value of 45 characters stays whole and gets no dots, while the
    // 50-character one is cut to 45 and the dots are added after those.
    const std::string exact(45, 'v');
    const std::string long_name(2000, 'n');
    struct Case {
        const char* what;
        const char* value;
        std::string name;
        std::string expected;
    };
    // Null and empty values differ: null gives the name alone, an empty string still puts a line
    // break before it. The 1023 limit covers the whole text, so "2020-05" and its line break take
    // 8 characters and leave 1015 for the name.
    const std::vector<Case> cases = {
        {"a 50-character value", fifty.c_str(), "Альфа", std::string(45, 'x') + "...\nАльфа"},
        {"a value of exactly 45", exact.c_str(), "Бета", exact + "\nБета"},
        {"an empty value still takes its line", "", "Вега", "\nВега"},
        {"no value (a folder, or sorted by column 0)", nullptr, "Папка А", "Папка А"},
        {"a 2,000-character name", nullptr, long_name, std::string(1023, 'n')},
        {"value and a long name", "2020-05", long_name, ("2020-05\n" + long_name).substr(0, 1023)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvShiftRowText(c.value, c.name.c_str()), c.expected) << c.what;
}

TEST(ShiftRowText, TheSortColumnIsTheLastColumnOfTheCurrentSort)
{
    // 0x102 stands at 1 and 3 to show that the last match wins. The -1 at index 2 is a column
    // without a sort and must not be found when the current sort is -1 too.
    ClFakeColumns columns({0x101, 0x102, -1, 0x102});
    EXPECT_EQ(OrvShiftSortColumn(&columns, 0x101), 0);
    EXPECT_EQ(OrvShiftSortColumn(&columns, 0x102), 3);
    EXPECT_EQ(OrvShiftSortColumn(&columns, 0x103), -1);
    EXPECT_EQ(OrvShiftSortColumn(&columns, -1), -1);
    EXPECT_EQ(OrvShiftSortColumn(nullptr, 0x101), -1);
}

TEST(ShiftTips, EachPartOfARowHasItsOwnTip)
{
    struct Case {
        const char* what;
        int hit;
        // Filled by position in the cases: folder or not, type text, state label, viewed, cut.
        // Reordering the members of the struct would silently change what the two trailing flags
        // mean here.
        OrvShiftTipItem item;
        bool shown;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"icon: the type text", kShiftHitIcon, {false, "Приказ", nullptr, false, false}, true, "Приказ"},
        {"icon of a folder without a type", kShiftHitIcon, {true, "", nullptr, false, false}, true, "Раздел"},
        {"icon of a document without a type", kShiftHitIcon, {false, nullptr, nullptr, false, false}, true, ""},
        {"state image: the label", kShiftHitState, {false, nullptr, "Утратил силу", false, false}, true,
         "Утратил силу"},
        {"state image without a label", kShiftHitState, {false, nullptr, "", false, false}, true,
         "Информационная ссылка"},
        {"upper mark of a viewed folder", kShiftHitUpperMark, {true, nullptr, nullptr, true, false}, true,
         "Папка уже просматривалась"},
        {"upper mark of a viewed document", kShiftHitUpperMark, {false, nullptr, nullptr, true, false}, true,
         "Документ уже просматривался"},
        {"upper mark of an unviewed item", kShiftHitUpperMark, {false, nullptr, nullptr, false, true}, false, ""},
        {"lower mark of a cut item", kShiftHitLowerMark, {false, nullptr, nullptr, false, true}, true,
         "Объект вырезан и помещен в буфер обмена"},
        {"lower mark of an item not cut", kShiftHitLowerMark, {false, nullptr, nullptr, true, false}, false, ""},
        {"the text", kShiftHitText, {false, "Приказ", "Метка", true, true}, false, ""},
        {"nothing", kShiftHitNothing, {false, "Приказ", "Метка", true, true}, false, ""},
    };
    for (const Case& c : cases) {
        // A preset text tells an empty tip that was really written, as for the icon of a document
        // without a type, from one the function left alone.
        std::string text = "unchanged";
        EXPECT_EQ(OrvShiftTipText(c.hit, c.item, &text), c.shown) << c.what;
        // Without a tip only the return value counts; what the string then holds is not checked.
        if (c.shown) {
            EXPECT_EQ(text, c.text) << c.what;
        }
    }
}

TEST(ShiftTips, TheSamePartOfTheSameRowAgainIsARepeat)
{
    // A repeat needs both the part and the row to match the previous call: a new part on row 3 and
    // the same part on row 4 each count as a change.
    ClOrvShiftTipMemory memory;
    EXPECT_FALSE(memory.IsRepeat(kShiftHitIcon, 3));
    EXPECT_TRUE(memory.IsRepeat(kShiftHitIcon, 3));
    EXPECT_FALSE(memory.IsRepeat(kShiftHitState, 3));
    EXPECT_FALSE(memory.IsRepeat(kShiftHitState, 4));
    // Being over nothing is remembered like any other place, so staying there is a repeat as well.
    EXPECT_FALSE(memory.IsRepeat(kShiftHitNothing, -1));
    EXPECT_TRUE(memory.IsRepeat(kShiftHitNothing, -1));
    memory.Forget();
    // After Forget even nothing at row -1 is new, so the cleared memory must not look like that
    // pair.
    EXPECT_FALSE(memory.IsRepeat(kShiftHitNothing, -1));
}

TEST(ShiftDrops, ARefusedCopyOrMoveIsToldByItsCode)
{
    struct Case {
        uint32_t result;
        const char* text;
    };
    // Only the first two codes have a text of their own; the other failures share the general one.
    const std::vector<Case> cases = {
        {0x80040201, "Недопустимое перемещение папок"},
        {0x80040202, "Недопустимое перемещение между различными базами документов"},
        {0x80040203, "Ошибка копирования/перемещения"},
        {0x80004005, "Ошибка копирования/перемещения"},
        {0x80070057, "Ошибка копирования/перемещения"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(OrvShiftDropErrorText(MakeHresult(c.result)), c.text) << std::hex << c.result;
    EXPECT_EQ(OrvShiftDropErrorText(S_OK), nullptr);
    // S_FALSE is a success code too, so the rule has to test for failure and not for a difference
    // from S_OK.
    EXPECT_EQ(OrvShiftDropErrorText(S_FALSE), nullptr);
}

TEST(ShiftDrops, CtrlCopiesShiftMovesElseThePreferredEffect)
{
    struct Case {
        DWORD keys;
        DROPEFFECT preferred;
        DROPEFFECT effect;
    };
    // Ctrl is looked at before Shift, so both together copy. In the rows with Ctrl or Shift the
    // preferred effect is the opposite of the expected one, which proves that the key decided. The
    // mouse button bit in the last row has no influence.
    const std::vector<Case> cases = {
        {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {MK_CONTROL | MK_SHIFT, DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_MOVE},
        {0, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {MK_LBUTTON, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrvShiftDropEffect(c.keys, c.preferred), c.effect) << c.keys;
}

TEST(ShiftDrops, EvaluatingADropAsksTheCopyPasteInterface)
{
    struct Case {
        const char* what;
        DWORD capabilities;
        BOOL accepts;
        DWORD preferred;
        DWORD keys;
        // The answer carries the preferred effect and not the one the keys chose: with Shift and a
        // preferred 1 the answer stays 1 while the effect is a move. A preferred 0 is answered as
        // 2, the value of a move.
        DWORD answer;
        DROPEFFECT effect;
    };
    const std::vector<Case> cases = {
        {"Ctrl", 3, TRUE, 1, MK_CONTROL, 1, DROPEFFECT_COPY},
        {"Shift", 3, TRUE, 1, MK_SHIFT, 1, DROPEFFECT_MOVE},
        {"no keys, no preferred effect", 3, TRUE, 0, 0, 2, DROPEFFECT_MOVE},
        {"no keys, copy preferred", 3, TRUE, 1, 0, 1, DROPEFFECT_COPY},
        {"data that cannot be pasted", 3, FALSE, 1, 0, 0, DROPEFFECT_NONE},
        {"no pasting: the capability value", 1, TRUE, 1, MK_CONTROL, 1, DROPEFFECT_NONE},
        {"a read-only list", 0, TRUE, 1, 0, 0, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        ClScriptedCopyPaste copyPaste;
        copyPaste.m_capabilities = c.capabilities;
        copyPaste.m_accepts = c.accepts;
        copyPaste.m_preferred = c.preferred;
        // The data object can be null because the scripted interface never looks at it.
        const OrvShiftDrop drop = OrvShiftEvaluateDrop(&copyPaste, nullptr, c.keys);
        EXPECT_EQ(drop.m_answer, c.answer) << c.what;
        EXPECT_EQ(drop.m_effect, c.effect) << c.what;
    }
    // Without an interface the result is empty, even with Ctrl held.
    const OrvShiftDrop none = OrvShiftEvaluateDrop(nullptr, nullptr, MK_CONTROL);
    EXPECT_EQ(none.m_answer, 0u);
    EXPECT_EQ(none.m_effect, DROPEFFECT_NONE);
}

TEST(ShiftListState, TheCurrentStateCarriesItemCountSortAndDirection)
{
    // The arguments are the item, the count, whether the list has sorts, the sort index and
    // ascending. The flags add up from 0x1 for the item, 0x2 for the sort index and 0x4 for the
    // direction, here 0x7.
    const OrvShiftListState state = OrvShiftCurrentState(3, 10, true, 1, true);
    EXPECT_EQ(state.m_flags, 0x7u);
    EXPECT_EQ(state.m_item, 3u);
    EXPECT_EQ(state.m_count, 10u);
    EXPECT_EQ(state.m_index, 1u);
    EXPECT_EQ(state.m_sortDir, 1u);

    // A sort index of -1 leaves out 0x2 only; the direction is still given, so 0x1 + 0x4 = 0x5.
    const OrvShiftListState noIndex = OrvShiftCurrentState(0, 4, true, -1, false);
    EXPECT_EQ(noIndex.m_flags, 0x5u);
    EXPECT_EQ(noIndex.m_sortDir, 0u);

    // Without sorts the index and direction passed in are ignored and 0x1 remains, but the count
    // is filled in all the same.
    const OrvShiftListState noSorts = OrvShiftCurrentState(2, 4, false, 1, true);
    EXPECT_EQ(noSorts.m_flags, 0x1u);
    EXPECT_EQ(noSorts.m_count, 4u);
}

TEST(ShiftListState, ApplyingAStateSortsOnlyForFlags2Or4)
{
    struct Case {
        const char* what;
        DWORD flags;
        // The state holds the index unsigned, so -1 is stored as the largest DWORD and has to come
        // back as the int -1, which means no sorting.
        DWORD index;
        DWORD dir;
        bool hasSorts;
        int currentIndex;
        bool sort;
        int sortIndex;
        bool ascending;
        // The row to select, or -1 when the state does not carry flag 0x1.
        int select;
    };
    // The list is at sort 0 ascending; the state names item 5, sort 2, descending.
    const std::vector<Case> cases = {
        {"item only: selects", 0x1, 2, 0, true, 0, false, 0, true, 5},
        {"sort index and direction", 0x2 | 0x4, 2, 0, true, 0, true, 2, false, -1},
        {"direction only: the current sort", 0x4, 2, 0, true, 0, true, 0, false, -1},
        {"sort index only: the current direction", 0x2 | 0x1, 2, 0, true, 0, true, 2, true, 5},
        {"direction without a sort index", 0x4, 2, 0, true, -1, false, -1, false, -1},
        {"sort index -1", 0x2, static_cast<DWORD>(-1), 0, true, 0, false, -1, true, -1},
        {"no sorts", 0x7, 2, 0, false, 0, false, 0, true, 5},
        {"nothing", 0, 2, 0, true, 0, false, 0, true, -1},
    };
    for (const Case& c : cases) {
        OrvShiftListState state;
        state.m_flags = c.flags;
        state.m_item = 5;
        state.m_index = c.index;
        state.m_sortDir = c.dir;
        // The last argument says that the list is ascending now. A part whose flag is missing
        // comes from the list: with 0x4 alone the state's index 2 is ignored and sort 0 turns
        // descending, with 0x2 alone sort 2 keeps the ascending direction.
        const OrvShiftNavigation plan = OrvShiftPlanNavigation(state, c.hasSorts, c.currentIndex, true);
        EXPECT_EQ(plan.m_sort, c.sort) << c.what;
        // Index and direction are compared even where nothing is sorted, so the plan must fill
        // them then too: without sorts they stay at the current 0 and ascending.
        EXPECT_EQ(plan.m_sortIndex, c.sortIndex) << c.what;
        EXPECT_EQ(plan.m_ascending, c.ascending) << c.what;
        EXPECT_EQ(plan.m_select, c.select) << c.what;
    }
}

TEST(ShiftDragClock, AFolderRowOpensAfterTwoWholeSecondsUnderTheHighlight)
{
    // The time is passed in as whole seconds, so the test needs no waiting. The first call for a
    // row starts its timing at 100, and the row opens at 102, when the difference reaches 2.
    ClOrvShiftDragClock clock;
    EXPECT_FALSE(clock.HoverElapsed(4, 100));
    EXPECT_FALSE(clock.HoverElapsed(4, 101));
    EXPECT_TRUE(clock.HoverElapsed(4, 102));
    // Another row starts the timing again.
    EXPECT_FALSE(clock.HoverElapsed(5, 102));
    EXPECT_FALSE(clock.HoverElapsed(5, 103));
    EXPECT_TRUE(clock.HoverElapsed(5, 104));
    // No row never opens.
    EXPECT_FALSE(clock.HoverElapsed(-1, 104));
    // Six seconds on the same -1 are well past the limit and still open nothing.
    EXPECT_FALSE(clock.HoverElapsed(-1, 110));
}

TEST(ShiftDragClock, NearAnEdgeForMoreThanASecondScrollsALine)
{
    ClOrvShiftDragClock clock;
    // Height 200: the top zone is y < 15, the bottom one y > 185.
    EXPECT_EQ(clock.AutoScroll(5, 200, false, 10), 0);
    // One second is not enough here: from 10 to 11 the difference is exactly 1, and only 2 at
    // second 12 scrolls.
    EXPECT_EQ(clock.AutoScroll(5, 200, false, 11), 0);
    EXPECT_EQ(clock.AutoScroll(5, 200, false, 12), -1);
    // The timing starts again after a line.
    EXPECT_EQ(clock.AutoScroll(5, 200, false, 13), 0);
    // The new timing runs from the scroll itself at 12, not from the next call at 13, so a pointer
    // held at the edge scrolls one line every two seconds.
    EXPECT_EQ(clock.AutoScroll(5, 200, false, 14), -1);
    // Not upwards over row 0.
    EXPECT_EQ(clock.AutoScroll(5, 200, true, 20), 0);
    // Leaving the zone restarts the timing.
    EXPECT_EQ(clock.AutoScroll(100, 200, false, 21), 0);
    // Entering the bottom zone starts at 21, so the line down comes at 23, again after two
    // seconds.
    EXPECT_EQ(clock.AutoScroll(190, 200, false, 21), 0);
    EXPECT_EQ(clock.AutoScroll(190, 200, false, 22), 0);
    EXPECT_EQ(clock.AutoScroll(190, 200, false, 23), 1);
    // 185 lies just outside the bottom zone; if it counted as inside, the seven seconds since 23
    // would scroll a line.
    EXPECT_EQ(clock.AutoScroll(185, 200, false, 30), 0);
}

}  // namespace
