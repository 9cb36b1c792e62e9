// The near filter over word leaves of a scripted store whose streams log
// every call: the distance tests run only as far as the logic above them
// needs ((a near b) | c, (a near b) & (c near d)), and on random and/or
// trees exactly the tests that taking the first undecided leaf and
// evaluating the whole tree after each would run; single words whose
// streams stand on the document passing unread; single words and and
// without near, an exclude tree, an empty tree passing, near members that
// are ors of ors, and builds that fail (not, the node cap, a word failing
// with an error) keeping no filter.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/query/fndnearfilter.h"
#include "engine/query/fndwordobj.h"
#include "engine/tests/searchkit.h"
#include "engine/tests/storekit.h"

namespace {

using searchtest::ClSpyLog;
using searchtest::ClSpyStore;
using searchtest::Entry;

class FndNearFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Document 3: a 10, b 11, c 20, d 21. Document 4: a 10, b 40, c 5, d 6.
        m_logs['a'] = m_store->AddWord(1, {Entry(3, 0, {10}), Entry(4, 0, {10})});
        m_logs['b'] = m_store->AddWord(2, {Entry(3, 0, {11}), Entry(4, 0, {40})});
        m_logs['c'] = m_store->AddWord(3, {Entry(3, 0, {20}), Entry(4, 0, {5})});
        m_logs['d'] = m_store->AddWord(4, {Entry(3, 0, {21}), Entry(4, 0, {6}), Entry(5, 0, {1})});
        for (char w = 'a'; w <= 'd'; ++w)
            m_words[w] = std::make_unique<ClFndWordObj>(REF_BOOK_ID(sBOOK_ID{0, uint32_t(w - 'a' + 1)}), m_store, 0,
                                                        false);
    }
    void TearDown() override
    {
        m_filter.reset();
        m_words.clear();
        EXPECT_EQ(m_store->Streams(), 0);
        m_store->Release();
        CleareError();
    }
    ClFndLogicNode W(char w) { return ClFndLogicNode(*m_words[w]); }
    // Forgets what the streams were asked so far.
    void ClearLogs()
    {
        for (auto& [w, log] : m_logs)
            log->m_finds.clear();
    }
    bool Asked(char w) { return !m_logs[w]->m_finds.empty(); }
    int Check(uint32_t document, uint32_t distance)
    {
        const ClDocId id(document, 0);
        return m_filter->Check(&id, distance);
    }

    ClSpyStore* m_store = new ClSpyStore;
    std::map<char, std::shared_ptr<ClSpyLog>> m_logs;
    std::map<char, std::unique_ptr<ClFndWordObj>> m_words;
    std::unique_ptr<ClFndNearFilter> m_filter = std::make_unique<ClFndNearFilter>();
};

TEST_F(FndNearFilterTest, AnOrStopsAtTheFirstGroupThatPasses)
{
    ASSERT_EQ(m_filter->Build((W('a') + W('b')) | W('c'), ClFndLogicNode()), 1);
    ASSERT_EQ(m_filter->GetTree().GetFilters().size(), 2u);
    ClearLogs();
    EXPECT_EQ(Check(3, 0), 1);
    EXPECT_TRUE(Asked('a'));
    EXPECT_FALSE(Asked('c')) << "the group passed: c is not tested";
    ClearLogs();
    EXPECT_EQ(Check(4, 0), 1) << "a and b too far apart, c there";
    EXPECT_TRUE(Asked('c'));
    EXPECT_EQ(Check(5, 12), 0);
}

TEST_F(FndNearFilterTest, AnAndStopsAtTheFirstGroupThatFails)
{
    ASSERT_EQ(m_filter->Build((W('a') + W('b')) & (W('c') + W('d')), ClFndLogicNode()), 1);
    ClearLogs();
    EXPECT_EQ(Check(4, 0), 0);
    EXPECT_FALSE(Asked('c'));
    EXPECT_FALSE(Asked('d'));
    EXPECT_EQ(Check(3, 0), 1);
    EXPECT_EQ(Check(4, 40), 0) << "the distance stops at 12: a window of 17 does not reach from 10 to 40";
}

// The first undecided leaf in pre-order, a decided node passed over with
// its sub-tree: the order in which the filter's tests are to run.
ClFndLogicNode* FirstUndecided(ClFndLogicNode* node)
{
    for (; node && node->GetState() == 0; node = node->GetOp2()) {
        if (node->IsLeaf())
            return node;
        if (ClFndLogicNode* found = FirstUndecided(node->GetOp1()))
            return found;
    }
    return nullptr;
}

// Random and/or trees of single words over random documents: the filter
// answers, and tests the words, as taking the first undecided leaf and
// evaluating the whole tree after each test would.
TEST_F(FndNearFilterTest, TestsRunAsEvaluatingTheWholeTreeAfterEachWould)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string words = "efghijkl";
    for (size_t i = 0; i < words.size(); ++i) {
        std::vector<searchtest::ClSpyEntry> entries;
        for (uint32_t document = 1; document <= 8; ++document)
            if (random() % 2)
                entries.push_back(Entry(document, 0, {document}));
        const uint32_t low = 20 + static_cast<uint32_t>(i);
        m_logs[words[i]] = m_store->AddWord(low, entries);
        m_words[words[i]] = std::make_unique<ClFndWordObj>(REF_BOOK_ID(sBOOK_ID{0, low}), m_store, 0, false);
    }
    std::function<ClFndLogicNode(int)> tree = [&](int depth) {
        if (depth == 0 || random() % 3 == 0)
            return W(words[random() % words.size()]);
        const ClFndLogicNode left = tree(depth - 1);
        const ClFndLogicNode right = tree(depth - 1);
        return random() % 2 ? left & right : left | right;
    };
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(m_filter->Build(tree(4), ClFndLogicNode()), 1);
        // Each test's word: the one whose stream it asks.
        std::map<const ClFndLogicObj*, char> wordOf;
        const ClDocId probe(1, 0);
        for (ClFndDistFilter* filter : m_filter->GetTree().GetFilters()) {
            for (char w : words)
                m_words[w]->GetCon().SearchReset();
            ClearLogs();
            (void)filter->Check(&probe, 0);
            for (char w : words)
                if (Asked(w))
                    wordOf[filter] = w;
        }
        for (uint32_t document = 1; document <= 8; ++document) {
            const ClDocId id(document, 0);
            ClFndFilterTree copy(m_filter->GetTree());  // shares the tests
            copy.SetUndef();
            std::set<char> expectedAsked;
            int expected = 0;
            for (ClFndLogicNode* leaf = FirstUndecided(&copy); leaf; leaf = FirstUndecided(&copy)) {
                auto* filter = static_cast<ClFndDistFilter*>(leaf->GetObj());
                expectedAsked.insert(wordOf[filter]);
                leaf->SetState(filter->Check(&id, 0) ? 1 : -1);
                if (copy.Calculate() != 0)
                    break;
            }
            expected = copy.Calculate() == 1 ? 1 : 0;
            // Rewound, a stream is asked again for what it was asked above.
            for (char w : words)
                m_words[w]->GetCon().SearchReset();
            ClearLogs();
            EXPECT_EQ(m_filter->Check(&id, 0), expected) << "document " << document;
            std::set<char> asked;
            for (char w : words)
                if (Asked(w))
                    asked.insert(w);
            EXPECT_EQ(asked, expectedAsked) << "document " << document;
        }
    }
}

// A single word whose stream stands on the document, as the search's walk
// leaves it, passes without its stream being asked again; a word rewound,
// or standing on an earlier document, is read as before.
TEST_F(FndNearFilterTest, SingleWordsStandingOnTheDocumentPassUnread)
{
    const struct {
        const char* name;
        uint32_t document;
        const char* stepped;  // the words stepped onto steppedTo first, the others rewound
        uint32_t steppedTo;
        const char* asked;  // the words whose streams the check asks
        int expected;
    } cases[] = {
        {"every word standing", 3, "acd", 3, "", 1},
        {"every word rewound", 3, "", 3, "acd", 1},
        {"one word standing among rewound ones", 3, "c", 3, "ad", 1},
        {"words standing on an earlier document", 4, "acd", 3, "acd", 1},
        {"a standing word after an or that fails", 5, "d", 5, "ab", 0},
    };
    ASSERT_EQ(m_filter->Build((W('a') | W('b')) & W('c') & W('d'), ClFndLogicNode()), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClDocId to(c.steppedTo, 0);
        for (char w = 'a'; w <= 'd'; ++w) {
            m_words[w]->GetCon().SearchReset();
            if (std::string(c.stepped).find(w) != std::string::npos)
                (void)m_words[w]->GetCon().FindArticleField(&to, SEARCH_CONECTION::kNextOrEqual);
        }
        ClearLogs();
        EXPECT_EQ(Check(c.document, 0), c.expected);
        std::string asked;
        for (char w = 'a'; w <= 'd'; ++w)
            if (Asked(w))
                asked += w;
        EXPECT_EQ(asked, c.asked);
    }
}

// A document the search's walk brought, every walked word standing on it:
// the walked words' own tests are not run and the answers stay as Check's;
// a walked word inside a group is still read for the group.
TEST_F(FndNearFilterTest, WalkedWordsAreNotTestedAndTheAnswersStay)
{
    const struct {
        const char* name;
        ClFndLogicNode tree;
        char walked;
        uint32_t document;
        int expected;
        const char* asked;  // by CheckWalked
    } cases[] = {
        {"the group near", ((W('a') + W('b')) | W('c')) & W('d'), 'd', 3, 1, "ab"},
        {"the group far, c answers", ((W('a') + W('b')) | W('c')) & W('d'), 'd', 4, 1, "abc"},
        {"neither the group nor c", ((W('a') + W('b')) | W('c')) & W('d'), 'd', 5, 0, "ac"},
        {"a walked word of a far group", (W('a') + W('b')) & W('d'), 'a', 4, 0, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_filter->Build(c.tree, ClFndLogicNode(), {m_words[c.walked].get()}), 1);
        for (bool walked : {true, false}) {
            for (auto& [w, word] : m_words)
                word->GetCon().SearchReset();
            ClearLogs();
            const ClDocId id(c.document, 0);
            EXPECT_EQ(walked ? m_filter->CheckWalked(&id, 0) : m_filter->Check(&id, 0), c.expected);
            if (walked) {
                std::string asked;
                for (char w = 'a'; w <= 'd'; ++w)
                    if (Asked(w))
                        asked += w;
                EXPECT_EQ(asked, c.asked);
            }
        }
    }
}

// Without near every leaf is its own group: only whether the word is there.
TEST_F(FndNearFilterTest, SingleWordsAndExcludedWords)
{
    ASSERT_EQ(m_filter->Build(W('a') & W('d'), ClFndLogicNode()), 1);
    EXPECT_EQ(Check(3, 0), 1);
    EXPECT_EQ(Check(5, 0), 0);

    ASSERT_EQ(m_filter->Build(W('d'), W('a')), 1) << "rebuilt: the old filters are deleted";
    EXPECT_EQ(Check(5, 0), 1);
    EXPECT_EQ(Check(3, 0), 0);
}

TEST_F(FndNearFilterTest, AnEmptyTreePasses)
{
    ClFndDistFilter group;
    ClFndLogicNode empty;
    EXPECT_EQ(group.Build(&empty), 1);
    EXPECT_EQ(group.GetQuery().GetNumberChain(0), 0);

    ASSERT_EQ(m_filter->Build(ClFndLogicNode(), ClFndLogicNode()), 1);
    EXPECT_TRUE(m_filter->GetTree().IsEmpty());
    EXPECT_TRUE(m_filter->GetTree().GetFilters().empty());
    EXPECT_EQ(Check(9, 0), 1);
}

// A member that is an or of an or of words is one chain of all of them.
TEST_F(FndNearFilterTest, OrsOfOrsAreOneMember)
{
    ASSERT_EQ(m_filter->Build(((W('a') | W('b')) | W('c')) + W('d'), ClFndLogicNode()), 1);
    ASSERT_EQ(m_filter->GetTree().GetFilters().size(), 1u);
    const DB_QUERY& query = m_filter->GetTree().GetFilters()[0]->GetQuery();
    EXPECT_EQ(query.GetNumberChain(0), 2);
    EXPECT_EQ(Check(3, 0), 1) << "c 20, d 21";
    EXPECT_EQ(Check(4, 0), 1) << "c 5, d 6";
}

TEST_F(FndNearFilterTest, FailedBuildsKeepNoFilter)
{
    // A not cannot be brought into shape.
    EXPECT_EQ(m_filter->Build(W('a') + !W('b'), ClFndLogicNode()), 0);
    EXPECT_TRUE(m_filter->GetTree().GetFilters().empty());
    // An exclude tree that fails lets go of the include tree's filters.
    EXPECT_EQ(m_filter->Build(W('a') + W('b'), !W('c')), 0);
    EXPECT_TRUE(m_filter->GetTree().GetFilters().empty());

    // A word whose stream fails with an error recorded fails the second group.
    m_store->FailWord(9);
    ClFndWordObj failing(REF_BOOK_ID(sBOOK_ID{0, 9}), m_store, 0, false);
    EXPECT_EQ(m_filter->Build((W('a') + W('b')) | (W('c') + ClFndLogicNode(failing)), ClFndLogicNode()), 0);
    EXPECT_TRUE(m_filter->GetTree().GetFilters().empty());
    CleareError();

    // Twenty and-pairs side by side would grow past the node cap.
    std::vector<std::unique_ptr<ClFndWordObj>> pairs;
    ClFndLogicNode tree;
    for (uint32_t i = 0; i < 20; ++i) {
        pairs.push_back(std::make_unique<ClFndWordObj>(REF_BOOK_ID(sBOOK_ID{0, 100 + 2 * i}), m_store, 0, false));
        pairs.push_back(std::make_unique<ClFndWordObj>(REF_BOOK_ID(sBOOK_ID{0, 101 + 2 * i}), m_store, 0, false));
        const ClFndLogicNode pair = ClFndLogicNode(*pairs[pairs.size() - 2]) & ClFndLogicNode(*pairs.back());
        tree = i == 0 ? pair : tree + pair;
    }
    EXPECT_EQ(m_filter->Build(tree, ClFndLogicNode()), 0);
    EXPECT_TRUE(m_filter->GetTree().GetFilters().empty());
}

}  // namespace
