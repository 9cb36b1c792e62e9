// The evaluation tree through its find object: what NOT, AND, OR and the
// constants deliver, which operand is enumerated and which only checked,
// which stream of an AND leads, and the errors of malformed trees and
// misbehaving objects.
#include "search/find.h"
#include "search/schnode.h"
#include "search/tests/fakesearch.h"

namespace {

using NodeTest = SearchTest;

TEST_F(NodeTest, OperatorsOverStreams)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 10));
    ClFakeSearch* odd = Make(kFakeIterator, Docs({1, 3, 5, 7, 9}));
    ClFakeSearch* some = Make(kFakeIterator, Docs({2, 3, 8, 9}));
    ClFakeSearch* small = Make(kFakeIterator, Docs({1, 4}));
    ClFakeSearch* other = Make(kFakeIterator, Docs({2, 4}));
    struct Case {
        const char* what;
        ClQuery query;
        std::vector<DWORD> expected;
    };
    const Case cases[] = {
        {"AND leapfrogs to the common documents", ClQuery(odd->Unknown()) & ClQuery(some->Unknown()), {3, 9}},
        {"OR delivers each document once", ClQuery(small->Unknown()) | ClQuery(other->Unknown()), {1, 2, 4}},
        {"SUB keeps the left operand's others", ClQuery(odd->Unknown()) - ClQuery(some->Unknown()), {1, 5, 7}},
        {"TRUE AND x is x", ClQuery(true) & ClQuery(other->Unknown()), {2, 4}},
        {"FALSE AND x is empty", ClQuery(false) & ClQuery(other->Unknown()), {}},
        {"x OR TRUE is every document", ClQuery(other->Unknown()) | ClQuery(true), DocNumbers(1, 10)},
        {"TRUE is every document", ClQuery(true), DocNumbers(1, 10)},
        {"FALSE is none", ClQuery(false), {}},
    };
    for (const Case& c : cases) {
        ClFind find(base->Unknown(), c.query);
        EXPECT_EQ(FindAll(find), c.expected) << c.what;
        EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE) << c.what;
    }
}

TEST_F(NodeTest, AndStepsItsSparserStreamFirst)
{
    // A dense stream (every document) and a sparse one (every 50th), on
    // either side, with and without a base: the AND finds the sparse one's
    // documents, and after a few meetings the sparse stream leads, so the
    // dense one is asked about once per document found rather than twice.
    // The base, itself every document, never leads.
    for (bool sparseLeft : {false, true}) {
        for (bool withBase : {false, true}) {
            ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 1000));
            ClFakeSearch* dense = Make(kFakeIterator, DocRange(1, 1000));
            std::vector<DWORD> numbers;
            for (DWORD n = 50; n <= 1000; n += 50)
                numbers.push_back(n);
            std::vector<ClDocId> sparseDocs;
            for (DWORD n : numbers)
                sparseDocs.emplace_back(n, 0);
            ClFakeSearch* sparse = Make(kFakeIterator, sparseDocs);
            const ClQuery query = sparseLeft ? ClQuery(sparse->Unknown()) & ClQuery(dense->Unknown())
                                             : ClQuery(dense->Unknown()) & ClQuery(sparse->Unknown());
            ClFind find(withBase ? base->Unknown() : nullptr, query);
            const int stepsBefore = dense->m_nSteps;
            EXPECT_EQ(FindAll(find), numbers) << sparseLeft << withBase;
            EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE) << sparseLeft << withBase;
            EXPECT_LE(dense->m_nSteps - stepsBefore, static_cast<int>(numbers.size()) + 8) << sparseLeft << withBase;
            if (withBase) {
                EXPECT_LE(base->m_nSteps, static_cast<int>(numbers.size()) + 8) << sparseLeft;
            }
        }
    }
}

TEST_F(NodeTest, EmptyStreamGivesNothingWithoutError)
{
    for (unsigned kinds : {kFakeIterator, kFakeForward, kFakeDateFind}) {
        ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 5));
        ClFakeSearch* empty = Make(kinds, {});
        ClFind find(base->Unknown(), ClQuery(empty->Unknown()));
        EXPECT_EQ(FindAll(find), std::vector<DWORD>{}) << kinds;
        EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE) << kinds;
        ClFind negated(base->Unknown(), !ClQuery(empty->Unknown()));
        EXPECT_EQ(FindAll(negated), DocNumbers(1, 5)) << kinds;
    }
}

TEST_F(NodeTest, NotIsTheBaseLessItsOperand)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 5));
    ClFakeSearch* x = Make(kFakeIterator, Docs({2, 4}));
    ClFind find(base->Unknown(), !ClQuery(x->Unknown()));
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{1, 3, 5}));
    // Inside the tree NOT x is SUB(base, x) under the root's AND.
    const ClSchNode* root = find.GetRoot();
    ASSERT_EQ(root->GetOperation(), FND_OP_AND);
    EXPECT_EQ(root->GetLeft()->GetOperation(), FND_OP_SUB);
}

TEST_F(NodeTest, AndNotOnlyChecksOrStepsItsRightOperand)
{
    // The right operand of x AND NOT y is never stepped from the start: it
    // is checked, or stepped to the candidate with or-equal.
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 100));
    ClFakeSearch* x = Make(kFakeIterator, Docs({10, 50, 90}));
    ClFakeSearch* y = Make(kFakeFilter, Docs({50}));
    ClFind find(base->Unknown(), ClQuery(x->Unknown()) - ClQuery(y->Unknown()));
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{10, 90}));
    EXPECT_EQ(y->m_nChecks, 3);
    EXPECT_EQ(y->m_nSteps, 0);
    EXPECT_LE(base->m_nSteps, 10) << "the base is only stepped to x's candidates";
}

TEST_F(NodeTest, SameObjectTwiceIsOneLeaf)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 6));
    ClFakeSearch* x = Make(kFakeIterator, Docs({2, 3, 5}));
    ClFind find(base->Unknown(), ClQuery(x->Unknown()) & ClQuery(x->Unknown()));
    EXPECT_EQ(x->m_nQueries, 2) << "asked for its interface once";
    EXPECT_EQ(x->m_nResets, 1) << "reset once when built";
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{2, 3, 5}));
    EXPECT_EQ(x->m_nResets, 1) << "the first walk starts where the build left it";
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{2, 3, 5}));
    EXPECT_EQ(x->m_nResets, 2) << "a second walk starts over once";
}

TEST_F(NodeTest, FilterUnderOrIsOnlyChecked)
{
    // An OR enumerates through the operands that can: a document that only
    // the filter holds is not a candidate.
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 9));
    ClFakeSearch* filter = Make(kFakeFilter, Docs({1, 4}));
    ClFakeSearch* stream = Make(kFakeIterator, Docs({4, 6}));
    ClFind find(base->Unknown(), ClQuery(filter->Unknown()) | ClQuery(stream->Unknown()));
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{4, 6}));
    // So also under NOT: a SUB steps a right operand that can enumerate to
    // the document, and one that only the filter holds is not taken away.
    ClFind negated(base->Unknown(), !(ClQuery(filter->Unknown()) | ClQuery(stream->Unknown())));
    EXPECT_EQ(FindAll(negated), (std::vector<DWORD>{1, 2, 3, 5, 7, 8, 9}));
}

TEST_F(NodeTest, OrOfFilterAndStreamEndsWithoutError)
{
    // When the stream runs out the OR is left answering through its filter
    // and cannot enumerate; no candidate is the end of the walk, not an
    // evaluation out of order.
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 12));
    ClFakeSearch* filter = Make(kFakeFilter, Docs({2, 9, 12}));
    ClFakeSearch* stream = Make(kFakeIterator, Docs({4, 9}));
    ClFind find(base->Unknown(), ClQuery(filter->Unknown()) | ClQuery(stream->Unknown()));
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{4, 9}));
    EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
    EXPECT_TRUE(find.IsFinished());
}

TEST_F(NodeTest, FilterThatCannotCheckMatchesEverything)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 4));
    ClFakeSearch* filter = Make(kFakeFilter, Docs({1}));
    filter->m_checkResult = E_NOTIMPL;
    ClFind find(base->Unknown(), ClQuery(filter->Unknown()));
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{1, 2, 3, 4}));
    EXPECT_EQ(filter->m_nChecks, 1);
}

TEST_F(NodeTest, FilterMovingForwardSkipsToItsNextDocument)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 20));
    ClFakeSearch* filter = Make(kFakeFilter, Docs({7, 15}));
    filter->m_bMoveOnMiss = true;
    ClFind find(base->Unknown(), ClQuery(filter->Unknown()));
    EXPECT_EQ(FindAll(find), (std::vector<DWORD>{7, 15}));
    EXPECT_LE(filter->m_nChecks, 4) << "the moves skip the documents between";
}

TEST_F(NodeTest, MalformedTreesAreError1)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 3));
    ClFakeSearch* x = Make(kFakeIterator, Docs({1}));
    {
        // NOT without operand fails the build.
        ClFind find(base->Unknown(), ClOddQuery(FND_OP_NOT, nullptr, nullptr));
        EXPECT_EQ(find.GetError(), ClFindError::ERR_BAD_TREE);
        EXPECT_FALSE(find.Create(base->Unknown(), ClOddQuery(FND_OP_NOT, nullptr, nullptr)));
    }
    {
        // An AND without its right operand fails when it is reset.
        ClFind find(base->Unknown(), ClOddQuery(FND_OP_AND, new ClQuery(x->Unknown()), nullptr));
        EXPECT_EQ(find.GetError(), ClFindError::ERR_BAD_TREE);
        EXPECT_EQ(find.Reset(), E_FAIL);
        EXPECT_EQ(find.GetError(), ClFindError::ERR_BAD_TREE);
        ClDocIdArr given;
        given.Add(ClDocId(42, 0));
        EXPECT_EQ(find.Find(&given), nullptr);
        EXPECT_EQ(Numbers(given), std::vector<DWORD>{42}) << "a failed find leaves the array alone";
        EXPECT_TRUE(find.IsFinished());
    }
}

TEST_F(NodeTest, ObjectWithoutSearchInterfaceFailsTheBuildWithoutError)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 3));
    ClFakeSearch* mute = Make(0, Docs({1}));
    ClFind find;
    EXPECT_FALSE(find.Create(base->Unknown(), ClQuery(mute->Unknown())));
    EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
    EXPECT_EQ(find.Reset(ClQuery(mute->Unknown())), E_FAIL);
    // Nothing half-built is evaluated.
    EXPECT_TRUE(find.GetNext().IsUndef());
    int answer = 0;
    ClDocId pos(1, 0);
    EXPECT_EQ(find.Check(pos, &answer), E_FAIL);
}

TEST_F(NodeTest, MisbehavingObjectsAreError4)
{
    struct Case {
        const char* what;
        int backwardsAt;
        HRESULT check;
        HRESULT reset;
        bool filter;
        bool checkMovesBack;
    };
    const Case cases[] = {
        {"a stream going backwards", 2, S_OK, S_OK, false, false},
        {"a failing check", -1, E_FAIL, S_OK, false, false},
        {"a failing filter check", -1, E_FAIL, S_OK, true, false},
        {"a filter check moving back", -1, S_OK, S_OK, true, true},
        {"a failing reset", -1, S_OK, E_FAIL, false, false},
    };
    for (const Case& c : cases) {
        ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 9));
        ClFakeSearch* x = Make(c.filter ? kFakeFilter : kFakeIterator, Docs({2, 4, 6, 8}));
        x->m_nBackwardsAt = c.backwardsAt;
        x->m_checkResult = c.check;
        x->m_bCheckMovesBack = c.checkMovesBack;
        ClFind find(base->Unknown(), ClQuery(x->Unknown()));
        if (FAILED(c.reset)) {
            // A second walk has to start the stream over.
            delete find.Find(nullptr);
            x->m_resetResult = c.reset;
        }
        ClDocIdArr* found = find.Find(nullptr);
        EXPECT_EQ(find.GetError(), ClFindError::ERR_OBJECT_FAILED) << c.what;
        EXPECT_TRUE(find.IsError()) << c.what;
        delete found;
    }
}

}  // namespace

namespace {

TEST_F(NodeTest, ALeafSharedByTwoOperandsRewindsAfterItsEnd)
{
    // The AND side walks the shared stream to its end while the OR's own
    // operand still stands before document 34: asked again from there, the
    // stream must start over instead of answering its end.
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 40));
    ClFakeSearch* dates = Make(kFakeDateFind, Docs({6, 16, 20, 25, 30, 35, 36}));
    dates->m_checkResult = E_NOTIMPL;
    ClFakeSearch* shared = Make(kFakeIterator, Docs({3, 9, 20, 30, 34}));
    ClFakeSearch* other = Make(kFakeIterator, Docs({5, 25, 38}));
    other->m_checkResult = E_NOTIMPL;
    const ClQuery s(shared->Unknown()), d(dates->Unknown()), o(other->Unknown());
    const struct {
        const char* what;
        ClQuery query;
        std::vector<DWORD> expected;
    } cases[] = {
        {"((s | o) & s & d) | s", (((s | o) & s) & d) | s, {3, 9, 20, 30, 34}},
        {"((s | o) & d) | s", ((s | o) & d) | s, {3, 9, 20, 25, 30, 34}},
        {"(s & d) | s", (s & d) | s, {3, 9, 20, 30, 34}},
    };
    for (const auto& c : cases) {
        ClFind find(base->Unknown(), c.query);
        EXPECT_EQ(FindAll(find), c.expected) << c.what;
    }
}

}  // namespace
