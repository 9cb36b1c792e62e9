// The find object: enumeration, the positional calls, termination, counts,
// collecting into arrays, the progress sink and its count texts.
#include <memory>
#include <string>
#include <vector>

#include "search/find.h"
#include "search/schnode.h"
#include "search/schopbuilder.h"
#include "search/tests/fakesearch.h"

namespace {

using FindTest = SearchTest;

TEST_F(FindTest, EnumerationCountsAndEndsFinished)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 5));
    ClFakeSearch* x = Make(kFakeIterator, Docs({2, 4}));
    ClFind find(base->Unknown(), ClQuery(x->Unknown()));
    ASSERT_EQ(find.Reset(), S_OK);
    EXPECT_EQ(find.GetNext(), At(2));
    EXPECT_EQ(find.GetNext(), At(4));
    EXPECT_FALSE(find.IsFinished());
    EXPECT_TRUE(find.GetNext().IsUndef());
    EXPECT_TRUE(find.IsFinished());
    EXPECT_EQ(find.GetDocCount(), 2);
    // After the end: 0 again, still finished; a reset starts over.
    EXPECT_TRUE(find.GetNext().IsUndef());
    EXPECT_TRUE(find.IsFinished());
    ASSERT_EQ(find.Reset(), S_OK);
    EXPECT_EQ(find.GetDocCount(), 0);
    EXPECT_FALSE(find.IsFinished());
    EXPECT_EQ(find.GetNext(), At(2));
    find.ClearFinish();
    EXPECT_FALSE(find.IsFinished());
}

TEST_F(FindTest, ResetWithAnotherQuery)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 5));
    ClFakeSearch* x = Make(kFakeIterator, Docs({2, 4}));
    ClFakeSearch* y = Make(kFakeIterator, Docs({3}));
    ClFind find(base->Unknown(), ClQuery(x->Unknown()));
    ClDocIdArr* found = find.Find(ClQuery(y->Unknown()), nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Numbers(*found), std::vector<DWORD>{3});
    delete found;
}

TEST_F(FindTest, DefaultFindIsTrueOverNoBase)
{
    // TRUE over no base is a constant: nothing to enumerate, no error.
    ClFind find;
    ClDocIdArr* found = find.Find(nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetSize(), 0);
    EXPECT_EQ(find.GetError(), ClFindError::ERR_OUT_OF_ORDER) << "a root answering 1 cannot be enumerated";
    delete found;
}

TEST_F(FindTest, TerminateStopsWithError2UntilReset)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 5));
    ClFind find(base->Unknown(), ClQuery(true));
    ASSERT_EQ(find.Reset(), S_OK);
    EXPECT_TRUE(find.Terminate());
    EXPECT_TRUE(find.GetNext().IsUndef());
    EXPECT_EQ(find.GetError(), ClFindError::ERR_TERMINATED);
    EXPECT_TRUE(find.IsError());
    ClDocId pos = At(1);
    EXPECT_EQ(find.GetNextOrEqual(pos), E_FAIL);
    // Each reset, and so each Find, clears it.
    ASSERT_EQ(find.Reset(), S_OK);
    EXPECT_FALSE(find.IsError());
    EXPECT_EQ(find.GetNext(), At(1));
    EXPECT_TRUE(find.Terminate());
    ClDocIdArr* found = find.Find(nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetSize(), 5);
    EXPECT_FALSE(find.IsError());
    delete found;
}

// A walk ends on a terminate between two of its steps, whether its streams
// check each candidate or have said they cannot (the walk then takes each
// one it steps on): the count keeps what was delivered, the find is
// finished with error 2, and a reset walks it all again.
TEST_F(FindTest, TerminateBetweenStepsEndsTheWalk)
{
    const struct {
        const char* name;
        bool checks;
        bool subtract;
        std::vector<DWORD> expected;
    } cases[] = {
        {"AND, checks", true, false, {2, 4, 6}},
        {"AND, takes", false, false, {2, 4, 6}},
        {"SUB, checks", true, true, {2, 6}},
        {"SUB, takes", false, true, {2, 6}},
    };
    for (const auto& c : cases) {
        for (size_t given = 1; given < c.expected.size(); ++given) {
            SCOPED_TRACE(std::string(c.name) + ", terminated after " + std::to_string(given));
            ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 7));
            ClFakeSearch* x = Make(kFakeIterator, Docs({2, 4, 6}));
            ClFakeSearch* y = Make(kFakeIterator, Docs({3, 4}));
            if (!c.checks) {
                base->m_checkResult = E_NOTIMPL;
                x->m_checkResult = E_NOTIMPL;
                y->m_checkResult = E_NOTIMPL;
            }
            const ClQuery query = c.subtract ? ClQuery(x->Unknown()) - ClQuery(y->Unknown()) : ClQuery(x->Unknown());
            ClFind find(base->Unknown(), query);
            ASSERT_EQ(find.Reset(), S_OK);
            for (size_t i = 0; i < given; ++i)
                EXPECT_EQ(find.GetNext(), At(c.expected[i]));
            EXPECT_TRUE(find.Terminate());
            EXPECT_TRUE(find.GetNext().IsUndef());
            EXPECT_EQ(find.GetError(), ClFindError::ERR_TERMINATED);
            EXPECT_TRUE(find.IsFinished());
            EXPECT_EQ(find.GetDocCount(), static_cast<int>(given));
            EXPECT_TRUE(find.GetNext().IsUndef());
            ASSERT_EQ(find.Reset(), S_OK);
            std::vector<DWORD> again;
            for (ClDocId id = find.GetNext(); !id.IsUndef(); id = find.GetNext())
                again.push_back(id.GetArtId());
            EXPECT_EQ(again, c.expected);
            EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
            EXPECT_TRUE(find.IsFinished());
            EXPECT_EQ(find.GetDocCount(), static_cast<int>(c.expected.size()));
        }
    }
}

TEST_F(FindTest, FindEmptiesAGivenArray)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 3));
    ClFind find(base->Unknown(), ClQuery(true));
    ClDocIdArr given;
    given.Add(At(77));
    given.Add(At(78));
    EXPECT_EQ(find.Find(&given), &given);
    EXPECT_EQ(Numbers(given), (std::vector<DWORD>{1, 2, 3}));
    EXPECT_EQ(given.GetGrowBy(), 256);
    EXPECT_TRUE(find.IsFinished());
}

TEST_F(FindTest, PositionalStepsShareTheLastPosition)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 9));
    ClFakeSearch* x = Make(kFakeIterator, Docs({2, 5, 8}));
    ClFind find(base->Unknown(), ClQuery(x->Unknown()));
    ASSERT_EQ(find.Reset(), S_OK);
    ClDocId pos;
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_EQ(pos, At(2));
    pos = At(3);
    ASSERT_EQ(find.GetNextOrEqual(pos), S_OK);
    EXPECT_EQ(pos, At(5));
    // Asking the last position again calls no object.
    const int steps = x->m_nSteps + base->m_nSteps;
    const int checks = x->m_nChecks + base->m_nChecks;
    pos = At(5);
    ASSERT_EQ(find.GetNextOrEqual(pos), S_OK);
    EXPECT_EQ(pos, At(5));
    EXPECT_EQ(x->m_nSteps + base->m_nSteps, steps);
    EXPECT_EQ(x->m_nChecks + base->m_nChecks, checks);
    // Checks answer for the position; going back rewinds.
    int answer = 0;
    pos = At(8);
    ASSERT_EQ(find.Check(pos, &answer), S_OK);
    EXPECT_EQ(answer, 2);
    pos = At(2);
    ASSERT_EQ(find.Check(pos, &answer), S_OK);
    EXPECT_EQ(answer, 2);
    pos = At(3);
    ASSERT_EQ(find.Check(pos, &answer), S_OK);
    EXPECT_EQ(answer, -2);
    pos = ClDocId();
    EXPECT_EQ(find.Check(pos, &answer), E_FAIL);
    // A position with document 0 steps from the start.
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_EQ(pos, At(2));
    pos = At(8);
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
}

TEST_F(FindTest, ResultsStayInsideTheBase)
{
    ClFakeSearch* base = Make(kFakeIterator, Docs({2, 3, 4}));
    ClFakeSearch* x = Make(kFakeIterator, Docs({1, 3, 5}));
    ClFind find(base->Unknown(), ClQuery(x->Unknown()));
    ClDocIdArr* found = find.Find(nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Numbers(*found), std::vector<DWORD>{3});
    delete found;
}

// A find that knows the base object's documents steps the base to a
// document it lists without asking the object, and finds what the object's
// steps find: in a base without gaps, with gaps (a probe ahead misses and
// the documents in between are searched, or those after it when a
// document is listed twice), and for words the base does not hold. A base
// told to be one run of documents is known by its bounds alone, words
// before and after it included. While the base holds a progress sink, its
// own steps report the walk: every step asks it again.
TEST_F(FindTest, AListedBaseIsNotAskedForTheDocumentsItLists)
{
    struct Case {
        const char* name;
        std::vector<ClDocId> base;
        std::vector<ClDocId> word;
        bool fewerSteps;
    };
    const Case cases[] = {
        {"no gaps", DocRange(1, 40), Docs({2, 3, 9, 17, 18, 40}), true},
        {"gaps", Docs({1, 2, 4, 5, 9, 10, 11, 20, 30, 31}), Docs({2, 4, 6, 9, 11, 12, 30, 31, 35}), true},
        {"past the last", Docs({3, 4, 5}), Docs({1, 4, 5, 6, 7}), true},
        // A probe ahead lands before the document asked.
        {"a document twice", Docs({1, 2, 3, 3, 4, 5, 6, 7, 8}), Docs({2, 5, 7, 8}), true},
        {"nothing in common", Docs({2, 4, 6}), Docs({1, 3, 5, 7}), false},
    };
    for (const Case& c : cases) {
        ClDocIdArr listed;
        for (const ClDocId& id : c.base)
            listed.Add(id);
        int unlistedSteps = 0;
        std::vector<DWORD> unlistedFound;
        bool run = !c.base.empty();
        for (size_t i = 1; i < c.base.size(); ++i)
            run = run && c.base[i].GetArtId() == c.base[i - 1].GetArtId() + 1;
        for (int pass = 0; pass < 4; ++pass) {
            // Pass 0: unlisted; 1: listed; 2: listed, the base holding a
            // sink; 3: listed, and told whether it is one run.
            ClFakeSearch* base = Make(kFakeIterator | kFakeProgress, c.base);
            base->m_checkResult = E_NOTIMPL;
            ClFakeSearch* word = Make(kFakeIterator, c.word);
            word->m_checkResult = E_NOTIMPL;
            ClFind find(base->Unknown(), ClQuery(word->Unknown()));
            if (pass > 0)
                find.SetBaseDocuments(&listed, pass == 3 && run);
            if (pass == 2) {
                ASSERT_EQ(find.SetProgressNotify(MakeProgress()), S_OK);
            }
            // Through Reset, not Find: Find's reset would release the find's
            // sink (the base keeps it).
            ASSERT_EQ(find.Reset(), S_OK);
            std::vector<DWORD> found;
            for (ClDocId id = find.GetNext(); !id.IsUndef(); id = find.GetNext())
                found.push_back(id.GetArtId());
            EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE) << c.name << " " << pass;
            if (pass == 0) {
                unlistedSteps = base->m_nSteps;
                unlistedFound = found;
            } else {
                EXPECT_EQ(found, unlistedFound) << c.name << " " << pass;
            }
            if ((pass == 1 || pass == 3) && c.fewerSteps) {
                EXPECT_LT(base->m_nSteps, unlistedSteps) << c.name;
            }
            if (pass == 2) {
                EXPECT_EQ(base->m_nSteps, unlistedSteps) << c.name;
            }
            EXPECT_EQ(base->SetProgressNotify(nullptr), S_OK);
        }
    }
}

TEST_F(FindTest, NotifyFoundTexts)
{
    ClFakeSearch* base = Make(kFakeIterator | kFakeProgress, DocRange(1, 3));
    ClFakeProgress* sink = MakeProgress();
    ClFind find(base->Unknown(), ClQuery(true));
    ASSERT_EQ(find.SetProgressNotify(sink), S_OK);
    EXPECT_EQ(base->m_pSink, sink);
    struct Case {
        int count;
        const char* text;
    };
    const Case cases[] = {
        {1, "Найден 1 документ"},       {2, "Найдено 2 документа"},     {5, "Найдено 5 документов"},
        {11, "Найдено 11 документов"},  {21, "Найден 21 документ"},     {22, "Найдено 22 документа"},
        {25, "Найдено 25 документов"},  {111, "Найдено 111 документов"}, {0, "Найдено 0 документов"},
        {104, "Найдено 104 документа"},
    };
    for (const Case& c : cases)
        find.NotifyFound(c.count);
    ASSERT_EQ(sink->m_texts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(sink->m_texts[i], cases[i].text) << cases[i].count;
        EXPECT_EQ(sink->m_flags[i], 1);
    }
    EXPECT_EQ(base->SetProgressNotify(nullptr), S_OK);  // the base lets go of the sink
}

TEST_F(FindTest, EveryResetReleasesTheSink)
{
    ClFakeSearch* base = Make(kFakeIterator | kFakeProgress, DocRange(1, 3));
    ClFakeProgress* early = MakeProgress();
    ClFakeProgress* late = MakeProgress();
    ClFind find(base->Unknown(), ClQuery(true));
    ASSERT_EQ(find.SetProgressNotify(early), S_OK);
    ClDocIdArr* found = find.Find(nullptr);
    find.NotifyFound(static_cast<int>(found->GetSize()));
    delete found;
    EXPECT_TRUE(early->m_texts.empty()) << "a sink set before Find is dropped by its reset";
    ASSERT_EQ(find.Reset(), S_OK);
    ASSERT_EQ(find.SetProgressNotify(late), S_OK);
    find.NotifyFound(3);
    EXPECT_EQ(late->m_texts, std::vector<std::string>{"Найдено 3 документа"});
    EXPECT_EQ(base->SetProgressNotify(nullptr), S_OK);
}

TEST_F(FindTest, SinkNeedsABaseThatTakesIt)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 3));
    ClFakeProgress* sink = MakeProgress();
    ClFind find(base->Unknown(), ClQuery(true));
    EXPECT_EQ(find.SetProgressNotify(sink), E_FAIL);
    find.NotifyFound(1);
    EXPECT_TRUE(sink->m_texts.empty());
}

TEST_F(FindTest, RemoveAllLeavesOnlyCreate)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 3));
    ClFind find(base->Unknown(), ClQuery(true));
    find.RemoveAll();
    EXPECT_EQ(find.Reset(), E_FAIL);
    EXPECT_TRUE(find.GetNext().IsUndef());
    EXPECT_EQ(find.Find(nullptr), nullptr);
    ASSERT_TRUE(find.Create(base->Unknown(), ClQuery(true)));
    ClDocIdArr* found = find.Find(nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetSize(), 3);
    delete found;
}

TEST_F(FindTest, PrecisionTellsFieldsApart)
{
    const std::vector<ClDocId> fields = {ClDocId(1, 0x00010000), ClDocId(1, 0x00020000), ClDocId(2, 0x00010000)};
    ClFakeSearch* base = Make(kFakeIterator, fields);
    for (bool precise : {false, true}) {
        ClFind find(base->Unknown(), ClQuery(true));
        find.SetSubdocPrecision(precise);
        EXPECT_EQ(find.GetSubdocPrecision(), precise);
        ClDocIdArr* found = find.Find(nullptr);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetSize(), 3) << precise;
        delete found;
    }
}


namespace {

// A word in two parts of one page (sub-positions 0 and 1 of its field id)
// comes once per part, in order, and the walk ends: the step after the
// second part, asked without its sub-position, would meet it again.
TEST_F(FindTest, PartsOfOneDocumentComeOnceEach)
{
    ClFakeSearch* base = Make(kFakeDateFind, Docs({2, 3, 5}));
    ClFakeSearch* x = Make(kFakeIterator, {ClDocId(2, 0), ClDocId(2, 1), ClDocId(3, 1), ClDocId(5, 0)});
    ClFind find(base->Unknown(), ClQuery(x->Unknown()));
    std::unique_ptr<ClDocIdArr> found(find.Find(nullptr));
    ASSERT_NE(found, nullptr);
    std::vector<ClDocId> ids(found->GetData(), found->GetData() + found->GetSize());
    EXPECT_EQ(ids, (std::vector<ClDocId>{ClDocId(2, 0), ClDocId(2, 1), ClDocId(3, 1), ClDocId(5, 0)}));
    EXPECT_TRUE(find.IsFinished());
}

}  // namespace

namespace {

// Positional steps inside one field under sub-document precision: a step
// asked from a sub-position before the one the stream stands on goes on
// from the stream's own (it never goes back inside its field); one asked
// from a later sub-position goes on from there, so asking from the field's
// last sub-position moves past all of the field's entries at once.
TEST_F(FindTest, StepInsideAFieldGoesOnFromTheLaterSubPosition)
{
    ClFakeSearch* x = Make(kFakeIterator, {ClDocId(1, 0x00010001), ClDocId(1, 0x00010002), ClDocId(1, 0x00010003),
                                           ClDocId(1, 0x00020000), ClDocId(2, 0x00010000)});
    ClFind find(nullptr, ClQuery(x->Unknown()));
    find.SetSubdocPrecision(true);
    const struct {
        ClDocId from;
        ClDocId expected;
    } steps[] = {
        {ClDocId(1, 0x00010000), ClDocId(1, 0x00010001)},
        {ClDocId(1, 0x00010000), ClDocId(1, 0x00010002)},  // on from where it stands
        {ClDocId(1, 0x0001FFFF), ClDocId(1, 0x00020000)},  // past the rest of field 1
        {ClDocId(1, 0x00020000), ClDocId(2, 0x00010000)},
        {ClDocId(2, 0x00010000), ClDocId()},
    };
    for (const auto& step : steps) {
        ClDocId pos = step.from;
        ASSERT_EQ(find.GetNext(pos), S_OK);
        EXPECT_EQ(pos.GetArtId(), step.expected.GetArtId()) << std::hex << step.from.GetFieldId();
        if (!step.expected.IsUndef()) {
            EXPECT_EQ(pos.GetFieldId(), step.expected.GetFieldId()) << std::hex << step.from.GetFieldId();
        }
    }
    EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
}

}  // namespace

namespace {

// Streams whose objects cannot check (they answer E_NOTIMPL once) vouch for
// every position they deliver: a step leaves the node on its candidate with
// the answer 2, so the checking enumeration takes it without another round
// of checks through the tree, while a stream that can check still leaves
// its candidates undecided. The results are the same either way.
TEST_F(FindTest, StreamsThatCannotCheckVouchForTheirCandidates)
{
    const struct {
        const char* name;
        bool xChecks;
        bool subtract;
        std::vector<DWORD> expected;
        int stateAfterStep;  // a SUB must still ask its right operand
    } cases[] = {
        {"AND, no checks", false, false, {2, 4, 6}, 2},
        {"AND, x checks", true, false, {2, 4, 6}, 0},
        {"SUB, no checks", false, true, {2, 6}, 0},
        {"SUB, x checks", true, true, {2, 6}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 7));
        ClFakeSearch* x = Make(kFakeIterator, Docs({2, 4, 6}));
        ClFakeSearch* y = Make(kFakeIterator, Docs({3, 4}));
        base->m_checkResult = E_NOTIMPL;
        y->m_checkResult = E_NOTIMPL;
        if (!c.xChecks)
            x->m_checkResult = E_NOTIMPL;
        const ClQuery query = c.subtract ? ClQuery(x->Unknown()) - ClQuery(y->Unknown()) : ClQuery(x->Unknown());
        ClFind find(base->Unknown(), query);
        std::unique_ptr<ClDocIdArr> found(find.Find(nullptr));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(Numbers(*found), c.expected);
        EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
        // Each object that cannot check is asked once, whatever it holds.
        EXPECT_EQ(base->m_nChecks, 1);
        if (!c.xChecks) {
            EXPECT_EQ(x->m_nChecks, 1);
        }
        // A positional step of the checking tree stands on a decided
        // candidate only when nothing on the way can check or is left to
        // ask. (The operators would walk this query: the tree is made to.)
        ClSchOpBuilder::TestBuildNone(true);
        ClFind tree(base->Unknown(), query);
        std::unique_ptr<ClDocIdArr> again(tree.Find(nullptr));
        ClSchOpBuilder::TestBuildNone(false);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Numbers(*again), c.expected);
        ASSERT_EQ(tree.Reset(), S_OK);
        ClDocId pos = At(1);
        ASSERT_EQ(tree.GetNext(pos), S_OK);
        EXPECT_EQ(pos, At(2));
        EXPECT_EQ(tree.GetRoot()->GetState(), c.stateAfterStep);
    }
}

}  // namespace

namespace {

// Over no base the query stands alone as the root (an AND with TRUE would
// add a node to every step and change nothing); it finds what it finds
// over a base that holds every document.
TEST_F(FindTest, OverNoBaseTheQueryIsTheRoot)
{
    ClFakeSearch* all = Make(kFakeIterator, DocRange(1, 9));
    ClFakeSearch* x = Make(kFakeIterator, Docs({2, 5, 7}));
    ClFakeSearch* y = Make(kFakeIterator, Docs({5, 8}));
    const ClQuery query = ClQuery(x->Unknown()) | ClQuery(y->Unknown());
    ClFind alone(nullptr, query);
    ClFind overBase(all->Unknown(), query);
    ASSERT_NE(alone.GetRoot(), nullptr);
    EXPECT_EQ(alone.GetRoot()->GetOperation(), FND_OP_OR);
    EXPECT_EQ(overBase.GetRoot()->GetOperation(), FND_OP_AND);
    std::unique_ptr<ClDocIdArr> found(alone.Find(nullptr));
    std::unique_ptr<ClDocIdArr> expected(overBase.Find(nullptr));
    ASSERT_TRUE(found && expected);
    EXPECT_EQ(Numbers(*found), (std::vector<DWORD>{2, 5, 7, 8}));
    EXPECT_EQ(Numbers(*found), Numbers(*expected));
    ASSERT_EQ(alone.Reset(), S_OK);
    ClDocId pos = At(5);
    ASSERT_EQ(alone.GetNext(pos), S_OK);
    EXPECT_EQ(pos, At(7));
    // A query of no object over no base is TRUE: nothing to enumerate.
    ClFind empty(nullptr, ClQuery());
    std::unique_ptr<ClDocIdArr> none(empty.Find(nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetSize(), 0);
}

}  // namespace

// A find reset for query after query (as the base's find object is) keeps
// what it may of the last one; each query still answers exactly as it does
// on a find made for it, after a terminated, a failed or an unbuilt one too,
// and a base walked part of the way starts again from its first document.
TEST_F(FindTest, AQueryAfterOthersAnswersAsOnAFreshFind)
{
    enum Object { kX, kY, kW, kFailing, kNoInterface };
    const struct {
        const char* name;
        Object left;
        bool subtract;    // left without y
        size_t stopAfter;  // a terminate after this many documents (0: none)
        bool baseTakes;   // the base's check answers that it cannot check
    } cases[] = {
        {"x", kX, false, 0, false},
        {"x without y, terminated", kX, true, 1, false},
        {"an object that cannot reset", kFailing, false, 0, false},
        {"w after a failure", kW, false, 0, false},
        {"x, base taking, terminated early", kX, false, 1, true},
        {"w from the base's start", kW, false, 0, false},
        {"an object with no search interface", kNoInterface, false, 0, false},
        {"x without y after it", kX, true, 0, true},
    };
    struct Outcome {
        HRESULT reset = S_OK;
        std::vector<DWORD> found;
        int error = 0;
    };
    auto run = [](ClFind& find, const ClQuery& query, size_t stopAfter) {
        Outcome out;
        out.reset = find.Reset(query);
        if (SUCCEEDED(out.reset)) {
            for (ClDocId id = find.GetNext(); !id.IsUndef(); id = find.GetNext()) {
                out.found.push_back(id.GetArtId());
                if (out.found.size() == stopAfter) {
                    EXPECT_TRUE(find.Terminate());
                }
            }
        }
        out.error = find.GetError();
        return out;
    };
    // The objects of one query, made anew for each side.
    auto make = [this](Object object) {
        switch (object) {
        case kX:
            return Make(kFakeIterator, Docs({1, 2, 4, 5}));
        case kY:
            return Make(kFakeIterator, Docs({2, 3}));
        case kW:
            return Make(kFakeIterator, Docs({1, 5}));
        case kFailing: {
            ClFakeSearch* failing = Make(kFakeIterator, Docs({2}));
            failing->m_resetResult = E_FAIL;
            return failing;
        }
        case kNoInterface:
            break;
        }
        return Make(0, Docs({2}));
    };
    auto query = [&](const auto& c) {
        const ClQuery left(make(c.left)->Unknown());
        return c.subtract ? left - ClQuery(make(kY)->Unknown()) : left;
    };
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 5));
    ClFind reused(base->Unknown(), ClQuery(true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base->m_checkResult = c.baseTakes ? E_NOTIMPL : S_OK;
        const int resets = base->m_nResets;
        const Outcome again = run(reused, query(c), c.stopAfter);
        // Once for a query built over it (a failed build stops before it),
        // as a new leaf over it would reset it, however far the last query
        // walked it.
        EXPECT_EQ(base->m_nResets - resets, SUCCEEDED(again.reset) ? 1 : 0);
        ClFakeSearch* freshBase = Make(kFakeIterator, DocRange(1, 5));
        freshBase->m_checkResult = base->m_checkResult;
        ClFind fresh(freshBase->Unknown(), ClQuery(true));
        const Outcome first = run(fresh, query(c), c.stopAfter);
        EXPECT_EQ(again.reset, first.reset);
        EXPECT_EQ(again.found, first.found);
        EXPECT_EQ(again.error, first.error);
    }
}

}  // namespace
