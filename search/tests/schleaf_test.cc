// The leaves: which interface a search object is used through, one leaf
// per object, and how each kind steps and checks over fake objects.
#include "search/schcontext.h"
#include "search/schleaf.h"
#include "search/tests/fakesearch.h"

namespace {

using LeafTest = SearchTest;

// Each case offers interfaces through the bits of kinds, and IsStream shows which sort the leaf
// took. Together with the query counts in the next two tests, the order comes out as date find,
// iterator, forward iterator, filter.
TEST_F(LeafTest, InterfaceChoiceFollowsTheFixedOrder)
{
    struct Case {
        unsigned kinds;
        bool stream;
        const char* what;
    };
    // The array kind is told apart by its checks going to CheckAt.
    const Case cases[] = {
        {kFakeIterator | kFakeFilter, true, "iterator and filter: the iterator"},
        {kFakeDateFind | kFakeIterator, true, "date find and iterator: the array"},
        {kFakeForward | kFakeFilter, true, "forward iterator and filter: the forward iterator"},
        {kFakeFilter, false, "filter alone"},
    };
    for (const Case& c : cases) {
        ClFakeSearch* object = Make(c.kinds, Docs({3}));
        // Both results succeed, so Check answers 2 whichever of the two calls the chosen interface
        // leads to.
        object->m_checkResult = S_OK;
        object->m_checkAtResult = S_OK;
        ClSchContext context(nullptr);
        ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
        ASSERT_NE(leaf, nullptr) << c.what;
        EXPECT_EQ(leaf->IsStream(), c.stream) << c.what;
        ClDocId pos = At(3);
        EXPECT_EQ(leaf->Check(pos), 2) << c.what;
        if (c.kinds & kFakeDateFind) {
            EXPECT_EQ(object->m_nSteps, 0) << "the array is walked by the leaf itself";
        }
    }
}

// With no usable interface GetLeaf returns null, which its caller must test for, and m_nError
// stays 0. The four queries show that each interface was tried before giving up.
TEST_F(LeafTest, ObjectWithoutSearchInterfaceGivesNoLeafAndNoError)
{
    ClFakeSearch* object = Make(0, Docs({1}));
    ClSchContext context(nullptr);
    EXPECT_EQ(context.GetLeaf(object->Unknown()), nullptr);
    EXPECT_EQ(context.m_nError, 0);
    EXPECT_EQ(object->m_nQueries, 4);
}

// The context finds a leaf again by its object, so two operands over one object share a leaf and
// its position. The second GetLeaf neither queries nor resets; a reset there would lose the place
// of a walk under way.
TEST_F(LeafTest, OneLeafPerObjectResetWhenBuilt)
{
    ClFakeSearch* object = Make(kFakeIterator, Docs({1, 2}));
    ClSchContext context(nullptr);
    ClSchLeaf* first = context.GetLeaf(object->Unknown());
    ClSchLeaf* second = context.GetLeaf(object->Unknown());
    EXPECT_EQ(first, second);
    EXPECT_EQ(object->m_nResets, 1);
    EXPECT_EQ(object->m_nQueries, 2);  // date find refused, iterator answered; asked once
}

// Running out gives an undefined position and state -1. IsExhausted stays false, because it marks
// a stream that failed or misbehaved, not one that ended normally.
TEST_F(LeafTest, EmptyIteratorEndsAtOnce)
{
    ClFakeSearch* object = Make(kFakeIterator, {});
    ClSchContext context(nullptr);
    ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
    int state = 0;
    EXPECT_TRUE(leaf->Next(ClDocId(), state).IsUndef());
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(leaf->IsExhausted());
}

// A filter has no document of its own to offer, so Next is undefined with state 0, not the -1 of
// an ended stream. NextOrEqual hands back the position asked, and its state 0 leaves the match
// undecided.
TEST_F(LeafTest, FilterNeverEnumerates)
{
    ClFakeSearch* object = Make(kFakeFilter, Docs({1, 2}));
    ClSchContext context(nullptr);
    ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
    // The leaf must overwrite this 7; otherwise a state left untouched could pass for the expected
    // 0.
    int state = 7;
    EXPECT_TRUE(leaf->Next(At(1), state).IsUndef());
    EXPECT_EQ(state, 0);
    state = 7;
    EXPECT_EQ(leaf->NextOrEqual(At(2), state), At(2));
    EXPECT_EQ(state, 0);
}

TEST_F(LeafTest, ArrayWalkOverRepeatedElements)
{
    ClFakeSearch* object = Make(kFakeDateFind, Docs({2, 2, 5}));
    ClSchContext context(nullptr);
    ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
    int state = 0;
    // Next steps over the equal elements one by one.
    EXPECT_EQ(leaf->Next(ClDocId(), state), At(2));
    // From 2 the walk passes the second 2 and lands on 5, so a repeated document is delivered
    // once.
    EXPECT_EQ(leaf->Next(At(2), state), At(5));
    EXPECT_TRUE(leaf->Next(At(5), state).IsUndef());
    EXPECT_EQ(state, -1);
    // NextOrEqual on an equal element stays on it, keeping the position
    // asked (a field of the element's document, without precision).
    ASSERT_TRUE(leaf->Reset());
    ClDocId field(2, 0x00030000);
    EXPECT_EQ(leaf->NextOrEqual(field, state).GetFieldId(), 0x00030000u);
    EXPECT_EQ(leaf->NextOrEqual(At(3), state), At(5));
    EXPECT_TRUE(leaf->NextOrEqual(At(6), state).IsUndef());
}

// Both arrays give an undefined position; only IsExhausted tells one without elements from one
// that could not be fetched. GetLeaf still returns a leaf for the broken one, so the failure is
// looked for after Next.
TEST_F(LeafTest, EmptyOrMissingArrayIsAnEmptyOrBrokenStream)
{
    ClFakeSearch* empty = Make(kFakeDateFind, {});
    ClFakeSearch* broken = Make(kFakeDateFind, Docs({1}));
    broken->m_bArrayFails = true;
    ClSchContext context(nullptr);
    int state = 0;
    ClSchLeaf* leaf = context.GetLeaf(empty->Unknown());
    EXPECT_TRUE(leaf->Next(ClDocId(), state).IsUndef());
    EXPECT_EQ(state, -1);
    EXPECT_FALSE(leaf->IsExhausted());
    leaf = context.GetLeaf(broken->Unknown());
    EXPECT_TRUE(leaf->Next(ClDocId(), state).IsUndef());
    EXPECT_TRUE(leaf->IsExhausted());
}

TEST_F(LeafTest, CheckNotImplementedIsAskedOnceAlsoAcrossReset)
{
    for (unsigned kinds : {kFakeIterator, kFakeFilter}) {
        ClFakeSearch* object = Make(kinds, Docs({1, 3, 5}));
        // E_NOTIMPL counts as a match, so Check answers 2. The leaf remembers the refusal through
        // Reset: of three checks, the last one after a Reset, only the first reaches the object.
        object->m_checkResult = E_NOTIMPL;
        ClSchContext context(nullptr);
        ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
        ClDocId pos = At(1);
        EXPECT_EQ(leaf->Check(pos), 2);
        pos = At(3);
        EXPECT_EQ(leaf->Check(pos), 2);
        ASSERT_TRUE(leaf->Reset());
        pos = At(5);
        EXPECT_EQ(leaf->Check(pos), 2);
        EXPECT_EQ(object->m_nChecks, 1) << kinds;
    }
    // A stream that cannot check delivers its documents already matched.
    ClFakeSearch* stream = Make(kFakeIterator, Docs({4}));
    stream->m_checkResult = E_NOTIMPL;
    ClSchContext context(nullptr);
    ClSchLeaf* leaf = context.GetLeaf(stream->Unknown());
    ClDocId pos = At(4);
    // This check teaches the leaf that the object cannot check. Reset then takes the stream back
    // to its start without forgetting that.
    ASSERT_EQ(leaf->Check(pos), 2);
    ASSERT_TRUE(leaf->Reset());
    int state = 0;
    EXPECT_EQ(leaf->Next(ClDocId(), state), At(4));
    EXPECT_EQ(state, 2);
}

// Asked from 5, the stream stands on 6. Position 3 lies behind that, so the leaf resets the object
// and steps forward again to 4; without the reset, document 4 would be missed.
TEST_F(LeafTest, PositionBeforeCurrentResetsAndStepsAgain)
{
    for (unsigned kinds : {kFakeIterator, kFakeForward, kFakeDateFind}) {
        ClFakeSearch* object = Make(kinds, Docs({2, 4, 6}));
        ClSchContext context(nullptr);
        ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
        int state = 0;
        EXPECT_EQ(leaf->NextOrEqual(At(5), state), At(6)) << kinds;
        const int resets = object->m_nResets;
        EXPECT_EQ(leaf->NextOrEqual(At(3), state), At(4)) << kinds;
        EXPECT_EQ(object->m_nResets, resets + 1) << kinds;
    }
}

// Check may move the position it is given. Document 3 lies between 2 and 7, so the answer is -2
// and pos becomes 7, where the next Check answers 2.
TEST_F(LeafTest, StreamCheckMovesToTheNextDocument)
{
    ClFakeSearch* object = Make(kFakeIterator, Docs({2, 7}));
    ClSchContext context(nullptr);
    ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
    ClDocId pos = At(3);
    EXPECT_EQ(leaf->Check(pos), -2);
    EXPECT_EQ(pos, At(7));
    EXPECT_EQ(leaf->Check(pos), 2);
    pos = At(8);
    EXPECT_EQ(leaf->Check(pos), -1);  // past the end: nothing more matches
}

// With precision, asking from 0x00010007 passes 0x00010005 and gives 0x00010009. Without it the
// low 16 bits are dropped first, so the answer may lie before the position asked.
TEST_F(LeafTest, SubPositionIsClearedUnlessPrecise)
{
    for (bool precise : {false, true}) {
        ClFakeSearch* object = Make(kFakeIterator, {ClDocId(2, 0x00010005), ClDocId(2, 0x00010009)});
        ClSchContext context(nullptr);
        context.SetPrecision(precise);
        ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
        int state = 0;
        // Without precision the object is asked from (2, 0x10000) and answers
        // its first element of that field.
        ClDocId next = leaf->NextOrEqual(ClDocId(2, 0x00010007), state);
        EXPECT_EQ(next.GetFieldId(), precise ? 0x00010009u : 0x00010005u) << precise;
    }
}

TEST_F(LeafTest, MisbehavingStreamsAreExhausted)
{
    struct Case {
        const char* what;
        int backwardsAt;
        HRESULT step;
        HRESULT reset;
    };
    const Case cases[] = {
        {"going backwards", 2, S_OK, S_OK},
        {"standing still", 1, S_OK, S_OK},
        {"failing step", -1, E_FAIL, S_OK},
    };
    for (const Case& c : cases) {
        ClFakeSearch* object = Make(kFakeIterator, Docs({2, 4, 6}));
        object->m_nBackwardsAt = c.backwardsAt;
        object->m_stepResult = c.step;
        ClSchContext context(nullptr);
        ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
        int state = 0;
        ClDocId pos = leaf->Next(ClDocId(), state);
        // One Next was made above, so backwardsAt 2 makes three calls in all. With -1 the loop is
        // skipped, as the failing step already shows in the first call.
        for (int step = 1; step <= c.backwardsAt; ++step)
            pos = leaf->Next(pos, state);
        EXPECT_TRUE(pos.IsUndef()) << c.what;
        EXPECT_TRUE(leaf->IsExhausted()) << c.what;
    }
    ClFakeSearch* object = Make(kFakeIterator, Docs({2}));
    ClSchContext context(nullptr);
    ClSchLeaf* leaf = context.GetLeaf(object->Unknown());
    int state = 0;
    EXPECT_EQ(leaf->Next(ClDocId(), state), At(2));
    // The failure is set only now because building the leaf already resets the object.
    object->m_resetResult = E_FAIL;
    EXPECT_FALSE(leaf->Reset());
    object->m_resetResult = E_NOTIMPL;
    EXPECT_TRUE(leaf->Reset()) << "E_NOTIMPL counts as success";
}

}  // namespace
