// The operators of a find's walk (search/schoperator.h): a find over ANDs,
// ORs and SUBs of ordered streams steps them instead of its checking tree.
// Random queries over random streams of fields and sub-positions, with and
// without sub-document precision, are walked both ways (the checking tree
// is the oracle: ClSchOpBuilder::TestBuildNone), positionally as the text
// search object walks its find or by the checking enumeration, some with a
// stream that checks (the tree then takes the checking walk over), and every
// position, sub-position included, must agree, and so must the found
// count; the seed is printed (ORV_SEARCH_SEED sets it). In every other
// round the streams that cannot check are words (search/schwordop.h), so
// the word leaf is walked against the same oracle. A table then pins
// the edge cases by hand: an empty operand, a skip past the end, a stream
// that breaks or fails to rewind mid-walk (error 4), a find whose
// positional walk and checking calls take turns on the same streams,
// subtracts answered from where their streams stand, and a check over the
// base whose stream refuses positions it holds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "search/find.h"
#include "search/schfinderror.h"
#include "search/schopbuilder.h"
#include "search/tests/fakesearch.h"

namespace {

class SchOperatorTest : public SearchTest {
protected:
    void TearDown() override
    {
        ClSchOpBuilder::TestBuildNone(false);
        SearchTest::TearDown();
    }

    // A stream of the positions given.
    ClFakeSearch* Stream(std::vector<ClDocId> positions) { return Make(kFakeIterator, std::move(positions)); }
};

// What a walk saw: each answer's position, or the failure and its error.
std::string Seen(HRESULT hr, const ClDocId& pos, ClFind& find)
{
    char text[64];
    if (FAILED(hr))
        std::snprintf(text, sizeof text, "fail%d ", static_cast<int>(find.GetError()));
    else
        std::snprintf(text, sizeof text, "%u.%08x ", pos.GetArtId(), pos.GetFieldId());
    return text;
}

// The text search object's walk: each field once, the next one asked from
// the last sub-position of the one before, for at most steps steps (with
// checking, the checking enumeration's steps instead, room at a time by
// GetNextMany when room is given); then skips to the positions of skips
// (forward and back), at or after each (after each with past).
std::string Walk(ClFind& find, int steps, const std::vector<ClDocId>& skips, bool past = false, bool checking = false,
                 int room = 0)
{
    std::string seen;
    ClDocId pos;
    for (int step = 0; checking && room == 0 && step < steps; ++step) {
        pos = find.GetNext();
        seen += Seen(find.IsError() ? E_FAIL : S_OK, pos, find);
        if (pos.IsUndef())
            break;
    }
    for (int step = 0; checking && room > 0 && step < steps;) {
        std::vector<ClDocId> found(static_cast<size_t>(std::min(room, steps - step)));
        bool ended = false;
        const INT_PTR given = find.GetNextMany(found.data(), static_cast<INT_PTR>(found.size()), ended);
        for (INT_PTR i = 0; i < given; ++i)
            seen += Seen(S_OK, found[static_cast<size_t>(i)], find);
        step += static_cast<int>(given);
        // Where it stopped short, GetNext gave document 0 or an error.
        if (given < static_cast<INT_PTR>(found.size())) {
            seen += Seen(find.IsError() ? E_FAIL : S_OK, ClDocId(), find);
            break;
        }
    }
    if (checking)
        seen += "found " + std::to_string(find.GetDocCount()) + " ";
    for (int step = 0; !checking && step < steps; ++step) {
        if (!pos.IsUndef())
            pos.SetFieldId(pos.GetRefineFieldId() | 0xFFFFu);
        const HRESULT hr = find.GetNext(pos);
        seen += Seen(hr, pos, find);
        if (FAILED(hr) || pos.IsUndef())
            break;
    }
    for (ClDocId skip : skips) {
        const HRESULT hr = past ? find.GetNext(skip) : find.GetNextOrEqual(skip);
        seen += Seen(hr, skip, find);
    }
    return seen;
}

class RandomOperatorTest : public SchOperatorTest {
protected:
    std::mt19937 m_random;
    std::vector<ClFakeSearch*> m_streams;

    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    ClDocId RandomPosition()
    {
        // Fields 1 to 3 with sub-positions 0 to 3, now and then a whole
        // document (field 0).
        const DWORD field = Below(8) == 0 ? 0 : static_cast<DWORD>(1 + Below(3)) << 16 | Below(4);
        return ClDocId(static_cast<DWORD>(1 + Below(20)), field);
    }

    // Positions in fields, or (as the base holds them) whole documents.
    std::vector<ClDocId> RandomPositions()
    {
        std::vector<ClDocId> positions;
        const int count = Below(40);
        const bool whole = Below(3) == 0;
        for (int i = 0; i < count; ++i)
            positions.push_back(whole ? ClDocId(RandomPosition().GetArtId(), 0) : RandomPosition());
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        return positions;
    }

    // Random queries walked both ways, from seed.
    void Walks(unsigned seed);

    ClQuery RandomQuery(int depth)
    {
        const int pick = depth >= 3 ? 3 : Below(6);
        if (pick >= 3)
            return ClQuery(m_streams[Below(static_cast<int>(m_streams.size()))]->Unknown());
        ClQuery left = RandomQuery(depth + 1);
        ClQuery right = RandomQuery(depth + 1);
        return pick == 0 ? left & right : pick == 1 ? left | right : left - right;
    }
};

TEST_F(RandomOperatorTest, WalksAsTheCheckingTreeDoes)
{
    unsigned seed = std::random_device()();
    if (const char* fixed = std::getenv("ORV_SEARCH_SEED"))
        seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    std::printf("seed %u\n", seed);
    // Besides the seed of the run, seeds whose walks met what the checking
    // tree learns on its way: an AND's lead landing where its other operand
    // stood after the streams had said they cannot check (the tree settles
    // there without asking the other operand, which keeps it from counting
    // toward the lead); a stream's first check asked about another part of
    // the document it stands on (the tree's leaf then stands there); a
    // stream that checks, met in the middle of a walk; and, without
    // precision, an OR under an OR whose operand stands on a document's
    // whole entry while the inner OR stands on a later field of it (a step
    // from an earlier field of the document must still move that operand);
    // without precision, a subtract whose left side stands on a whole
    // document while its right side stands on a field of it, and the walk's
    // candidate is another field of that document (the subtract's state
    // leaves the document out, though its right side holds no such field).
    for (unsigned each : {1604705048u, 3086544276u, 2460126209u, 3432583568u, 913493781u, 2817396731u, 77u, seed})
        Walks(each);
}

void RandomOperatorTest::Walks(unsigned seed)
{
    m_random.seed(seed);
    for (int round = 0; round < 1000; ++round) {
        m_streams.clear();
        const int streams = 1 + Below(5);
        for (int i = 0; i < streams; ++i) {
            m_streams.push_back(Stream(RandomPositions()));
            // Most streams take every position they deliver; in every other
            // round those are words, walked by the word leaf under another
            // operator (chosen without a draw, so a seed walks as before).
            if (Below(6) != 0) {
                m_streams.back()->m_checkResult = E_NOTIMPL;
                if (round % 2 == 0)
                    m_streams.back()->m_kinds |= kFakeWordSteps;
            }
        }
        const ClQuery query = RandomQuery(0);
        ClFakeSearch* base = Below(3) == 0 ? Stream(RandomPositions()) : nullptr;
        // Skips from any sub-position, stepping past it or not.
        std::vector<ClDocId> skips;
        for (int i = Below(6); i > 0; --i)
            skips.push_back(RandomPosition());
        const int steps = Below(2) == 0 ? 500 : Below(12);
        const bool past = Below(2) == 0;
        const bool checking = Below(2) == 0;
        const bool precise = Below(3) != 0;
        if (base && Below(2) == 0)
            base->m_checkResult = E_NOTIMPL;
        // The operators' checking walk gathers several at a time now and
        // then (without a draw, so that the seeds keep their walks).
        const int room = static_cast<int>((seed + static_cast<unsigned>(round)) % 5);
        std::string walked[2];
        for (bool tree : {true, false}) {
            ClSchOpBuilder::TestBuildNone(tree);
            ClFind find(base ? base->Unknown() : nullptr, query);
            find.SetSubdocPrecision(precise);
            walked[tree] = Walk(find, steps, skips, past, checking, tree ? 0 : room);
        }
        ASSERT_EQ(walked[false], walked[true]) << "seed " << seed << " round " << round;
    }
}

TEST_F(SchOperatorTest, EdgeCases)
{
    const std::vector<ClDocId> some = {ClDocId(2, 0x10000), ClDocId(4, 0x10001), ClDocId(4, 0x20000),
                                       ClDocId(9, 0x10000)};
    const std::vector<ClDocId> others = {ClDocId(4, 0x20003), ClDocId(9, 0x10002), ClDocId(11, 0x10000)};
    const std::vector<ClDocId> sameFields = {ClDocId(4, 0x20000), ClDocId(9, 0x10000), ClDocId(11, 0x10000)};
    const struct {
        const char* name;
        std::vector<ClDocId> left, right;
        bool isAnd;
        void (*spoil)(ClFakeSearch* right);
        int steps;
        std::vector<ClDocId> skips;
        std::string expected;
    } cases[] = {
        {"an empty operand of an AND ends it at once", some, {}, true, nullptr, 9, {ClDocId(1, 0)},
         "0.00000000 0.00000000 "},
        {"an empty operand of an OR leaves the other's positions", some, {}, false, nullptr, 9, {},
         "2.00010000 4.00010001 4.00020000 9.00010000 0.00000000 "},
        {"an AND of two streams meets where both are, whichever leads", some, sameFields, true, nullptr, 9, {},
         "4.00020000 9.00010000 0.00000000 "},
        {"of an OR's operands in one field the later sub-position stands", some, others, false, nullptr, 9, {},
         "2.00010000 4.00010001 4.00020003 9.00010002 11.00010000 0.00000000 "},
        {"a skip past the end ends the walk until a reset", some, others, false, nullptr, 2,
         {ClDocId(12, 0), ClDocId(4, 0x20000)}, "2.00010000 4.00010001 0.00000000 0.00000000 "},
        {"a skip back rewinds the streams", some, others, false, nullptr, 3, {ClDocId(2, 0x10000), ClDocId(9, 0)},
         "2.00010000 4.00010001 4.00020003 2.00010000 9.00010002 "},
        {"a stream that breaks mid-walk is error 4 until a reset", some, others, false,
         [](ClFakeSearch* right) { right->m_nBackwardsAt = 2; }, 9, {ClDocId(9, 0)},
         "2.00010000 4.00010001 4.00020003 9.00010002 fail4 fail4 "},
        {"a stream that cannot step fails the first step", some, others, true,
         [](ClFakeSearch* right) { right->m_stepResult = E_FAIL; }, 9, {}, "fail4 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClFakeSearch* left = Stream(c.left);
        ClFakeSearch* right = Stream(c.right);
        if (c.spoil)
            c.spoil(right);
        const ClQuery query =
            c.isAnd ? ClQuery(left->Unknown()) & ClQuery(right->Unknown()) : ClQuery(left->Unknown()) | right->Unknown();
        ClFind find(nullptr, query);
        find.SetSubdocPrecision(true);
        EXPECT_EQ(Walk(find, c.steps, c.skips), c.expected);
    }
}

// A text object's leaf steps the object's own find (ClFind::DeliversFields)
// instead of the object: over a lone word and over an AND of two, with and
// without precision, through fields of several entries, positionally and
// by the checking enumeration, it walks as the checking tree walks the
// object, whose steps are the find's fields one by one (GetNextField).
TEST_F(SchOperatorTest, ATextObjectsLeafStepsItsFindAsTheTreeStepsTheObject)
{
    std::vector<ClDocId> word, other;
    for (DWORD art : {2u, 4u, 7u})
        for (DWORD field = 1; field <= 3; ++field) {
            for (DWORD sub = 0; sub < 2 + field % 2; ++sub)
                word.emplace_back(art, field << 16 | sub);
            if ((art + field) % 2 == 0)
                other.emplace_back(art, field << 16 | 1);
        }
    const struct {
        const char* name;
        bool pair;        // the find's query: the word AND the other, else the word alone
        bool precise;     // the object's find's precision
    } cases[] = {
        {"a lone word", false, false},
        {"a lone word, precise", false, true},
        {"two words", true, false},
        {"two words, precise", true, true},
    };
    const std::vector<ClDocId> skips = {ClDocId(4, 0x20000), ClDocId(2, 0)};
    for (const auto& c : cases) {
        for (int walk = 0; walk < 4; ++walk) {
            // Positionally or by the checking enumeration; over a base, or
            // alone, where the leaf is the operators' root and each step is
            // on from where it stands.
            const bool checking = walk % 2 != 0;
            const bool overBase = walk < 2;
            SCOPED_TRACE(std::string(c.name) + (checking ? ", checking" : "") + (overBase ? "" : ", alone"));
            auto makeFind = [&] {
                ClFakeSearch* first = Stream(word);
                first->m_checkResult = E_NOTIMPL;
                ClFakeSearch* second = Stream(other);
                second->m_checkResult = E_NOTIMPL;
                auto find = std::make_unique<ClFind>(
                    nullptr, c.pair ? ClQuery(first->Unknown()) & ClQuery(second->Unknown()) : ClQuery(first->Unknown()));
                find->SetSubdocPrecision(c.precise);
                find->SetFieldRefinement(5);
                return find;
            };
            // The object's steps, as its find gives them.
            std::vector<ClDocId> steps;
            std::unique_ptr<ClFind> given = makeFind();
            ClDocId pos;
            while (SUCCEEDED(given->GetNextField(pos, false)) && !pos.IsUndef())
                steps.push_back(pos);
            ASSERT_FALSE(given->IsError());
            std::string walked[2];
            std::unique_ptr<ClFind> nested[2];
            for (bool tree : {true, false}) {
                ClSchOpBuilder::TestBuildNone(tree);
                nested[tree] = makeFind();
                ClFakeSearch* text = Stream(steps);
                text->m_checkResult = E_NOTIMPL;
                // The tree steps the object; the operators step its find.
                if (!tree)
                    text->m_pNestedFind = nested[tree].get();
                ClFind find(overBase ? Stream(DocRange(1, 9))->Unknown() : nullptr, ClQuery(text->Unknown()));
                walked[tree] = Walk(find, 50, skips, false, checking);
            }
            EXPECT_EQ(walked[false], walked[true]);
        }
    }
}

// A subtract of two text objects' leaves steps both objects' finds
// itself, and asks its right side where it stands before it steps it: over
// a table of words that share documents and fields, with and without
// precision, positionally and by the checking enumeration (one id at a
// time and room at a time), over a base and alone, it walks as the
// checking tree walks the two objects.
TEST_F(SchOperatorTest, ASubtractOfTwoTextObjectsWalksAsTheTreeWalksThem)
{
    // Each field's entries: sub-positions 0 to entries - 1.
    const auto word = [](std::initializer_list<std::pair<DWORD, DWORD>> fields, DWORD entries) {
        std::vector<ClDocId> ids;
        for (const auto& [art, field] : fields)
            for (DWORD sub = 0; sub < entries; ++sub)
                ids.emplace_back(art, field << 16 | sub);
        return ids;
    };
    const struct {
        const char* name;
        std::vector<ClDocId> left, right;
    } cases[] = {
        {"the right side in other fields of the same documents", word({{2, 1}, {2, 2}, {4, 1}, {6, 3}}, 2),
         word({{2, 2}, {4, 2}, {6, 1}}, 3)},
        // Sought for document 2, the right side lands on the next candidate.
        {"the right side standing at the next candidate", word({{2, 1}, {4, 1}, {4, 3}, {9, 2}}, 3),
         word({{4, 1}, {9, 2}}, 1)},
        {"the right side past the left one's end", word({{1, 1}, {3, 2}}, 2), word({{5, 1}}, 2)},
        {"the right side ending first", word({{2, 1}, {3, 1}, {8, 2}}, 1), word({{2, 1}}, 2)},
        {"an empty right side", word({{2, 1}, {3, 2}}, 2), {}},
    };
    const std::vector<ClDocId> skips = {ClDocId(4, 0x10000), ClDocId(2, 0)};
    for (const auto& c : cases)
        for (bool precise : {false, true})
            for (int walk = 0; walk < 6; ++walk) {
                // Positionally, one id at a time or room at a time; over a
                // base or alone.
                const bool checking = walk % 3 != 0;
                const int room = walk % 3 == 2 ? 2 : 0;
                const bool overBase = walk < 3;
                SCOPED_TRACE(std::string(c.name) + (precise ? ", precise" : "") + (checking ? ", checking" : "") +
                             (room ? ", room" : "") + (overBase ? "" : ", alone"));
                auto makeFind = [&](const std::vector<ClDocId>& ids) {
                    ClFakeSearch* stream = Stream(ids);
                    stream->m_checkResult = E_NOTIMPL;
                    auto find = std::make_unique<ClFind>(nullptr, ClQuery(stream->Unknown()));
                    find->SetSubdocPrecision(precise);
                    find->SetFieldRefinement(5);
                    return find;
                };
                // The objects' steps, as their finds give them.
                auto stepsOf = [&](const std::vector<ClDocId>& ids) {
                    std::vector<ClDocId> steps;
                    std::unique_ptr<ClFind> given = makeFind(ids);
                    ClDocId pos;
                    while (SUCCEEDED(given->GetNextField(pos, false)) && !pos.IsUndef())
                        steps.push_back(pos);
                    EXPECT_FALSE(given->IsError());
                    return steps;
                };
                const std::vector<ClDocId> leftSteps = stepsOf(c.left);
                const std::vector<ClDocId> rightSteps = stepsOf(c.right);
                std::string walked[2];
                std::unique_ptr<ClFind> nested[2][2];
                for (bool tree : {true, false}) {
                    ClSchOpBuilder::TestBuildNone(tree);
                    ClFakeSearch* objects[2] = {Stream(leftSteps), Stream(rightSteps)};
                    for (int side = 0; side < 2; ++side) {
                        nested[tree][side] = makeFind(side == 0 ? c.left : c.right);
                        objects[side]->m_checkResult = E_NOTIMPL;
                        // The tree steps the objects; the operators step their finds.
                        if (!tree)
                            objects[side]->m_pNestedFind = nested[tree][side].get();
                    }
                    ClFind find(overBase ? Stream(DocRange(1, 9))->Unknown() : nullptr,
                                ClQuery(objects[0]->Unknown()) - ClQuery(objects[1]->Unknown()));
                    find.SetSubdocPrecision(precise);
                    walked[tree] = Walk(find, 50, skips, false, checking, room);
                }
                EXPECT_EQ(walked[false], walked[true]);
            }
}

// A stream that cannot rewind fails the reset that needs it, with error
// 4; one that has not moved since its last rewind is not rewound again.
TEST_F(SchOperatorTest, ResetRewindsOnlyStreamsThatMoved)
{
    ClFakeSearch* left = Stream({ClDocId(3, 0x10000)});
    ClFakeSearch* right = Stream({ClDocId(5, 0x10000)});
    ClFind find(nullptr, ClQuery(left->Unknown()) | right->Unknown());
    find.SetSubdocPrecision(true);
    const int resets = left->m_nResets;
    EXPECT_EQ(find.Reset(), S_OK);
    EXPECT_EQ(left->m_nResets, resets);
    ClDocId pos;
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_EQ(pos, ClDocId(3, 0x10000));
    left->m_resetResult = E_FAIL;
    EXPECT_EQ(find.Reset(), E_FAIL);
    EXPECT_EQ(find.GetError(), ClFindError::ERR_OBJECT_FAILED);
    left->m_resetResult = S_OK;
    EXPECT_EQ(find.Reset(), S_OK);
    pos.SetUndef();
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_EQ(pos, ClDocId(3, 0x10000));
}

// The checking calls walk the checking tree over the same streams: each
// takes them over from the other, rewound, and goes on from the last
// position the find gave.
TEST_F(SchOperatorTest, CheckingCallsAndPositionalStepsTakeTurns)
{
    ClFakeSearch* left = Stream({ClDocId(2, 0x10000), ClDocId(4, 0x10000), ClDocId(6, 0x10000)});
    ClFakeSearch* right = Stream({ClDocId(4, 0x10000), ClDocId(6, 0x10000), ClDocId(7, 0x10000)});
    ClFind find(nullptr, ClQuery(left->Unknown()) & ClQuery(right->Unknown()));
    find.SetSubdocPrecision(true);
    ClDocId pos;
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_EQ(pos, ClDocId(4, 0x10000));
    EXPECT_EQ(find.GetNext(), ClDocId(6, 0x10000));
    ClDocId at(4, 0x10000);
    int answer = 0;
    ASSERT_EQ(find.Check(at, &answer), S_OK);
    EXPECT_EQ(answer, 2);
    pos = ClDocId(4, 0x10000);
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_EQ(pos, ClDocId(6, 0x10000));
    pos = ClDocId(6, 0x10000);
    ASSERT_EQ(find.GetNext(pos), S_OK);
    EXPECT_TRUE(pos.IsUndef());
    EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
}

}  // namespace

namespace {

// A subtract walked by the checking enumeration skips its right side to
// each candidate of the left one: the right stream is stepped at most once
// per candidate, never walked through, and what it holds is left out.
TEST_F(SchOperatorTest, SubtractSkipsItsRightSideToEachCandidate)
{
    std::vector<ClDocId> right;
    for (DWORD doc = 1; doc <= 400; ++doc)
        right.emplace_back(doc, 0);
    ClFakeSearch* left = Stream({ClDocId(3, 0), ClDocId(150, 0), ClDocId(401, 0), ClDocId(402, 0)});
    ClFakeSearch* subtracted = Stream(right);
    left->m_checkResult = E_NOTIMPL;
    subtracted->m_checkResult = E_NOTIMPL;
    ClFind find(nullptr, ClQuery(left->Unknown()) - ClQuery(subtracted->Unknown()));
    std::unique_ptr<ClDocIdArr> found(find.Find(nullptr));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Numbers(*found), (std::vector<DWORD>{401, 402}));
    EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
    EXPECT_LE(subtracted->m_nSteps, 4);
}

}  // namespace

namespace {

// Once every stream has said it cannot check, a checking walk answers a
// subtract from where its streams stand, without working out the states on
// the way: each query must still find what the checking tree finds. A
// table of subtracts under an AND, on a subtract's right side and on its
// left, over fields with precision and over whole documents without it.
// (Without precision a walk that meets both kinds is answered by the
// states: the random walks' seed 77 shows why.)
TEST_F(SchOperatorTest, SubtractOfStreamsThatTakeFindsWhatTheTreeFinds)
{
    const auto whole = [](std::initializer_list<DWORD> docs) {
        std::vector<ClDocId> ids;
        for (DWORD doc : docs)
            ids.emplace_back(doc, 0);
        return ids;
    };
    const std::vector<ClDocId> fields = {ClDocId(1, 0x10001), ClDocId(2, 0x20000), ClDocId(3, 0x10000),
                                         ClDocId(5, 0x30002), ClDocId(6, 0x10000), ClDocId(8, 0x20001)};
    const std::vector<ClDocId> fewFields = {ClDocId(2, 0x20003), ClDocId(3, 0x20000), ClDocId(5, 0x20001),
                                            ClDocId(8, 0x20001)};
    enum Shape { kSubAnd, kSubOfSub, kSubOnLeft };
    const struct {
        const char* name;
        Shape shape;
        bool precise;
        std::vector<ClDocId> streams[3];  // a, b, c
        std::vector<DWORD> expected;
    } cases[] = {
        {"(a - b) & c, fields, precise", kSubAnd, true, {fields, fewFields, fields}, {1, 3, 5, 6}},
        {"(a - b) & c, whole documents", kSubAnd, false, {whole({1, 2, 3, 5, 7}), whole({2, 5}), whole({1, 3, 5, 7})},
         {1, 3, 7}},
        {"a - (b - c), whole documents", kSubOfSub, false, {whole({1, 2, 3, 4, 5}), whole({2, 3, 4}), whole({3})},
         {1, 3, 5}},
        {"(a - b) - c, fields, precise", kSubOnLeft, true,
         {fields, fewFields, {ClDocId(1, 0x10001), ClDocId(6, 0x10000)}}, {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DWORD> found[2];
        for (bool tree : {true, false}) {
            ClSchOpBuilder::TestBuildNone(tree);
            ClQuery q[3];
            for (int i = 0; i < 3; ++i) {
                ClFakeSearch* stream = Stream(c.streams[i]);
                stream->m_checkResult = E_NOTIMPL;
                q[i] = ClQuery(stream->Unknown());
            }
            const ClQuery query = c.shape == kSubAnd     ? (q[0] - q[1]) & q[2]
                                  : c.shape == kSubOfSub ? q[0] - (q[1] - q[2])
                                                         : (q[0] - q[1]) - q[2];
            ClFind find(nullptr, query);
            find.SetSubdocPrecision(c.precise);
            std::unique_ptr<ClDocIdArr> all(find.Find(nullptr));
            ASSERT_NE(all, nullptr);
            EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
            found[tree] = Numbers(*all);
        }
        EXPECT_EQ(found[true], c.expected);
        EXPECT_EQ(found[false], c.expected);
    }
}

}  // namespace

namespace {

// A stream whose object checks each candidate (a text object's near check)
// is walked by the operators through: a no moves the walk on to the next
// candidate, and no stream is rewound to start the walk over.
TEST_F(SchOperatorTest, StreamThatChecksIsWalkedWithoutStartingOver)
{
    // The checking stream says yes only where it holds the very position
    // asked: in document 4 the other operand's later sub-position stands
    // for both, and the check says no.
    ClFakeSearch* checks =
        Stream({ClDocId(2, 0x10000), ClDocId(4, 0x10000), ClDocId(6, 0x10000), ClDocId(9, 0x10000)});
    ClFakeSearch* other = Stream({ClDocId(2, 0x10000), ClDocId(4, 0x10003), ClDocId(6, 0x10000), ClDocId(9, 0x10000)});
    other->m_checkResult = E_NOTIMPL;
    ClFind find(nullptr, ClQuery(checks->Unknown()) & ClQuery(other->Unknown()));
    const int resets = checks->m_nResets + other->m_nResets;
    std::unique_ptr<ClDocIdArr> found(find.Find(nullptr));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Numbers(*found), (std::vector<DWORD>{2, 6, 9}));
    EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE);
    EXPECT_EQ(checks->m_nChecks, 4);
    EXPECT_EQ(checks->m_nResets + other->m_nResets, resets);
}

// The checking walk over a base of a stream whose check refuses some of
// the positions it holds, as a text object's near check refuses a page its
// words are on: the operators ask the stream where the AND with the base
// stands and leave out what the checking tree leaves out, sub-positions,
// counts, a stop and the end included, with precision and without.
TEST_F(SchOperatorTest, ACheckOverTheBaseRefusesAsTheTreeDoes)
{
    const std::vector<ClDocId> held = {ClDocId(2, 0x10000), ClDocId(3, 0x10002), ClDocId(3, 0x20000),
                                       ClDocId(5, 0),       ClDocId(7, 0x10001), ClDocId(9, 0x10000)};
    const struct {
        const char* name;
        std::vector<ClDocId> refused;
        std::vector<ClDocId> base;
        int steps;
    } cases[] = {
        {"nothing refused", {}, {ClDocId(2, 0), ClDocId(3, 0), ClDocId(5, 0), ClDocId(7, 0), ClDocId(9, 0)}, 20},
        {"one field of a document refused, the other kept", {ClDocId(3, 0x10002)},
         {ClDocId(2, 0), ClDocId(3, 0), ClDocId(5, 0), ClDocId(7, 0), ClDocId(9, 0)}, 20},
        {"the first and the last refused", {ClDocId(2, 0x10000), ClDocId(9, 0x10000)},
         {ClDocId(2, 0), ClDocId(3, 0), ClDocId(5, 0), ClDocId(7, 0), ClDocId(9, 0)}, 20},
        {"a whole document refused", {ClDocId(5, 0)}, {ClDocId(3, 0), ClDocId(5, 0), ClDocId(9, 0)}, 20},
        {"everything refused", held, {ClDocId(2, 0), ClDocId(3, 0), ClDocId(5, 0), ClDocId(7, 0), ClDocId(9, 0)},
         20},
        {"stopped after two documents", {ClDocId(3, 0x20000)},
         {ClDocId(2, 0), ClDocId(3, 0), ClDocId(5, 0), ClDocId(7, 0), ClDocId(9, 0)}, 2},
    };
    for (const auto& c : cases) {
        for (bool precise : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (precise ? ", precise" : ", not precise"));
            std::string walked[2];
            for (bool tree : {true, false}) {
                ClSchOpBuilder::TestBuildNone(tree);
                ClFakeSearch* checks = Stream(held);
                checks->m_refused = c.refused;
                ClFakeSearch* base = Stream(c.base);
                base->m_checkResult = E_NOTIMPL;
                ClFind find(base->Unknown(), ClQuery(checks->Unknown()));
                find.SetSubdocPrecision(precise);
                walked[tree] = Walk(find, c.steps, {}, false, true) + "checks " + std::to_string(checks->m_nChecks);
            }
            EXPECT_EQ(walked[false], walked[true]);
        }
    }
}

}  // namespace
