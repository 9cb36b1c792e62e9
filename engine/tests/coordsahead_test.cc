// A near group that the walk checks at nearly every document asks its
// words' streams to read their positions ahead, as their entries decode:
// a hint to the processor only. Two words walked
// document by document, as the search's walk steps them, each document
// both stand on checked at a distance, give the same steps, positions and
// answers with the hint and without, over a clean index and over one with
// a block damaged half-way (its stream failing from there on), with the
// streams made before the list marks them and made again after (as a
// search's word leaves make them). The files lie in the in-memory test
// environment, whose views hold the files' bytes alone, so the sanitizer
// build sees any read past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/query/dbquery.h"
#include "engine/query/fndwordobj.h"
#include "engine/tests/morphkit.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"
#include "platform/win/lebytes.h"
#include "platform/win/testenv.h"
#include "tools/wordindexstore.h"
#include "tools/wordindexwriter.h"

namespace {

// Documents 1 to 40, more than one decoded run of a stream: word a at
// positions 1-5 and 30, word b 0 to 12 positions after a's first, missing
// from every seventh document, or with sparse in every fifth document
// alone (a's list then five times as long: only b reads ahead).
ClWordIndexSource Source(bool sparse)
{
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}, {"b", {0, 2}}};
    for (uint32_t d = 1; d <= 40; ++d) {
        const uint32_t first = d % 5 + 1;
        ClWordIndexDocument document{d, 0, {{{0, 1}, {first, 30}}}};
        if (sparse ? d % 5 == 0 : d % 7 != 0)
            document.m_words.push_back({{0, 2}, {first + d % 4 * 4}});
        source.m_documents.push_back(document);
    }
    return source;
}

struct Walked {
    std::vector<int> m_steps;
    std::vector<ClDocId> m_at;
    std::vector<int> m_answers;
    bool operator==(const Walked&) const = default;
};

// Steps both words to each document in turn and checks the documents both
// stand on, the list reading ahead or not.
Walked Walk(ClWordIndexStore* store, bool ahead, bool remade, uint32_t distance)
{
    Walked walked;
    ClFndWordObj a(REF_BOOK_ID(sBOOK_ID{0, 1}), store, 0, false);
    ClFndWordObj b(REF_BOOK_ID(sBOOK_ID{0, 2}), store, 0, false);
    DB_QUERY query(nullptr);
    for (ClFndWordObj* word : {&a, &b}) {
        CHAIN_CONJUNCTION chain;
        EXPECT_EQ(chain.AddNewElement(word->GetId(), &word->GetCon()), 1);
        query.AddChainConjunction(&chain, 0);
    }
    if (ahead)
        query.ReadCoordsAhead();
    if (remade)
        for (ClFndWordObj* word : {&a, &b}) {
            EXPECT_EQ(word->GetCon().CreateCon(store, word->GetId(), 0, nullptr), 1);
        }
    for (uint32_t d = 1; d <= 41; ++d) {
        const ClDocId document(d, 0);
        const int stepA = a.GetCon().FindArticle(&document, SEARCH_CONECTION::kNextOrEqual);
        const int stepB = b.GetCon().FindArticle(&document, SEARCH_CONECTION::kNextOrEqual);
        walked.m_steps.push_back(stepA);
        walked.m_steps.push_back(stepB);
        walked.m_at.push_back(a.GetCon().GetCurrentId());
        walked.m_at.push_back(b.GetCon().GetCurrentId());
        const bool both = stepA == 0 && stepB == 0 && a.GetCon().GetCurrentId() == document &&
                          b.GetCon().GetCurrentId() == document;
        walked.m_answers.push_back(both ? query.CheckDistance(&document, distance) : -1);
    }
    return walked;
}

TEST(CoordsAheadTest, TheHintChangesNoStepPositionOrAnswer)
{
    enum class Damage {
        kNone,
        kBlock,   // word a's block in document 23 holds a position that does not rise
        kOffset,  // word a's list names for document 36, in its second run, the block of document 35
    };
    const struct {
        const char* what;
        Damage damage;
        bool remade;
        uint32_t distance;
        bool sparse = false;  // word b in every fifth document alone
    } rows[] = {
        {"adjacent", Damage::kNone, false, 0},
        {"within 6", Damage::kNone, false, 6},
        {"streams made again after the list", Damage::kNone, true, 6},
        {"a block damaged half-way", Damage::kBlock, false, 6},
        {"a block damaged half-way, streams made again", Damage::kBlock, true, 0},
        {"a list's offset that does not rise half-way", Damage::kOffset, false, 6},
        {"only the shorter list reads ahead", Damage::kNone, false, 6, true},
        {"only the shorter list reads ahead, streams made again", Damage::kNone, true, 6, true},
    };
    for (const auto& row : rows) {
        ClWordIndexFiles files = morphtest::Build(Source(row.sparse));
        if (row.damage == Damage::kBlock) {
            // Word a's list comes first: its 23rd offset is the block of
            // document 23. The marker byte, then the deltas 4 and 26; the
            // second becomes 0. Word b stands 12 positions on, so the check
            // reads past it.
            const uint32_t block = LeLoad32(files.m_dls.data() + 22 * 4);
            ASSERT_EQ(files.m_crd[block + 2], 26) << row.what;
            files.m_crd[block + 2] = 0;
        }
        if (row.damage == Damage::kOffset)
            LeStore32(files.m_dls.data() + 35 * 4, LeLoad32(files.m_dls.data() + 34 * 4));
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ClWordIndexStore* store = morphtest::OpenWritten(env, files);
        ASSERT_NE(store, nullptr) << row.what;
        const Walked with = Walk(store, true, row.remade, row.distance);
        const Walked without = Walk(store, false, row.remade, row.distance);
        EXPECT_EQ(with, without) << row.what;
        // The walk checked passes and fails alike, and the damage failed
        // the stream where it lies.
        EXPECT_NE(std::count(with.m_answers.begin(), with.m_answers.end(), 1), 0) << row.what;
        EXPECT_NE(std::count(with.m_answers.begin(), with.m_answers.end(), 0), 0) << row.what;
        const bool fails = row.damage == Damage::kBlock || row.damage == Damage::kOffset;
        EXPECT_EQ(std::count(with.m_steps.begin(), with.m_steps.end(), -1) != 0, fails) << row.what;
        store->Release();
    }
}

// Words 1, 2 and 3, word k in documents 1 to lengths[k - 1], each at
// position k.
ClWordIndexSource SourceOfLengths(const std::vector<uint32_t>& lengths)
{
    ClWordIndexSource source;
    uint32_t most = 0;
    for (size_t k = 0; k < lengths.size(); ++k) {
        source.m_words.push_back({std::string(1, static_cast<char>('a' + k)), {0, static_cast<WORD>(k + 1)}});
        most = std::max(most, lengths[k]);
    }
    for (uint32_t d = 1; d <= most; ++d) {
        ClWordIndexDocument document{d, 0, {}};
        for (size_t k = 0; k < lengths.size(); ++k)
            if (d <= lengths[k])
                document.m_words.push_back({{0, static_cast<WORD>(k + 1)}, {static_cast<uint32_t>(k + 1)}});
        source.m_documents.push_back(document);
    }
    return source;
}

// The check reads a word's positions only where every word of the group
// is: a word whose list is more than four times as long as the shortest
// word's asks nothing ahead, the rest do. A member of the group may be an
// or of words, its length their lengths together.
TEST(CoordsAheadTest, AWordFarLongerThanTheShortestAsksNothingAhead)
{
    const struct {
        const char* what;
        std::vector<uint32_t> lengths;        // of words 1, 2 and 3
        std::vector<std::vector<int>> group;  // each member's words
        std::vector<bool> ahead;              // each word's stream after the mark
    } rows[] = {
        {"two alike", {40, 36}, {{1}, {2}}, {true, true}},
        {"four times as long", {40, 10}, {{1}, {2}}, {true, true}},
        {"more than four times", {40, 9}, {{1}, {2}}, {false, true}},
        {"the longer one second", {9, 40}, {{1}, {2}}, {true, false}},
        {"three words, one far longer", {8, 40, 30}, {{1}, {2}, {3}}, {true, false, true}},
        {"an or counts its words together", {5, 5, 40}, {{1, 2}, {3}}, {true, true, true}},
        {"an or still far shorter", {4, 5, 40}, {{1, 2}, {3}}, {true, true, false}},
    };
    for (const auto& row : rows) {
        ClWordIndexFiles files = morphtest::Build(SourceOfLengths(row.lengths));
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ClWordIndexStore* store = morphtest::OpenWritten(env, files);
        ASSERT_NE(store, nullptr) << row.what;
        std::vector<std::unique_ptr<ClFndWordObj>> words;
        for (size_t k = 0; k < row.lengths.size(); ++k) {
            const REF_BOOK_ID id(sBOOK_ID{0, static_cast<WORD>(k + 1)});
            words.push_back(std::make_unique<ClFndWordObj>(id, store, 0, false));
        }
        DB_QUERY query(nullptr);
        for (const std::vector<int>& member : row.group) {
            CHAIN_CONJUNCTION chain;
            for (const int word : member) {
                ClFndWordObj& leaf = *words[static_cast<size_t>(word - 1)];
                EXPECT_EQ(chain.AddNewElement(leaf.GetId(), &leaf.GetCon()), 1) << row.what;
            }
            query.AddChainConjunction(&chain, 0);
        }
        query.ReadCoordsAhead();
        for (size_t k = 0; k < words.size(); ++k) {
            const MORPH_FILE_CON* stream = words[k]->GetCon().GetWordStream();
            ASSERT_NE(stream, nullptr) << row.what;
            EXPECT_EQ(stream->ReadsCoordsAhead(), row.ahead[k]) << row.what << ", word " << k + 1;
        }
        words.clear();
        store->Release();
    }
}

}  // namespace
