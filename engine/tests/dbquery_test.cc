// Proximity groups: the chains of a word's forms (found, not in the
// document, every form exhausted, a failing stream), the list check, the
// window, the distance check (one word, two words at 10 and 12 for
// distances 0 and 1, a field that only the whole document holds, positions
// read in the order of their handles, a pair standing on a document read
// only where its forms load), input chains whose connections the
// query owns, chains copied and destroyed in every order, and a randomized
// check of the distance test on a written word index against a naive
// model, with the streams where earlier checks left them or stepped on to
// the document as the search's walk steps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/query/dbquery.h"
#include "engine/query/fndwordobj.h"
#include "engine/query/srchinptchain.h"
#include "engine/tests/searchkit.h"
#include "engine/tests/storekit.h"

namespace {

using searchtest::ClSpyLog;
using searchtest::ClSpyStore;
using searchtest::ClWordIndex;
using searchtest::Entry;

REF_BOOK_ID Word(uint32_t low) { return REF_BOOK_ID(sBOOK_ID{0, low}); }

class DbQueryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_words.clear();
        EXPECT_EQ(m_store->Streams(), 0) << "every stream deleted";
        m_store->Release();
        CleareError();
    }
    // A word leaf of the spy store, bound to its stream.
    ClFndWordObj* Leaf(uint32_t low)
    {
        m_words.push_back(std::make_unique<ClFndWordObj>(Word(low), m_store, 0, false));
        ClFndWordObj* word = m_words.back().get();
        word->GetCon().CreateCon(m_store, word->GetId(), 0, nullptr);
        return word;
    }
    // A chain of the given forms.
    CHAIN_CONJUNCTION Chain(std::initializer_list<uint32_t> forms)
    {
        CHAIN_CONJUNCTION chain;
        for (uint32_t low : forms) {
            ClFndWordObj* word = Leaf(low);
            EXPECT_EQ(chain.AddNewElement(word->GetId(), &word->GetCon()), 1);
        }
        return chain;
    }

    ClSpyStore* m_store = new ClSpyStore;
    std::vector<std::unique_ptr<ClFndWordObj>> m_words;
};

TEST_F(DbQueryTest, AChainFindsADocumentInAnyForm)
{
    m_store->AddWord(1, {Entry(2, 0), Entry(6, 0x10000)});
    m_store->AddWord(2, {Entry(4, 0), Entry(8, 0)});
    std::shared_ptr<ClSpyLog> failing = m_store->AddWord(3, {Entry(4, 0)});
    CHAIN_CONJUNCTION chain = Chain({1, 2});
    const struct {
        ClDocId pos;
        int result;
        ClDocId current;  // when the result is not 2
    } rows[] = {
        {{2, 0}, 0, {2, 0}},
        {{3, 0}, 1, {4, 0}},  // not here; the least position beyond
        {{4, 0}, 0, {4, 0}},
        {{6, 0}, 0, {6, 0x10000}},  // the whole document matches any of its fields
        {{8, 0}, 0, {8, 0}},
        {{9, 0}, 2, {}},  // every form exhausted
    };
    for (const auto& row : rows) {
        chain.ResetAllMarkEmpty();
        const int r = chain.GetNextRecord(&row.pos);
        EXPECT_EQ(r, row.result) << row.pos.GetArtId();
        if (r != 2) {
            EXPECT_EQ(chain.GetCurrentDocId(), row.current) << row.pos.GetArtId();
        }
    }

    CHAIN_CONJUNCTION withFailing = Chain({1, 3});
    failing->m_failFind = true;
    const ClDocId at(2, 0);
    EXPECT_EQ(withFailing.GetNextRecord(&at), -1);
}

// The list answers for all its chains: the first that does not find the
// document decides; an exhausted word is "not here".
TEST_F(DbQueryTest, TheListCheckStopsAtTheFirstChainThatMisses)
{
    std::shared_ptr<ClSpyLog> first = m_store->AddWord(1, {Entry(2, 0), Entry(6, 0)});
    std::shared_ptr<ClSpyLog> second = m_store->AddWord(2, {Entry(2, 0)});
    CHAIN_CONJ_LIST list;
    EXPECT_EQ(list.Check(ClDocId(2, 0)), 1) << "no chains";
    list.Add(Chain({1}));
    list.Add(Chain({2}));
    EXPECT_EQ(list.GetTotal(), 2);
    EXPECT_EQ(list.GetWithCoords(), 2);
    EXPECT_EQ(list.Check(ClDocId(2, 0)), 0);
    second->m_finds.clear();
    EXPECT_EQ(list.Check(ClDocId(3, 0)), 1);
    EXPECT_TRUE(second->m_finds.empty()) << "the second chain is not asked";
    EXPECT_EQ(list.Check(ClDocId(6, 0)), 1) << "the second word is exhausted";
    first->m_failFind = true;
    EXPECT_EQ(list.Check(ClDocId(1, 0)), -1);
}

TEST(DbQueryWindow, GrowsWithTheWordsAndTheDistanceUpToTwelve)
{
    const struct {
        uint32_t n, distance, window;
    } rows[] = {
        {2, 0, 1}, {2, 1, 2}, {2, 5, 6}, {2, 6, 9}, {2, 12, 17}, {2, 40, 17}, {3, 6, 11}, {3, 0, 2},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DB_QUERY::Window(row.n, row.distance), row.window) << row.n << " " << row.distance;
}

TEST_F(DbQueryTest, CheckDistanceOfOneWordAndOfTwoWordsAtTenAndTwelve)
{
    m_store->AddWord(1, {Entry(3, 0, {10}), Entry(5, 0, {40})});
    m_store->AddWord(2, {Entry(3, 0, {12}), Entry(4, 0, {1})});
    DB_QUERY one(nullptr);
    CHAIN_CONJUNCTION a = Chain({1});
    EXPECT_EQ(one.AddChainConjunction(&a, 0), 1);
    const struct {
        ClDocId pos;
        int found;
    } docs[] = {{{3, 0}, 1}, {{4, 0}, 0}, {{5, 0}, 1}, {{3, 0}, 1}, {{9, 0}, 0}};
    for (const auto& d : docs)
        EXPECT_EQ(one.CheckDistance(&d.pos, 0), d.found) << d.pos.GetArtId();

    DB_QUERY two(nullptr);
    CHAIN_CONJUNCTION b = Chain({2});
    two.AddChainConjunction(&a, 0);
    two.AddChainConjunction(&b, 0);
    EXPECT_EQ(two.GetNumberChain(0), 2);
    EXPECT_EQ(two.GetNumberChain(1), 0);
    const ClDocId doc(3, 0);
    EXPECT_EQ(two.CheckDistance(&doc, 0), 0) << "window 1: only adjacent words";
    EXPECT_EQ(two.CheckDistance(&doc, 1), 1) << "window 2";
    EXPECT_EQ(two.CheckDistance(&doc, 12), 1);
    const ClDocId onlyB(4, 0);
    EXPECT_EQ(two.CheckDistance(&onlyB, 12), 0);
}

// A field asked for that the word holds only as the whole document: the
// check is made again with field id 0, and its positions count.
TEST_F(DbQueryTest, AFieldFallsBackToTheWholeDocument)
{
    std::shared_ptr<ClSpyLog> log = m_store->AddWord(1, {Entry(5, 0, {7}), Entry(6, 0)});
    m_store->AddWord(2, {Entry(5, 0, {8}), Entry(5, 0x10000, {1})});
    DB_QUERY query(nullptr);
    CHAIN_CONJUNCTION a = Chain({1});
    CHAIN_CONJUNCTION b = Chain({2});
    query.AddChainConjunction(&a, 0);
    query.AddChainConjunction(&b, 0);
    const ClDocId field(5, 0x10000);
    EXPECT_EQ(query.CheckDistance(&field, 0), 1);
    EXPECT_EQ(log->m_resets, 1) << "the second check rewound the stream";
    const ClDocId missing(5, 0x20000);
    EXPECT_EQ(query.CheckDistance(&missing, 0), 1);
    const ClDocId elsewhere(7, 0x10000);
    EXPECT_EQ(query.CheckDistance(&elsewhere, 12), 0);
}

// A pair of the word index's streams standing on the document asked, as
// the search's walk leaves them: the words' positions count where the
// forms load, at a field without a sub-position (the forms' filter
// field's); at a sub-position no form loads, and the check fails whatever
// the positions.
TEST(DbQueryStandingPair, ReadsItsPositionsOnlyWhereItsFormsLoad)
{
    const struct {
        uint32_t field;
        int found;
    } cases[] = {{0, 1}, {0x10000, 1}, {0x10003, 0}, {0x3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ClWordIndexSource source;
        source.m_words = {{"w1", {0, 1}}, {"w2", {0, 2}}};
        source.m_documents = {{5, c.field, {{{0, 1}, {7}}, {{0, 2}, {8}}}}};
        ClWordIndex index;
        ASSERT_TRUE(index.Open(source));
        ClFndWordObj first(Word(1), index.Store(), 0, false);
        ClFndWordObj second(Word(2), index.Store(), 0, false);
        CHAIN_CONJUNCTION a;
        CHAIN_CONJUNCTION b;
        ASSERT_EQ(a.AddNewElement(first.GetId(), &first.GetCon()), 1);
        ASSERT_EQ(b.AddNewElement(second.GetId(), &second.GetCon()), 1);
        DB_QUERY query(nullptr);
        query.AddChainConjunction(&a, 0);
        query.AddChainConjunction(&b, 0);
        const ClDocId pos(5, c.field);
        ASSERT_EQ(first.GetCon().FindArticleField(&pos, SEARCH_CONECTION::kNextOrEqual), 0);
        ASSERT_EQ(second.GetCon().FindArticleField(&pos, SEARCH_CONECTION::kNextOrEqual), 0);
        EXPECT_EQ(query.CheckDistance(&pos, 0), c.found);
    }
}

// Positions at or above 2^31 (a damaged index may give any): a round that
// fails moves on, so the check ends, and with the answer of the model.
TEST_F(DbQueryTest, PositionsAboveTwoToTheThirtyFirstEndTheCheck)
{
    m_store->AddWord(1, {Entry(3, 0, {0x90000000, 0x90000100}), Entry(4, 0, {0x90000000})});
    m_store->AddWord(2, {Entry(3, 0, {0x90000100}), Entry(4, 0, {0x90000100})});
    DB_QUERY query(nullptr);
    CHAIN_CONJUNCTION a = Chain({1});
    CHAIN_CONJUNCTION b = Chain({2});
    query.AddChainConjunction(&a, 0);
    query.AddChainConjunction(&b, 0);
    const ClDocId both(3, 0);
    EXPECT_EQ(query.CheckDistance(&both, 0), 1);
    const ClDocId apart(4, 0);
    EXPECT_EQ(query.CheckDistance(&apart, 12), 0);
}

// Positions are loaded in the order of the streams' handles, whatever the
// order of the words and forms, and freed again.
TEST_F(DbQueryTest, PositionsAreReadInTheOrderOfTheirHandles)
{
    auto log = std::make_shared<ClSpyLog>();
    m_store->AddWord(1, {Entry(3, 0, {10}, 200)}, log);
    m_store->AddWord(2, {Entry(3, 0, {30}, 50)}, log);
    m_store->AddWord(3, {Entry(3, 0, {11}, 100)}, log);
    m_store->AddWord(4, {Entry(2, 0, {1}, 10), Entry(4, 0, {1}, 20)}, log);  // elsewhere: not loaded
    DB_QUERY query(nullptr);
    CHAIN_CONJUNCTION a = Chain({1, 2});
    CHAIN_CONJUNCTION b = Chain({4, 3});
    query.AddChainConjunction(&a, 0);
    query.AddChainConjunction(&b, 0);
    const ClDocId doc(3, 0);
    EXPECT_EQ(query.CheckDistance(&doc, 0), 1);
    EXPECT_EQ(log->m_loadOrder, (std::vector<uint32_t>{50, 100, 200}));
    EXPECT_EQ(log->m_frees, 3);
}

TEST_F(DbQueryTest, AddNewElementLeavesOutAWordWithoutDocuments)
{
    m_store->AddWord(1, {Entry(3, 0)});
    m_store->FailWord(9);
    CHAIN_CONJUNCTION chain;
    ClFndWordObj known(Word(1), m_store, 0, false);
    ClFndWordObj unknown(Word(2), m_store, 0, false);
    ClFndWordObj failing(Word(9), m_store, 0, false);
    EXPECT_EQ(chain.AddNewElement(known.GetId(), &known.GetCon()), 1);
    EXPECT_EQ(chain.AddNewElement(unknown.GetId(), &unknown.GetCon()), 1);
    EXPECT_EQ(chain.GetSize(), 1);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    EXPECT_EQ(chain.AddNewElement(failing.GetId(), &failing.GetCon()), 0);
    EXPECT_EQ(chain.GetSize(), 1);
    EXPECT_EQ(_GetError(), 4999);
    EXPECT_EQ(chain.WithCoords(), 1);

    CHAIN_CONJUNCTION copy;
    EXPECT_EQ(copy.CreateChain(&chain), 1);
    EXPECT_EQ(copy.GetSize(), 1);
    EXPECT_EQ(copy.GetAt(0), &known.GetCon());
}

TEST_F(DbQueryTest, InputChainsTakeKnownIdsAndTheQueryOwnsTheirConnections)
{
    m_store->AddWord(1, {Entry(3, 0, {10})});
    m_store->AddWord(2, {Entry(3, 0, {11})});
    m_store->FailWord(9);
    auto query = std::make_unique<DB_QUERY>(nullptr);
    {
        SRCH_INPT_CHAIN first;
        EXPECT_EQ(first.AddNewElement(FULL_REF_BOOK_ID(Word(1), m_store), 1), 0);
        EXPECT_EQ(first.AddNewElement(FULL_REF_BOOK_ID(Word(7), m_store), 1), -1) << "refused by the store";
        EXPECT_EQ(first.AddNewElement(FULL_REF_BOOK_ID(Word(7), m_store), 0), 1) << "unchecked";
        EXPECT_EQ(first.AddNewElement(FULL_REF_BOOK_ID(Word(1), nullptr), 0), -1) << "no store";
        EXPECT_EQ(first.GetSize(), 2);
        SRCH_INPT_CHAIN second(-1);
        second.AddNewElement(FULL_REF_BOOK_ID(Word(2), m_store), 0);
        // Word 7 has no documents and is left out.
        EXPECT_EQ(query->AddChainConjunction(&first, 0), 1);
        EXPECT_EQ(query->AddChainConjunction(&second, 0), 1);
        EXPECT_EQ(query->AddChainConjunction(&second, 1), 1);
        EXPECT_EQ(m_store->Streams(), 3);

        SRCH_INPT_CHAIN failing;
        failing.AddNewElement(FULL_REF_BOOK_ID(Word(2), m_store), 0);
        failing.AddNewElement(FULL_REF_BOOK_ID(Word(9), m_store), 0);
        EXPECT_EQ(query->AddChainConjunction(&failing, 0), 0);
        EXPECT_EQ(m_store->Streams(), 3) << "nothing of a failed chain is kept";
        EXPECT_EQ(query->GetNumberChain(0), 2);
        CleareError();
        failing.CleareChain();
        EXPECT_EQ(failing.GetSize(), 0);
    }
    // The input chains are gone; the query's connections still hold their store.
    const ClDocId doc(3, 0);
    EXPECT_EQ(query->CheckDistance(&doc, 0), 1);
    query->ClearQuery();
    EXPECT_EQ(m_store->Streams(), 0);
    EXPECT_EQ(query->GetNumberChain(0), 0);
}

// Chains point at connections that belong to the word leaves: copying,
// appending and destroying chains, lists and queries in any order leaves
// every connection to its leaf (the sanitizer build checks for leaks and
// double frees).
TEST_F(DbQueryTest, ChainsCopiedAppendedAndDestroyedInEveryOrder)
{
    m_store->AddWord(1, {Entry(3, 0, {10})});
    m_store->AddWord(2, {Entry(3, 0, {11})});
    for (int order = 0; order < 6; ++order) {
        auto a = std::make_unique<CHAIN_CONJUNCTION>(Chain({1}));
        auto b = std::make_unique<CHAIN_CONJUNCTION>();
        b->CreateChain(a.get());
        auto c = std::make_unique<CHAIN_CONJUNCTION>(Chain({2}));
        auto query = std::make_unique<DB_QUERY>(nullptr);
        query->AddChainConjunction(b.get(), 0);
        query->AddChainConjunction(c.get(), 0);
        query->AddChainConjunction(a.get(), 1);
        // Six orders of letting a, the copy b and the query go.
        const int kills[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (int k : kills[order]) {
            if (k == 0)
                a.reset();
            else if (k == 1)
                b.reset();
            else
                query.reset();
            if (query) {
                const ClDocId doc(3, 0);
                EXPECT_EQ(query->CheckDistance(&doc, 0), 1) << order;
            }
        }
        m_words.clear();
        EXPECT_EQ(m_store->Streams(), 0);
    }
}

TEST(SrchSetErrorCode, RecordsInTheSearchModule)
{
    EXPECT_EQ(SrchSetErrorCode(17, "текст"), 17);
    ASSERT_NE(ERRORS::GetLastErrors(), nullptr);
    const ERROR_INFO& info = ERRORS::GetLastErrors()->get_error_info();
    EXPECT_EQ(info.m_module, 9000);
    EXPECT_EQ(info.m_level, ERROR_LEVEL_ERROR);
    EXPECT_STREQ(info.m_text, "текст");
    CleareError();
    EXPECT_EQ(SrchSetErrorCode(0, nullptr), 0);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

// The naive model: every word has a form in the document, and with two or
// more words some choice of one position per word spans at most the window.
bool Within(const std::vector<std::vector<uint32_t>>& positions, uint32_t window)
{
    for (const auto& p : positions)
        if (p.empty())
            return false;
    if (positions.size() < 2)
        return true;
    for (const auto& start : positions) {
        for (uint32_t low : start) {
            bool all = true;
            for (const auto& p : positions) {
                const auto it = std::lower_bound(p.begin(), p.end(), low);
                if (it == p.end() || *it - low > window) {
                    all = false;
                    break;
                }
            }
            if (all)
                return true;
        }
    }
    return false;
}

TEST(DbQueryRandom, DistanceChecksAgreeWithANaiveModel)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 8; ++round) {
        // One to three words of one or two forms each; forms 1..6 are
        // distinct words of the index.
        const int words = 1 + static_cast<int>(random() % 3);
        std::vector<std::vector<uint32_t>> forms(static_cast<size_t>(words));
        uint32_t next = 1;
        for (auto& f : forms)
            for (int i = 0, n = 1 + static_cast<int>(random() % 2); i < n; ++i)
                f.push_back(next++);
        ClWordIndexSource source;
        for (uint32_t low = 1; low < next; ++low)
            source.m_words.push_back({"w" + std::to_string(low), {0, low}});
        // positions[document][form]
        std::map<uint32_t, std::map<uint32_t, std::vector<uint32_t>>> positions;
        for (uint32_t doc = 1; doc <= 30; ++doc) {
            ClWordIndexDocument document{doc, 0, {}};
            for (uint32_t low = 1; low < next; ++low) {
                if (random() % 3 == 0)
                    continue;
                std::set<uint32_t> at;
                for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i)
                    at.insert(random() % 60);
                positions[doc][low] = std::vector<uint32_t>(at.begin(), at.end());
                document.m_words.push_back({{0, low}, positions[doc][low]});
            }
            if (!document.m_words.empty())
                source.m_documents.push_back(document);
        }
        ClWordIndex index;
        ASSERT_TRUE(index.Open(source));
        std::vector<std::unique_ptr<ClFndWordObj>> leaves;
        DB_QUERY query(nullptr);
        for (const auto& f : forms) {
            CHAIN_CONJUNCTION chain;
            for (uint32_t low : f) {
                leaves.push_back(std::make_unique<ClFndWordObj>(Word(low), index.Store(), 0, false));
                ASSERT_EQ(chain.AddNewElement(leaves.back()->GetId(), &leaves.back()->GetCon()), 1);
            }
            query.AddChainConjunction(&chain, 0);
        }
        // Documents in a random order, so that streams rewind as well; before
        // some checks each form's stream is stepped on to the document first,
        // as the search's walk leaves the streams it checks (some then stand
        // on it, some past it).
        for (int check = 0; check < 60; ++check) {
            const uint32_t doc = 1 + random() % 31;
            const uint32_t distance = random() % 15;
            if (random() % 2 == 0) {
                const ClDocId at(doc, 0);
                for (const auto& leaf : leaves)
                    (void)leaf->GetCon().FindArticleField(&at, SEARCH_CONECTION::kNextOrEqual);
            }
            std::vector<std::vector<uint32_t>> model;
            for (const auto& f : forms) {
                std::vector<uint32_t> merged;
                for (uint32_t low : f) {
                    const auto& p = positions[doc][low];
                    merged.insert(merged.end(), p.begin(), p.end());
                }
                std::sort(merged.begin(), merged.end());
                model.push_back(merged);
            }
            const bool expected = Within(model, DB_QUERY::Window(static_cast<uint32_t>(words), distance));
            const ClDocId pos(doc, 0);
            ASSERT_EQ(query.CheckDistance(&pos, distance), expected ? 1 : 0)
                << "round " << round << " document " << doc << " distance " << distance;
        }
        leaves.clear();
    }
}

}  // namespace
