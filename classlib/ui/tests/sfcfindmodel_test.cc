// The find dialog's behaviour without a window, over a recording search
// target, a host standing in for the dialog's controls and scripted
// message boxes: the pending incremental search, the flags of the ticks,
// the message after a miss, the list after a hit, the history kept in the
// configuration, Insert and Select, and where the dialog goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/tests/ini_testutil.h"
#include "classlib/ui/sfcfindmodel.h"
#include "classlib/ui/tests/fakelocalsearch.h"

namespace {

using initest::IniObject;
using initest::TempDir;

const HWND kDialog = reinterpret_cast<HWND>(0x1234);

class ClFakeFindHost : public ClSfcFindHost {
public:
    // When the controls cannot be read the outputs stay untouched, so the model must look at the
    // answer before using them.
    BOOL ReadControls(CString* text, BOOL* fromStart, BOOL* wholeWords, BOOL* matchCase, int* direction) override
    {
        if (!m_readable)
            return FALSE;
        *text = m_text.c_str();
        *fromStart = m_fromStart;
        *wholeWords = m_wholeWords;
        *matchCase = m_matchCase;
        *direction = m_direction;
        return TRUE;
    }
    BOOL GetPlacement(RECT* dialog, RECT* parent) override
    {
        *dialog = m_dialog;
        *parent = m_parent;
        return TRUE;
    }
    void MoveTo(const RECT& rect) override { m_moves.push_back(rect); }
    void ShowList(const std::vector<CString>& entries, int selected) override
    {
        m_shown.clear();
        for (const CString& entry : entries)
            m_shown.emplace_back(entry.GetString());
        m_selected = selected;
    }
    HWND BoxOwner() override { return kDialog; }

    bool m_readable = true;
    std::string m_text;
    BOOL m_fromStart = FALSE;
    BOOL m_wholeWords = FALSE;
    BOOL m_matchCase = FALSE;
    int m_direction = 0;
    RECT m_dialog{100, 290, 300, 390};  // over the found row
    RECT m_parent{0, 0, 800, 600};
    std::vector<RECT> m_moves;
    std::vector<std::string> m_shown;
    int m_selected = -2;
};

// The message boxes with their owners.
struct BoxCall {
    HWND m_owner;
    std::string m_text;
    UINT m_type;
};
// The hook is a lambda without captures, so it reaches the running test's boxes through this
// pointer.
std::vector<BoxCall>* g_boxes = nullptr;

class FindModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes = &m_boxes;
        m_previous = SfcSetMessageBoxHook([](HWND owner, LPCSTR text, LPCSTR, UINT type) {
            g_boxes->push_back({owner, text, type});
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The previous hook goes back first: once the pointer is null the lambda must not run.
        SfcSetMessageBoxHook(m_previous);
        g_boxes = nullptr;
    }

    ClFakeLocalSearch m_target;
    ClFakeFindHost m_host;
    std::vector<BoxCall> m_boxes;
    SFC_MESSAGEBOX_HOOK m_previous = nullptr;
};

}  // namespace

TEST_F(FindModelTest, TypingMakesOneSilentSearchAtTheFirstIdle)
{
    ClSfcFindModel model;
    model.Setup(&m_target, nullptr, nullptr, "");
    m_host.m_text = "до";
    model.OnEditChange();
    m_host.m_text = "док";
    // Two changes leave one pending search. The text is read at the idle and not at the change, so
    // the target is asked for the second text alone.
    model.OnEditChange();
    EXPECT_FALSE(model.OnIdle(&m_host, 1)) << "only the idle count 0 runs it";
    EXPECT_TRUE(m_target.m_calls.empty());
    EXPECT_TRUE(model.OnIdle(&m_host, 0));
    EXPECT_FALSE(model.OnIdle(&m_host, 0)) << "once per change";
    // The fake writes the flags in decimal: 48 is 0x30, which an incremental search adds to the
    // ticks, here none.
    EXPECT_EQ(m_target.m_calls, std::vector<std::string>({"Search док 48"}));
    EXPECT_TRUE(m_boxes.empty()) << "the incremental search is silent";

    model.StartInitialSearch();
    EXPECT_TRUE(model.IsPending()) << "the initial text is searched for after showing";
    ClSfcFindModel empty;
    empty.StartInitialSearch();
    EXPECT_FALSE(empty.IsPending());
}

TEST_F(FindModelTest, TheTicksAndTheConstructionFlagsGiveTheSearchFlags)
{
    const struct {
        BOOL m_fromStart, m_wholeWords, m_matchCase;
        int m_direction;
        // Each option has a bit of its own and they add up: 1 + 2 + 4 + 8 = 0x0F in the last row.
        DWORD m_flags;
    } cases[] = {
        {FALSE, FALSE, FALSE, 0, 0x00}, {TRUE, FALSE, FALSE, 0, 0x01}, {FALSE, TRUE, FALSE, 0, 0x02},
        {FALSE, FALSE, TRUE, 0, 0x04},  {FALSE, FALSE, FALSE, 1, 0x08}, {TRUE, TRUE, TRUE, 1, 0x0F},
    };
    for (const auto& c : cases) {
        ClFakeLocalSearch target;
        ClSfcFindModel model;
        model.Setup(&target, nullptr, nullptr, nullptr);
        m_host.m_text = "x";
        m_host.m_fromStart = c.m_fromStart;
        m_host.m_wholeWords = c.m_wholeWords;
        m_host.m_matchCase = c.m_matchCase;
        m_host.m_direction = c.m_direction;
        model.Find(&m_host);
        model.OnEditChange();
        model.OnIdle(&m_host, 0);
        // Find passes the ticks alone and the idle search adds 0x30 to them. For the last row that
        // is 15 and then 0x3F = 63.
        EXPECT_EQ(target.m_calls, std::vector<std::string>({"Search x " + std::to_string(c.m_flags),
                                                            "Search x " + std::to_string(c.m_flags | 0x30)}));
        // The construction flags preset the same options.
        ClSfcFindModel preset(c.m_flags);
        // A round trip: the constructor splits the flags into four options and OptionFlags joins
        // them again.
        EXPECT_EQ(ClSfcFindModel::OptionFlags(preset.GetFromStart(), preset.GetWholeWords(), preset.GetMatchCase(),
                                              preset.GetDirection()),
                  c.m_flags);
        EXPECT_FALSE(preset.ShowsSelect());
    }
    // 0x10 in the construction flags turns Select on; the four option bits, tried above, do not.
    EXPECT_TRUE(ClSfcFindModel(0x10).ShowsSelect());
}

TEST_F(FindModelTest, AMissOrAFailureShowsTheMessageAndAHitReordersTheList)
{
    ClSfcFindModel model;
    model.Setup(&m_target, nullptr, nullptr, "");
    // The repeated text moves up instead of standing twice: кот, дом, Документ becomes дом, кот,
    // Документ.
    for (const char* entry : {"Документ", "дом", "кот", "дом"})
        model.PutFirst(&m_host, entry);
    ASSERT_EQ(m_host.m_shown, std::vector<std::string>({"дом", "кот", "Документ"}));

    m_host.m_text = "док";
    // One result for each search in turn: 1 is a miss, E_FAIL a failure. Find returns both as they
    // are and shows the same message for both.
    m_target.m_results = {1, E_FAIL};
    EXPECT_EQ(model.Find(&m_host), 1);
    EXPECT_EQ(model.Find(&m_host), E_FAIL);
    ASSERT_EQ(m_boxes.size(), 2u);
    for (const BoxCall& box : m_boxes) {
        EXPECT_EQ(box.m_text, "Больше вхождений \"док\" не найдено");
        EXPECT_EQ(box.m_owner, kDialog);
        EXPECT_EQ(box.m_type, MB_OK | MB_ICONINFORMATION);
    }
    EXPECT_EQ(m_host.m_shown, std::vector<std::string>({"дом", "кот", "Документ"})) << "a miss keeps the list";

    // A hit puts the text first, after removing the first entry that begins with it.
    m_target.m_results = {0};
    EXPECT_EQ(model.Find(&m_host), 0);
    // Документ goes although it is longer and begins with a capital: the comparison takes only the
    // length of the typed text and ignores case. дом and кот do not begin with док and stay.
    EXPECT_EQ(m_host.m_shown, std::vector<std::string>({"док", "дом", "кот"}));
    EXPECT_EQ(m_host.m_selected, 0);
    EXPECT_EQ(m_boxes.size(), 2u);

    // Without a target: E_NOINTERFACE, still a message; unreadable controls: E_FAIL.
    ClSfcFindModel alone;
    EXPECT_EQ(alone.Find(&m_host), E_NOINTERFACE);
    EXPECT_EQ(m_boxes.size(), 3u);
    m_host.m_readable = false;
    EXPECT_EQ(model.Search(&m_host, 0), E_FAIL);
}

// The expected places fit a found row from 300 to 320. Going down, the bottom becomes 300 - 2 =
// 298 and, with a height of 100, the top 198; going up, the top becomes 320 + 2 = 322 and the
// bottom 422. Left and right stay.
TEST_F(FindModelTest, TheDialogMovesAboveTheHitGoingDownAndBelowGoingUp)
{
    const struct {
        int m_direction;
        RECT m_expected;
    } cases[] = {
        {0, {100, 198, 300, 298}},  // 2 pixels above the found row
        {1, {100, 322, 300, 422}},  // 2 pixels below it
    };
    for (const auto& c : cases) {
        ClFakeFindHost host;
        host.m_text = "x";
        host.m_direction = c.m_direction;
        ClFakeLocalSearch target;
        target.m_results = {0};
        ClSfcFindModel model;
        model.Setup(&target, nullptr, nullptr, nullptr);
        EXPECT_EQ(model.Search(&host, 0), 0);
        ASSERT_EQ(host.m_moves.size(), 1u) << c.m_direction;
        const RECT& moved = host.m_moves[0];
        // RECT has no comparison of its own, so the sides are compared as vectors, which also
        // print on a failure.
        EXPECT_EQ(std::vector<LONG>({moved.left, moved.top, moved.right, moved.bottom}),
                  std::vector<LONG>({c.m_expected.left, c.m_expected.top, c.m_expected.right, c.m_expected.bottom}))
            << c.m_direction;
    }
    // A miss does not move it.
    ClFakeLocalSearch target;
    ClSfcFindModel model;
    model.Setup(&target, nullptr, nullptr, nullptr);
    m_host.m_text = "x";
    model.Search(&m_host, 0);
    EXPECT_TRUE(m_host.m_moves.empty());
}

TEST_F(FindModelTest, InsertAndSelectMarkThroughTheTarget)
{
    ClSfcFindModel model;
    EXPECT_FALSE(model.Insert()) << "not consumed without a target";
    EXPECT_EQ(model.Select(), E_NOINTERFACE);
    model.SetISearch(nullptr);
    EXPECT_EQ(model.GetTarget(), nullptr);
    model.SetISearch(&m_target);
    EXPECT_TRUE(model.Insert());
    EXPECT_EQ(model.Select(), S_OK);
    EXPECT_EQ(m_target.m_calls, std::vector<std::string>({"Mark", "Mark"}));
    // One reference is the test's and one the model's; setting another target or calling Release
    // gives back the model's.
    EXPECT_EQ(m_target.m_refs, 2u);

    ClFakeLocalSearch other;
    model.SetISearch(&other);
    EXPECT_EQ(m_target.m_refs, 1u) << "the old target is released";
    model.Release();
    EXPECT_EQ(other.m_refs, 1u);
}

TEST_F(FindModelTest, TheHistoryKeepsTenTextsUnderItsKeys)
{
    TempDir dir;
    // The keys are out of number order, one is empty and one has no number. The texts come back as
    // the keys stand in the file, so третий, under 3, is first.
    dir.Write("gui.ini", "[Gui]\nOther = 1\n[Gui\\Find]\nSrchDlgText_3 = третий\nSrchDlgText_0 = первый\n"
                         "SrchDlgText_1 =\nSrchDlgText_x = особый\n");
    IniObject ini("Gui," + dir.File("gui.ini"));
    ASSERT_EQ(ini.InitResult(), S_OK);
    ClSrvIniSection section;
    ASSERT_EQ(ini->SetSubSection("Find"), S_OK);
    ASSERT_EQ(ini->GetCurrentSection(&section), S_OK);
    // Back to [Gui] before the model runs, so that the section it works in differs from the
    // current one and the check of the name below can tell whether it was restored.
    ASSERT_EQ(ini->ResetSection(), S_OK);
    {
        ClSfcFindModel model;
        model.Setup(&m_target, ini->GetIniData(), &section, "");
        model.LoadHistory(&m_host);
        EXPECT_EQ(m_host.m_shown, std::vector<std::string>({"третий", "первый", "особый"}))
            << "in key order, empty values left out";
        // Twelve hits, each put first, and the text that End adds push the loaded texts and поиск
        // 0 to 2 out of the ten that are kept.
        for (int i = 0; i < 12; ++i) {
            m_host.m_text = "поиск " + std::to_string(i);
            m_target.m_results = {0};
            model.Find(&m_host);
        }
        m_host.m_text = "последний";
        // End takes the text left in the dialog, puts it first and saves it, though it was never
        // searched for.
        model.End(&m_host);
        LPCSTR name = nullptr;
        ini->GetSectionInfo(&name, nullptr);
        EXPECT_STREQ(name, "Gui") << "the current section is restored";
    }
    ASSERT_EQ(ini->SetSubSection("Find"), S_OK);
    EXPECT_EQ(ini.Value("SrchDlgText_0"), "последний");
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(ini.Value(("SrchDlgText_" + std::to_string(i)).c_str()), "поиск " + std::to_string(12 - i)) << i;
    EXPECT_EQ(ini.Value("SrchDlgText_10"), "<none>");
    EXPECT_EQ(ini.Value("SrchDlgText_11"), "<none>");
    EXPECT_EQ(m_target.m_refs, 1u) << "the model let go of its target";
    // The section was opened here and only lent to the model, so the test closes it, after the
    // model is gone.
    ini->CloseSection(&section);
}
