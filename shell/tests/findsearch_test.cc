// The search of a search window without a window: the forms' queries
// ordered and ANDed, the find object fetched in bounded idle steps with the
// count after each, a restart dropping what was found, the forms' idle
// calls, and finishing: the found set stored and its navigator opened, or
// the not-found report. Fake forms hand out named search objects; a fake
// find object yields ids 1..N; a manual clock stands in for time.
#include <gtest/gtest.h>

#include "classlib/services/tests/boxdouble.h"
#include "shell/tests/findsearchfakes.h"

using namespace searchtest;

namespace {

// Drives ClFindSearch by hand, one idle step at a time, with fakes on each side of it. A test
// calls MakeForms, scripts the find object or the forms, marks a change with Changed, and then
// steps: the first step starts the search and the following ones fetch ids, until IsFinished.
// Finish comes after that and turns the found ids into a folder, an address to open or a report.
// The fakes are shared members, so tests that loop over cases clear what the previous case left in
// them.
class FindSearchTest : public ::testing::Test {
protected:
    // Forms named "1", "2", ... with the priorities given.
    void MakeForms(const std::vector<unsigned>& priorities)
    {
        // Appends to m_forms but numbers from "1" each time, so a test that calls this again has
        // to clear m_forms first.
        for (size_t i = 0; i < priorities.size(); ++i)
            m_forms.push_back(std::make_unique<ClFakeSearchForm>(std::to_string(i + 1), priorities[i]));
        std::vector<ClFakeSearchForm*> forms;
        for (auto& form : m_forms)
            forms.push_back(form.get());
        // The inquiry's items get raw pointers to the forms, which m_forms owns.
        m_inquiry = std::make_unique<ClFormInquiry>(forms, &m_find, &m_view, &m_names, &m_storage);
        // The clock is read through the fixture and not copied, so a jump set in the middle of a
        // test takes effect.
        m_search = std::make_unique<ClFindSearch>([this] { return m_clock(); });
    }
    bool Step(TInquiryItem* current = nullptr) { return m_search->Step(m_inquiry.get(), current, &m_sink); }
    // Steps until the search is finished; the number of steps.
    int RunToEnd()
    {
        int steps = 0;
        // The limit of 100 turns a search that doesn't end into a failed check instead of a hang.
        while (!m_search->IsFinished() && steps < 100) {
            Step();
            ++steps;
        }
        return steps;
    }
    TInquiryItem* Item(int index) { return m_inquiry->GetItem(index); }

    ClCursorWindows m_windows;
    ClScriptedFind m_find;
    ClHistoryView m_view;
    ClFakeNameAttr m_names;
    ClFakeStorage m_storage;
    ClManualClock m_clock;
    ClRecordingSink m_sink;
    // Declared before the inquiry and the search, so on destruction the search goes first, then
    // the inquiry, and the forms it points to last.
    std::vector<std::unique_ptr<ClFakeSearchForm>> m_forms;
    std::unique_ptr<ClFormInquiry> m_inquiry;
    std::unique_ptr<ClFindSearch> m_search;
};

TEST_F(FindSearchTest, QueriesAreAndedInAscendingPriorityWithTiesInItemOrder)
{
    struct Case {
        std::vector<unsigned> priorities;
        std::string started;
    };
    // In the first row item 2 has priority 1 and item 4 has 3, so they lead; items 1 and 3 share 5
    // and keep their item order.
    const Case cases[] = {
        {{5, 1, 5, 3}, "2 AND 4 AND 1 AND 3"},
        {{10}, "1"},
        {{7, 7, 7}, "1 AND 2 AND 3"},
        {{9, 8, 0}, "3 AND 2 AND 1"},
    };
    for (const Case& c : cases) {
        m_find.m_searches.clear();
        MakeForms(c.priorities);
        m_search->Changed(1);
        Step();
        ASSERT_EQ(m_find.m_searches.size(), 1u);
        EXPECT_EQ(m_find.m_searches[0], c.started);
        EXPECT_TRUE(m_search->IsRunning());
        // Taken down from the user to the used: search, inquiry, forms. It also drops the query
        // objects, which the count of live leaves after the loop relies on.
        m_search.reset();
        m_inquiry.reset();
        m_forms.clear();
    }
    EXPECT_EQ(ClNamedLeaf::s_live, 0);  // every search object handed out was deleted
}

TEST_F(FindSearchTest, FiltersOnlyNeverStartTheFindObject)
{
    MakeForms({5, 1});
    for (auto& form : m_forms)
        form->m_filter = 1;
    // There would be ten ids to find, so an empty count shows that the find object was not asked.
    m_find.m_count = 10;
    m_search->Changed(1);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(m_find.m_searches.empty());
    EXPECT_FALSE(m_search->IsRunning());
    EXPECT_EQ(m_sink.m_panel.CountText(), CString("нет"));
    EXPECT_FALSE(m_sink.m_panel.ButtonEnabled());
}

TEST_F(FindSearchTest, AThousandIdsTakeBoundedStepsWithTheCountAfterEach)
{
    MakeForms({10});
    m_find.m_count = 1000;
    m_search->Changed(1);
    Step();  // starts the search and wakes up
    EXPECT_EQ(m_sink.m_wakeUps, 1);
    EXPECT_EQ(m_find.m_targets, std::vector<ISrvProgressNotify*>{m_sink.m_pTarget});
    // Drops the count reported by the starting step, which fetches no ids.
    m_sink.m_counts.clear();
    std::vector<BOOL> enabled;
    while (!m_search->IsFinished() && m_sink.m_counts.size() < 10) {
        Step();
        enabled.push_back(m_sink.m_panel.ButtonEnabled());
    }
    // A step takes at most 256 ids, so 1000 need three full steps and a fourth with the remaining
    // 232. The button is enabled only with that last one.
    EXPECT_EQ(m_sink.m_counts, (std::vector<int>{256, 512, 768, 1000}));
    EXPECT_EQ(enabled, (std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE}));
    EXPECT_EQ(m_search->Found().GetSize(), 1000);
    EXPECT_EQ(m_search->Found()[999].GetArtId(), 1000u);
    // The progress source was detached at the end.
    EXPECT_EQ(m_find.m_targets.back(), nullptr);
    EXPECT_EQ(m_find.m_refs, 2u);  // the inquiry's and the test's
}

TEST_F(FindSearchTest, AClockJumpPastHalfASecondEndsAStepEarly)
{
    MakeForms({10});
    m_find.m_count = 1000;
    m_search->Changed(1);
    Step();
    // The jump is tied to the number of the reading, so the count restarts here. Reading 1 is the
    // start of the step, readings 2 to 11 go with ten ids, and reading 12 is already 501 ms later.
    m_clock.m_reads = 0;
    m_clock.m_jumpAfter = 12;  // the start, ten ids, then the jump
    m_clock.m_jump = std::chrono::milliseconds(501);
    Step();
    EXPECT_EQ(m_sink.m_counts.back(), 10);
    EXPECT_TRUE(m_search->IsRunning());

    m_clock.m_reads = 0;
    m_clock.m_jumpAfter = 12;
    m_clock.m_jump = std::chrono::milliseconds(499);  // not past the limit
    Step();
    // 499 ms and some 260 readings of a microsecond each stay below 500 ms, so this step ends at
    // its 256 ids.
    EXPECT_EQ(m_sink.m_counts.back(), 10 + 256);
}

TEST_F(FindSearchTest, AChangeWhileRunningDropsTheIdsAndStartsAgain)
{
    MakeForms({10, 20});
    m_find.m_count = 600;
    m_search->Changed(1);
    Step();
    Step();
    ASSERT_EQ(m_search->Found().GetSize(), 256);

    m_search->Changed(1);
    Step();
    // The step that restarts only clears and starts, so the count falls from 256 to 0 before new
    // ids arrive.
    EXPECT_EQ(m_search->Found().GetSize(), 0);
    EXPECT_EQ(m_sink.m_counts.back(), 0);
    EXPECT_EQ(m_find.m_searches, (std::vector<std::string>{"1 AND 2", "1 AND 2"}));
    Step();
    EXPECT_EQ(m_search->Found()[0].GetArtId(), 1u);
    // The step above fetched 256 of the 600 again; one more reaches 512 and another takes the last
    // 88.
    EXPECT_EQ(RunToEnd(), 2);
    EXPECT_EQ(m_search->Found().GetSize(), 600);

    // A change without a restart only collects the messages again.
    m_forms[1]->m_message = "слово не найдено";
    m_search->Changed(0);
    Step();
    EXPECT_EQ(m_find.m_searches.size(), 2u);
    EXPECT_EQ(m_sink.m_message, "слово не найдено");
    EXPECT_EQ(m_search->Found().GetSize(), 600);
}

TEST_F(FindSearchTest, FormsWithoutObjectOrWindowAreSkipped)
{
    MakeForms({1, 2, 3});
    m_forms[0]->m_noObject = true;
    m_forms[1]->m_objectResult = E_FAIL;  // an object handed out with a failure is still deleted
    m_forms[2]->m_gui = false;
    m_forms[0]->m_message = "первое";
    m_forms[2]->m_message = "последнее";
    m_search->Changed(1);
    Step();
    EXPECT_EQ(m_find.m_searches, std::vector<std::string>{"3"});
    EXPECT_EQ(ClNamedLeaf::s_live, 0);
    // The later form's message replaces the earlier one, and the second form, which has none,
    // doesn't clear it.
    EXPECT_EQ(m_sink.m_message, "последнее");

    RunToEnd();
    EXPECT_TRUE(Step(Item(1)));  // completion is due once
    EXPECT_FALSE(Step(Item(1)));
    // The two steps just above are the ones that reach the forms. Item 1, the second form, was
    // passed as current and gets 10 each time, the first form gets 1, and the third has no window
    // interface to call.
    EXPECT_EQ(m_forms[0]->m_idles, (std::vector<LONG>{1, 1}));
    EXPECT_EQ(m_forms[1]->m_idles, (std::vector<LONG>{10, 10}));
    EXPECT_TRUE(m_forms[2]->m_idles.empty());
}

TEST_F(FindSearchTest, ARefusedQueryLeavesNoSearch)
{
    MakeForms({1});
    m_find.m_searchResult = E_FAIL;
    m_search->Changed(1);
    Step();
    EXPECT_FALSE(m_search->IsRunning());
    // The count and the progress bar are still set to 0, but no progress target is attached to the
    // find object.
    EXPECT_EQ(m_sink.m_counts, std::vector<int>{0});
    EXPECT_EQ(m_sink.m_progress.m_positions, std::vector<int>{0});
    EXPECT_TRUE(m_find.m_targets.empty());
    EXPECT_EQ(m_sink.m_wakeUps, 1);
}

TEST_F(FindSearchTest, FinishWhileRunningDoesNothing)
{
    MakeForms({1});
    m_find.m_count = 1000;
    m_search->Changed(1);
    Step();
    EXPECT_EQ(m_search->Finish(m_inquiry.get(), nullptr, "{db}", &m_sink), 0);
    EXPECT_EQ(m_view.m_folders.size(), 1u);  // the root alone
    EXPECT_TRUE(m_sink.m_opened.empty());
    EXPECT_EQ(m_sink.m_closes, 0);
}

TEST_F(FindSearchTest, FinishStoresTheFoundSetAndOpensItsNavigator)
{
    MakeForms({1});
    m_find.m_count = 3;
    m_search->Changed(1);
    RunToEnd();
    ClScriptedBoxes boxes;
    // Returns the number of ids found. The two numbers in the address are the ids ClHistoryView
    // gives the root and the new folder.
    EXPECT_EQ(m_search->Finish(m_inquiry.get(), nullptr, "{db}", &m_sink), 3);
    EXPECT_EQ(m_sink.m_opened, std::vector<std::string>{"OrvP://{db}/<PilotID>/<OID_Find>::0x1a/0x2b"});
    EXPECT_EQ(m_sink.m_closes, 1);
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_EQ(m_windows.m_waits, 1);
    ASSERT_EQ(m_view.At(ClFakeFolderView::kRoot).children.size(), 1u);
    const ULONG folder = m_view.At(ClFakeFolderView::kRoot).children[0];
    EXPECT_EQ(m_view.At(folder).documents, (std::vector<DWORD>{1, 2, 3}));

    // Without a navigator the result is still stored and the window closed.
    m_search->Options().m_bOpenNavigator = 0;
    m_sink.m_opened.clear();
    EXPECT_EQ(m_search->Finish(m_inquiry.get(), nullptr, "{db}", &m_sink), 3);
    EXPECT_TRUE(m_sink.m_opened.empty());
    // The second close: the sink's counter was not cleared with its addresses.
    EXPECT_EQ(m_sink.m_closes, 2);
}

TEST_F(FindSearchTest, AZeroFolderIdLeavesTheWindowOpenSilently)
{
    MakeForms({1});
    m_find.m_count = 2;
    // Makes the history answer 0 for its root, which stops the finish before an address is opened.
    m_view.m_rootId = 0;
    m_search->Changed(1);
    RunToEnd();
    ClScriptedBoxes boxes;
    EXPECT_EQ(m_search->Finish(m_inquiry.get(), nullptr, "{db}", &m_sink), 0);
    EXPECT_TRUE(m_sink.m_opened.empty());
    EXPECT_EQ(m_sink.m_closes, 0);
    EXPECT_TRUE(boxes.m_calls.empty());
}

TEST_F(FindSearchTest, NothingFoundIsReportedOrReopensTheAutomaticSearch)
{
    struct Case {
        int automatic;
        int report;
        size_t boxes;
        std::vector<std::string> opened;
    };
    // The two options act independently: the report decides on the box, the automatic search on
    // the reopening, and the last row has both. The address carries search="no" so that the
    // reopened window doesn't start automatically again.
    const Case cases[] = {
        {0, 1, 1, {}},
        {0, 0, 0, {}},
        {1, 0, 0, {"orvp://{db}/<FindID>?search=\"no\""}},
        {1, 1, 1, {"orvp://{db}/<FindID>?search=\"no\""}},
    };
    for (const Case& c : cases) {
        m_sink.m_opened.clear();
        MakeForms({1});
        m_find.m_count = 0;
        // Set in each round, since MakeForms has just made a new search with its own options.
        m_search->Options().m_bAutomatic = c.automatic;
        m_search->Options().m_bReportNotFound = c.report;
        m_search->Changed(1);
        RunToEnd();
        ClScriptedBoxes boxes;
        EXPECT_EQ(m_search->Finish(m_inquiry.get(), nullptr, "{db}", &m_sink), 0);
        ASSERT_EQ(boxes.m_calls.size(), c.boxes) << c.automatic << c.report;
        if (c.boxes != 0) {
            EXPECT_EQ(boxes.m_calls[0].m_text, "Документы не найдены");
            EXPECT_EQ(boxes.m_calls[0].m_caption, "Результаты поиска");
            EXPECT_EQ(boxes.m_calls[0].m_type, 48u);
        }
        EXPECT_EQ(m_sink.m_opened, c.opened);
        EXPECT_EQ(m_sink.m_closes, 0);
        m_inquiry.reset();
        m_forms.clear();
    }
}

TEST(FoundFolderAddress, LowerCaseHexWithoutLeadingZeros)
{
    // The ids change to lower case and are not padded, while the base's id keeps its capitals.
    EXPECT_EQ(OrvFoundFolderAddress("{AB}", 0x1A, 0x2B), CString("OrvP://{AB}/<PilotID>/<OID_Find>::0x1a/0x2b"));
    EXPECT_EQ(OrvFoundFolderAddress("{AB}", 0xFFFFFFFF, 0x100),
              CString("OrvP://{AB}/<PilotID>/<OID_Find>::0xffffffff/0x100"));
}

}  // namespace
