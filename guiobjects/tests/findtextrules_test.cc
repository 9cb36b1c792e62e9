// The find-text dialog's rules on a fake dialog (controls as maps of
// enabled and ticked) and a fake target that records its calls and gives
// scripted answers; message boxes are scripted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "guiobjects/findtextrules.h"

namespace {

// Stands in for the dialog: the test fills in the text and ticks, and reads back what the rules
// enabled or ticked. A control that the rules never touch has no entry in the maps.
class CFakeFindDialog : public ClFindTextHost {
public:
    void EnableControl(int id, bool enable) override { m_enabled[id] = enable; }
    void CheckControl(int id, bool check) override { m_checked[id] = check; }
    // Reading through operator[] adds an unticked entry for an unknown control, so m_checked can
    // grow during a search. Tests look up single ticks in it and compare only m_enabled as a
    // whole.
    bool IsControlChecked(int id) override { return m_checked[id]; }
    std::string GetSearchText() override { return m_text; }
    HWND BoxOwner() override { return nullptr; }

    std::map<int, bool> m_enabled;
    std::map<int, bool> m_checked;
    std::string m_text;
};

class CFakeTarget : public OrvIFindTarget {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    // The counts are constants because the tests keep the target on the stack; a Release must
    // never delete it.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD_(DWORD, GetCaps)() override { return 39; }
    STDMETHOD_(int, Find)(DWORD options, LPCSTR text) override
    {
        m_calls.push_back({options, text});
        // Answers are used up in order. Once the script is empty the target says 1, found, so
        // tests about other things need no script.
        const int answer = m_answers.empty() ? 1 : m_answers.front();
        if (!m_answers.empty())
            m_answers.erase(m_answers.begin());
        return answer;
    }
    std::vector<std::pair<DWORD, std::string>> m_calls;
    std::vector<int> m_answers;
};

TEST(FindTextRules, TheShiftTreesCapabilitiesEnableTheirOptions)
{
    CFakeFindDialog dialog;
    dialog.m_text = "документ";
    ClFindTextRules::Open(dialog, 39);
    // 39 is 1+2+4+32, so bits 8 and 16 are absent. The whole map is compared, which means an extra
    // control enabled by Open fails the test too.
    const std::map<int, bool> enabled = {
        {IDOK, true},
        {IDC_FINDTEXT_DOWN, true},
        {IDC_FINDTEXT_UP, true},
        {IDC_FINDTEXT_MATCHCASE, true},
        {IDC_FINDTEXT_WHOLEWORD, true},
        {IDC_FINDTEXT_NEAR, false},
        {IDC_FINDTEXT_EVERYWHERE, false},
        {IDC_FINDTEXT_SELECTION, false},
        {IDC_FINDTEXT_FROMSTART, true},
    };
    EXPECT_EQ(dialog.m_enabled, enabled);
    EXPECT_TRUE(dialog.m_checked[IDC_FINDTEXT_DOWN]);
    // The scope is ticked although its control is disabled: with no choice of scope, the tick
    // shows the one in force.
    EXPECT_TRUE(dialog.m_checked[IDC_FINDTEXT_EVERYWHERE]);

    // Every option: both scopes stay enabled and nothing is ticked for them.
    CFakeFindDialog all;
    // 63 adds 8 and 16 to the 39 above, which turns on the near and selection scopes.
    ClFindTextRules::Open(all, 63);
    EXPECT_TRUE(all.m_enabled[IDC_FINDTEXT_NEAR]);
    EXPECT_TRUE(all.m_enabled[IDC_FINDTEXT_SELECTION]);
    EXPECT_FALSE(all.m_checked[IDC_FINDTEXT_EVERYWHERE]);
    EXPECT_FALSE(all.m_enabled[IDOK]);  // no text yet
    // No options: no direction either.
    CFakeFindDialog none;
    ClFindTextRules::Open(none, 0);
    EXPECT_FALSE(none.m_enabled[IDC_FINDTEXT_UP]);
    EXPECT_FALSE(none.m_enabled[IDC_FINDTEXT_DOWN]);
}

TEST(FindTextRules, FindNextNeedsAWordAfterTrimming)
{
    struct Case {
        const char* text;
        bool enabled;
    } const cases[] = {{"", false}, {"   \t ", false}, {" a ", true}, {"слово", true}};
    for (const Case& c : cases) {
        CFakeFindDialog dialog;
        dialog.m_text = c.text;
        ClFindTextRules::OnEditChange(dialog);
        EXPECT_EQ(dialog.m_enabled[IDOK], c.enabled) << '"' << c.text << '"';
        CFakeTarget target;
        // FindNext is called even where the button is off, so it has to check the trimmed text
        // itself and leave the target alone when nothing remains.
        ClFindTextRules::FindNext(dialog, &target);
        EXPECT_EQ(target.m_calls.size(), c.enabled ? 1u : 0u) << '"' << c.text << '"';
    }
}

TEST(FindTextRules, TheTickedOptionsReachTheTargetAndAFoundTextClearsFromTheStart)
{
    CFakeFindDialog dialog;
    dialog.m_text = "  Документ ";
    dialog.m_checked = {{IDC_FINDTEXT_UP, true}, {IDC_FINDTEXT_MATCHCASE, true}, {IDC_FINDTEXT_FROMSTART, true}};
    CFakeTarget target;
    ClScriptedBoxes boxes;
    EXPECT_EQ(ClFindTextRules::FindNext(dialog, &target), 1);
    ASSERT_EQ(target.m_calls.size(), 1u);
    // The three ticks add up to 35 = 32+2+1.
    EXPECT_EQ(target.m_calls[0].first, 35u);
    EXPECT_EQ(target.m_calls[0].second, "Документ");
    EXPECT_FALSE(dialog.m_checked[IDC_FINDTEXT_FROMSTART]);
    EXPECT_TRUE(boxes.m_calls.empty());

    dialog.m_checked = {{IDC_FINDTEXT_SELECTION, true}, {IDC_FINDTEXT_WHOLEWORD, true}, {IDC_FINDTEXT_NEAR, true}};
    ClFindTextRules::FindNext(dialog, &target);
    // These ticks give 28 = 16+8+4. Whole word is the 4, the one bit this value shares with the
    // capabilities 39.
    EXPECT_EQ(target.m_calls[1].first, 28u);
    // Without a target the result is -1, distinct from the answers 0, 1 and 2.
    EXPECT_EQ(ClFindTextRules::FindNext(dialog, nullptr), -1);
}

TEST(FindTextRules, NotFoundAndEndReachedAreReported)
{
    struct Case {
        // What Find returns, in order: 0 for not found, 2 for the end reached.
        std::vector<int> answers;
        bool up;
        int boxAnswer;
        std::vector<ClBoxCall> boxes;
        size_t searches;
    };
    const ClBoxCall notFound{"Искомая строка не найдена", "Поиск", MB_ICONEXCLAMATION};
    const ClBoxCall goOnDown{"Искомая строка не найдена. Продолжить поиск с начала файла?", "Поиск",
                             MB_YESNO | MB_ICONQUESTION};
    const ClBoxCall goOnUp{"Искомая строка не найдена. Продолжить поиск с конца файла?", "Поиск",
                           MB_YESNO | MB_ICONQUESTION};
    // In the fourth row the first search answers 2, the question is answered Yes, the second
    // search answers 0 and the plain message follows: two boxes, two searches. A second 2 ends
    // without a box.
    const Case cases[] = {
        {{0}, false, IDOK, {notFound}, 1},
        {{2}, false, IDNO, {goOnDown}, 1},
        {{2}, true, IDNO, {goOnUp}, 1},
        {{2, 0}, false, IDYES, {goOnDown, notFound}, 2},
        {{2, 2}, false, IDYES, {goOnDown}, 2},  // asked once only
    };
    for (const Case& c : cases) {
        CFakeFindDialog dialog;
        dialog.m_text = "x";
        dialog.m_checked[IDC_FINDTEXT_UP] = c.up;
        CFakeTarget target;
        target.m_answers = c.answers;
        ClScriptedBoxes boxes(c.boxAnswer);
        ClFindTextRules::FindNext(dialog, &target);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(boxes.m_calls.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(boxes.m_calls[i].m_text, c.boxes[i].m_text);
            EXPECT_EQ(boxes.m_calls[i].m_caption, c.boxes[i].m_caption);
            EXPECT_EQ(boxes.m_calls[i].m_type, c.boxes[i].m_type);
        }
        ASSERT_EQ(target.m_calls.size(), c.searches);
        if (c.searches == 2) {
            // No tick asked for this bit: the repeated search adds it itself after a Yes.
            EXPECT_TRUE(target.m_calls[1].first & ORV_FIND_FROMSTART);
        }
    }
}

}  // namespace
