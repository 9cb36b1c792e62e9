// An AND of words walked by the operators, where each word steps through
// the word leaf (search/schwordop.h) and the AND puts both words' steps
// into its own, against the checking tree (ClSchOpBuilder::TestBuildNone)
// over a small word index: every position a find gives, sub-position
// included, walked as the text search object walks its find, then skips
// forward and back (a rewind), with and without sub-document precision.
// The index holds a word in two fields of one document, whole-document
// entries beside fields, an empty list and a one-element one.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/iwordkit.h"
#include "engine/tests/refbookidkit.h"
#include "engine/tests/searchkit.h"
#include "search/find.h"
#include "search/schopbuilder.h"

namespace {

using enginetest::Id;

// Words 1 to 5 (ids (1, n)); word 4 is in no document, word 5 in one.
ClWordIndexSource AndSource()
{
    ClWordIndexSource source;
    source.m_words = {{"альфа", {1, 1}}, {"бета", {1, 2}}, {"гамма", {1, 3}}, {"дельта", {1, 4}}, {"эпсилон", {1, 5}}};
    auto doc = [&](uint32_t document, uint32_t field, std::vector<uint32_t> words) {
        ClWordIndexDocument d{document, field, {}};
        for (uint32_t w : words)
            d.m_words.push_back({{1, w}, {w, w + 10}});
        source.m_documents.push_back(d);
    };
    doc(1, 0, {1, 2});
    doc(2, 0x10000, {1});
    doc(2, 0x20000, {2, 3});
    doc(3, 0, {1});
    doc(3, 0x10001, {2, 3});
    doc(4, 0x10000, {1, 2, 3});
    doc(4, 0x10002, {1, 2});
    doc(5, 0x30000, {2});
    doc(6, 0, {1, 3});
    doc(6, 0x20001, {2, 5});
    doc(7, 0x10000, {3});
    doc(8, 0x10000, {1, 2, 3});
    doc(8, 0x20000, {1, 3});
    return source;
}

// A word's iterator over the word of id low.
struct AndWord : iwordtest::ClMadeWord {
    AndWord(ACCESS_MORPH* store, uint32_t low) : ClMadeWord(store, Id(1, low)) {}
};

std::string AndSeen(HRESULT hr, const ClDocId& pos)
{
    char text[32];
    if (FAILED(hr))
        std::snprintf(text, sizeof text, "fail ");
    else
        std::snprintf(text, sizeof text, "%u.%08x ", pos.GetArtId(), pos.GetFieldId());
    return text;
}

// Each field once, the next asked from the last sub-position of the one
// before, for at most steps steps; then the skips, at or after each.
std::string AndWalk(ClFind& find, int steps, const std::vector<ClDocId>& skips, bool past)
{
    std::string seen;
    ClDocId pos;
    for (int step = 0; step < steps; ++step) {
        if (!pos.IsUndef())
            pos.SetFieldId(pos.GetRefineFieldId() | 0xFFFFu);
        const HRESULT hr = find.GetNext(pos);
        seen += AndSeen(hr, pos);
        if (FAILED(hr) || pos.IsUndef())
            break;
    }
    for (ClDocId skip : skips) {
        const HRESULT hr = past ? find.GetNext(skip) : find.GetNextOrEqual(skip);
        seen += AndSeen(hr, skip);
    }
    return seen;
}

class SchWordAndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_index.Open(AndSource())); }
    void TearDown() override
    {
        ClSchOpBuilder::TestBuildNone(false);
        CleareError();
    }

    searchtest::ClWordIndex m_index;
};

TEST_F(SchWordAndTest, WalksAsTheCheckingTreeDoes)
{
    const std::vector<ClDocId> skips = {ClDocId(3, 0x10000), ClDocId(6, 0x20001), ClDocId(2, 0),
                                        ClDocId(4, 0x10001), ClDocId(8, 0x20000), ClDocId(1, 0)};
    const struct {
        const char* name;
        std::vector<uint32_t> words;  // ANDed left to right
    } cases[] = {
        {"two words in many documents", {1, 2}},
        {"the other way round", {2, 1}},
        {"a word beside another in one field only", {1, 3}},
        {"three words", {1, 2, 3}},
        {"an empty list", {1, 4}},
        {"a one-element list", {2, 5}},
        {"a one-element list leading", {5, 1}},
    };
    for (const auto& c : cases) {
        for (bool precise : {false, true}) {
            for (auto [steps, past] : {std::pair{2, false}, std::pair{2, true}, std::pair{100, false}}) {
                std::vector<std::unique_ptr<AndWord>> words;
                for (uint32_t w : c.words) {
                    words.push_back(std::make_unique<AndWord>(m_index.Store(), w));
                    ASSERT_NE(words.back()->m_unknown, nullptr) << c.name;
                }
                ClQuery query(words[0]->m_unknown);
                for (size_t i = 1; i < words.size(); ++i)
                    query = query & ClQuery(words[i]->m_unknown);
                std::string walked[2];
                for (bool tree : {true, false}) {
                    ClSchOpBuilder::TestBuildNone(tree);
                    ClFind find(nullptr, query);
                    find.SetSubdocPrecision(precise);
                    walked[tree] = AndWalk(find, steps, skips, past);
                }
                EXPECT_EQ(walked[false], walked[true])
                    << c.name << (precise ? ", precise" : "") << ", " << steps << " steps" << (past ? ", past" : "");
            }
        }
    }
}

}  // namespace
