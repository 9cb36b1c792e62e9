// An OR over three or more streams holds them as one list of operands in
// place of a tree of two-operand ORs. It must walk exactly as that tree
// does: the oracle is the same query with every stream behind "AND TRUE",
// which keeps each OR a two-operand node without changing what it finds.
// Random streams of fields and sub-positions are walked by the positional
// steps, checks and the checking enumeration, with and without sub-document
// precision; the seed is printed (ORV_SEARCH_SEED replays it). The table
// tests show which ORs take the list and what they find.
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "search/find.h"
#include "search/schdump.h"
#include "search/schbuilder.h"
#include "search/schnode.h"
#include "search/tests/fakesearch.h"

namespace {

using OrManyTest = SearchTest;

// The query's node: over a base the one below the root the find adds
// ("query AND base"), over no base the root itself.
const ClSchNode* QueryNode(const ClFind& find, bool overBase = true)
{
    if (!find.GetRoot())
        return nullptr;
    return overBase ? find.GetRoot()->GetLeft() : find.GetRoot();
}

// The balanced tree the query text makes of a word's forms.
ClQuery Balanced(const std::vector<ClQuery>& operands, size_t first, size_t last)
{
    if (last - first == 1)
        return operands[first];
    const size_t middle = first + (last - first) / 2;
    return Balanced(operands, first, middle) | Balanced(operands, middle, last);
}

ClQuery LeftChain(const std::vector<ClQuery>& operands)
{
    ClQuery query = operands[0];
    for (size_t i = 1; i < operands.size(); ++i)
        query = query | operands[i];
    return query;
}

ClQuery RightChain(const std::vector<ClQuery>& operands, size_t first = 0)
{
    if (first + 1 == operands.size())
        return operands[first];
    return operands[first] | RightChain(operands, first + 1);
}

// An OR over operands in one of the shapes the query text gives it: 0
// balanced, 1 a left chain, 2 a right chain.
ClQuery Shaped(const std::vector<ClQuery>& operands, int shape)
{
    return shape == 0 ? Balanced(operands, 0, operands.size()) : shape == 1 ? LeftChain(operands) : RightChain(operands);
}

// A find over no base; tree: its ORs kept as two-operand nodes, the oracle
// of the list OR.
std::unique_ptr<ClFind> FindOver(const ClQuery& query, bool tree, bool precise)
{
    ClSchBuilder::TestKeepTwoOperandOrs(tree);
    auto find = std::make_unique<ClFind>(nullptr, query);
    ClSchBuilder::TestKeepTwoOperandOrs(false);
    find->SetSubdocPrecision(precise);
    return find;
}

TEST_F(OrManyTest, StreamsUnderOrsBecomeOneListOfOperands)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 20));
    const ClQuery a(Make(kFakeIterator, Docs({1, 5, 9}))->Unknown());
    const ClQuery b(Make(kFakeForward, Docs({2, 5, 12}))->Unknown());
    const ClQuery c(Make(kFakeDateFind, Docs({3, 9, 20}))->Unknown());
    const ClQuery d(Make(kFakeIterator, {})->Unknown());
    const ClQuery e(Make(kFakeIterator, Docs({1, 2, 3}))->Unknown());
    const ClQuery filter(Make(kFakeFilter, Docs({4, 5}))->Unknown());
    const struct {
        const char* what;
        ClQuery query;
        size_t operands;  // 0: the OR keeps two children
        std::vector<DWORD> expected;
    } cases[] = {
        {"three streams, balanced", Balanced({a, b, c}, 0, 3), 3, {1, 2, 3, 5, 9, 12, 20}},
        {"five streams, one empty, left chain", LeftChain({a, b, c, d, e}), 5, {1, 2, 3, 5, 9, 12, 20}},
        {"right chain", RightChain({e, a, b}), 3, {1, 2, 3, 5, 9, 12}},
        {"the same stream twice", LeftChain({a, a, b}), 3, {1, 2, 5, 9, 12}},
        {"only empty streams", LeftChain({d, d, d}), 3, {}},
        {"two streams stay a two-operand OR", a | b, 0, {1, 2, 5, 9, 12}},
        {"a filter among them keeps the tree", LeftChain({a, b, filter}), 0, {1, 2, 5, 9, 12}},
        {"a filter after a list keeps the list as an operand", LeftChain({a, b, c, filter}), 0,
         {1, 2, 3, 5, 9, 12, 20}},
        {"an AND among them keeps the tree", LeftChain({a, b, c & e}), 0, {1, 2, 3, 5, 9, 12}},
    };
    for (const auto& c : cases) {
        ClFind find(base->Unknown(), c.query);
        ASSERT_NE(QueryNode(find), nullptr) << c.what;
        // As built, before any reset: ready to walk.
        EXPECT_TRUE(QueryNode(find)->CanEnumerate()) << c.what;
        EXPECT_EQ(QueryNode(find)->GetOperands().size(), c.operands) << c.what;
        EXPECT_EQ(QueryNode(find)->GetLeft() == nullptr, c.operands != 0) << c.what;
        EXPECT_EQ(FindAll(find), c.expected) << c.what;
        EXPECT_EQ(find.GetError(), ClFindError::ERR_NONE) << c.what;
        // Once more from the start: the reset reaches every operand.
        EXPECT_EQ(FindAll(find), c.expected) << c.what << ", again";
    }
}

TEST_F(OrManyTest, DumpListsTheOperandsUnderTheOr)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 5));
    std::vector<ClQuery> streams;
    for (const char* name : {"s1", "s2", "s3"}) {
        ClFakeSearch* stream = Make(kFakeIterator, Docs({1}));
        stream->m_name = name;
        streams.emplace_back(stream->Unknown());
    }
    ClFind find(base->Unknown(), Balanced(streams, 0, 3));
    std::vector<std::string> lines;
    SchDumpTree(find.GetRoot(), 0, [&](const void*, int level, LPCSTR text) {
        lines.push_back(std::string(static_cast<size_t>(level), ' ') + text);
    });
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "AND");
    EXPECT_EQ(lines[1], " OR");
    EXPECT_NE(lines[2].find("s1"), std::string::npos);
    EXPECT_EQ(lines[2].rfind("  ", 0), 0u) << "operands one level below the OR";
    EXPECT_NE(lines[3].find("s2"), std::string::npos);
    EXPECT_NE(lines[4].find("s3"), std::string::npos);
}

class OrManyRandomTest : public SearchTest {
protected:
    std::mt19937 m_random;

    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    bool precise = false;
    // A position: document 1..8; when precise, field 0..2, sub-position 0..2.
    ClDocId RandomPosition() { return precise ? ClDocId(1 + Below(8), (Below(3) << 16) | Below(3)) : ClDocId(1 + Below(8), 0); }

    std::vector<ClDocId> RandomStream()
    {
        std::vector<ClDocId> docs;
        const int count = Below(10);
        for (int i = 0; i < count; ++i)
            docs.push_back(RandomPosition());
        std::sort(docs.begin(), docs.end());
        docs.erase(std::unique(docs.begin(), docs.end()), docs.end());
        return docs;
    }
};

std::string Text(const ClDocId& id)
{
    return std::to_string(id.GetArtId()) + ":" + std::to_string(id.GetFieldId() >> 16) + "." +
           std::to_string(id.GetFieldId() & 0xFFFF);
}

TEST_F(OrManyRandomTest, WalksAsTheTreeOfTwoOperandOrs)
{
    unsigned seed = std::random_device()();
    if (const char* given = std::getenv("ORV_SEARCH_SEED"))
        seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    std::cout << "ORV_SEARCH_SEED=" << seed << "\n";
    m_random.seed(seed);

    static const unsigned kinds[] = {kFakeIterator, kFakeForward, kFakeDateFind};
    for (int round = 0; round < 400; ++round) {
        precise = Below(2) != 0;
        const int count = 3 + Below(6);
        std::vector<ClQuery> wide, oracle;
        std::string described;
        for (int i = 0; i < count; ++i) {
            const std::vector<ClDocId> docs = RandomStream();
            const unsigned kind = kinds[Below(3)];
            const bool checks = Below(3) != 0;
            for (std::vector<ClQuery>* side : {&wide, &oracle}) {
                ClFakeSearch* fake = Make(kind, docs);
                if (!checks)
                    fake->m_checkResult = E_NOTIMPL;
                else if (kind == kFakeDateFind)
                    fake->m_checkAtResult = S_OK;
                side->emplace_back(fake->Unknown());
            }
            described += "\n  s" + std::to_string(i) + " kind " + std::to_string(kind) + (checks ? "" : " no check") + ":";
            for (const ClDocId& doc : docs)
                described += " " + Text(doc);
        }
        const int shape = Below(3);
        const std::unique_ptr<ClFind> listFind = FindOver(Shaped(wide, shape), false, precise);
        const std::unique_ptr<ClFind> treeFind = FindOver(Shaped(oracle, shape), true, precise);
        ClFind& find = *listFind;
        ClFind& tree = *treeFind;
        ASSERT_EQ(QueryNode(find, false)->GetOperands().size(), static_cast<size_t>(count));
        ASSERT_TRUE(QueryNode(tree, false)->GetOperands().empty());
        const std::string what = "round " + std::to_string(round) + ", shape " + std::to_string(shape) +
                                 (precise ? ", precise" : "") + described;

        // Positional steps as a text object walks its inner find: on from
        // the position delivered, now and then jumping ahead.
        std::string walked = what + "\n  walk:";
        ClDocId at;
        for (int step = 0; step < 30; ++step) {
            ClDocId mine = at, theirs = at;
            HRESULT hrMine, hrTheirs;
            int answerMine = 0, answerTheirs = 0;
            const int move = Below(10);
            if (move == 9 && !at.IsUndef()) {
                ClDocId ahead = RandomPosition();
                if (ahead < at)
                    ahead = at;
                mine = theirs = ahead;
                walked += " check " + Text(ahead);
                hrMine = find.Check(mine, &answerMine);
                hrTheirs = tree.Check(theirs, &answerTheirs);
                // Where a miss moves to may differ (see the header comment).
                ASSERT_EQ(hrMine, hrTheirs) << walked;
                ASSERT_EQ(answerMine, answerTheirs) << walked;
                walked += answerMine > 0 ? " match" : " miss";
                continue;
            } else if (move < 6 || at.IsUndef()) {
                walked += " next " + Text(at);
                hrMine = find.GetNext(mine);
                hrTheirs = tree.GetNext(theirs);
            } else {
                ClDocId ahead = RandomPosition();
                if (ahead < at)
                    ahead = at;
                mine = theirs = ahead;
                walked += " next-or-equal " + Text(ahead);
                hrMine = find.GetNextOrEqual(mine);
                hrTheirs = tree.GetNextOrEqual(theirs);
            }
            ASSERT_EQ(hrMine, hrTheirs) << walked;
            ASSERT_EQ(answerMine, answerTheirs) << walked;
            ASSERT_EQ(Text(mine), Text(theirs)) << walked;
            walked += " -> " + Text(mine);
            if (mine.IsUndef())
                break;
            at = mine;
        }
        // The checking enumeration from the start.
        ClDocIdArr* mine = find.Find(nullptr);
        ClDocIdArr* theirs = tree.Find(nullptr);
        ASSERT_TRUE(mine && theirs) << what;
        std::string mineText, theirsText;
        for (INT_PTR i = 0; i < mine->GetSize(); ++i)
            mineText += Text(mine->GetAt(i)) + " ";
        for (INT_PTR i = 0; i < theirs->GetSize(); ++i)
            theirsText += Text(theirs->GetAt(i)) + " ";
        delete mine;
        delete theirs;
        ASSERT_EQ(mineText, theirsText) << what;
        ASSERT_EQ(find.GetError(), tree.GetError()) << what;
        ASSERT_EQ(find.GetDocCount(), tree.GetDocCount()) << what;
    }
}

// A date find checks by index, and the element it stands on may lie in the
// field asked at another sub-position. Where a tree's inner OR answers such
// a check at once from its state, the position asked stays; the list OR
// and a tree that reaches the leaf must land on the same position, or the
// next step from before the field gives a different sub-position.
TEST_F(OrManyTest, ACheckMatchedInsideTheFieldAskedKeepsItsSubPosition)
{
    const ClDocId first(8, 0x00001), later(8, 0x20001);
    const struct {
        const char* what;
        ClDocId element;   // the date find's one element, in field 8:1
        ClDocId asked;     // a check in that field
    } cases[] = {
        {"the element at an earlier sub-position", ClDocId(8, 0x10000), ClDocId(8, 0x10001)},
        {"the element at a later sub-position", ClDocId(8, 0x10002), ClDocId(8, 0x10000)},
    };
    for (const auto& c : cases) {
        for (int shape = 0; shape < 3; ++shape) {
            for (bool keepTree : {false, true}) {
                // s0 misses the check and moves past the field; s2 takes
                // every position (its object cannot check), which it has
                // learnt by the first check, and stands in the field too.
                ClFakeSearch* s0 = Make(kFakeDateFind, {first, later});
                ClFakeSearch* s1 = Make(kFakeDateFind, {c.element});
                ClFakeSearch* s2 = Make(kFakeForward, {ClDocId(7, 0x10000), ClDocId(8, 0x10001)});
                s0->m_checkAtResult = S_OK;
                s1->m_checkAtResult = S_OK;
                s2->m_checkResult = E_NOTIMPL;
                const std::vector<ClQuery> operands = {ClQuery(s0->Unknown()), ClQuery(s1->Unknown()),
                                                       ClQuery(s2->Unknown())};
                const std::unique_ptr<ClFind> made = FindOver(Shaped(operands, shape), keepTree, true);
                ClFind& find = *made;
                const std::string what = std::string(c.what) + ", shape " + std::to_string(shape) +
                                         (keepTree ? ", tree" : ", list");

                ClDocId at;
                ASSERT_EQ(find.GetNext(at), S_OK) << what;
                ASSERT_EQ(Text(at), "7:1.0") << what;
                ClDocId pos = at;
                int answer = 0;
                ASSERT_EQ(find.Check(pos, &answer), S_OK) << what;
                ASSERT_EQ(answer, 2) << what;
                ASSERT_EQ(find.GetNext(at), S_OK) << what;
                ASSERT_EQ(Text(at), Text(first)) << what;
                pos = c.asked;
                ASSERT_EQ(find.Check(pos, &answer), S_OK) << what;
                EXPECT_EQ(answer, 2) << what;
                // The next position after the field's start is where the
                // check left the OR: the position asked.
                ClDocId next = at;
                ASSERT_EQ(find.GetNext(next), S_OK) << what;
                EXPECT_EQ(Text(next), Text(c.asked)) << what;
            }
        }
    }
}

}  // namespace
