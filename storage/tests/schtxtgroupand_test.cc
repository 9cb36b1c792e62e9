// A text search whose AND holds a word with a synonym of two words (the
// query kit's e stands for "e" or "c" near "d"), or a near group typed among
// alternatives: a table of texts in each order of their operands, at two
// distances, over a clean index and over one whose positions of d are
// damaged in a document the walk checks, each found through a find over
// the base that names the text object, as the search form runs it. Every
// order must find the same documents, the near filter's verdicts included,
// and meet the damage alike (the query the text converts to seeks the
// operand with the group after the plain ones, whatever the typed order).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "common/model/query.h"
#include "engine/query/fndquerytext.h"
#include "engine/tests/querykit.h"
#include "platform/win/lebytes.h"
#include "search/find.h"
#include "storage/search/schtxtbase.h"
#include "storage/tests/schkit.h"
#include "storage/tests/schtxtkit.h"

namespace {

// Words: a 1, b 2, c 3, d 4, e 5, all 9 (the kit's ids).
std::vector<ClWordIndexDocument> AndOfGroupDocuments()
{
    return {
        {20, 0, {{{0, 1}, {1}}, {{0, 2}, {2}}, {{0, 5}, {3}}, {{0, 9}, {4}}}},
        // c and d adjacent.
        {21, 0, {{{0, 1}, {1}}, {{0, 2}, {2}}, {{0, 3}, {5}}, {{0, 4}, {6}}, {{0, 9}, {7}}}},
        // c and d too far apart at any distance.
        {22, 0, {{{0, 1}, {1}}, {{0, 2}, {2}}, {{0, 3}, {1}}, {{0, 4}, {40}}, {{0, 9}, {41}}}},
        // No b.
        {23, 0, {{{0, 1}, {1}}, {{0, 3}, {2}}, {{0, 4}, {3}}, {{0, 9}, {4}}}},
        // No a.
        {24, 0, {{{0, 2}, {1}}, {{0, 5}, {2}}, {{0, 9}, {3}}}},
        // Neither e nor the group.
        {25, 0, {{{0, 1}, {1}}, {{0, 2}, {2}}, {{0, 9}, {3}}}},
        // d's second position two after c: within 6, not adjacent; the
        // check reads past d's first position to reach it.
        {26, 0, {{{0, 1}, {1}}, {{0, 2}, {2}}, {{0, 3}, {27}}, {{0, 4}, {3, 29}}, {{0, 9}, {30}}}},
        {27, 0, {{{0, 1}, {1}}, {{0, 2}, {2}}, {{0, 5}, {3}}, {{0, 9}, {4}}}},
    };
}

// The documents with two more occurrences of one of c and d than of the
// other, the rarer one standing alone in document 25 beside a and b: the
// walk follows the rarer one there, and only the near filter turns it
// away.
std::vector<ClWordIndexDocument> RarerWordDocuments(uint32_t rarer)
{
    const uint32_t commoner = rarer == 3 ? 4 : 3;
    std::vector<ClWordIndexDocument> documents = AndOfGroupDocuments();
    for (ClWordIndexDocument& document : documents) {
        if (document.m_document == 25)
            document.m_words.push_back({{0, rarer}, {10}});
        if (document.m_document == 24 || document.m_document == 27)
            document.m_words.push_back({{0, commoner}, {8}});
    }
    return documents;
}

// The plain alternative e beside a and b with c and d near or far, c and d
// near or far without e, and the same at the sub-position 1 (the
// refinement 1 finds them).
std::vector<ClWordIndexDocument> PlainOrGroupDocuments()
{
    const ClWordIndexId a{0, 1}, b{0, 2}, c{0, 3}, d{0, 4}, e{0, 5};
    return {
        {40, 0, {{a, {1}}, {b, {2}}, {e, {3}}, {c, {10}}, {d, {11}}}},
        {41, 0, {{a, {1}}, {b, {2}}, {e, {3}}, {c, {10}}, {d, {40}}}},
        {42, 0, {{a, {1}}, {b, {2}}, {c, {10}}, {d, {11}}}},
        {43, 0, {{a, {1}}, {b, {2}}, {c, {10}}, {d, {40}}}},
        {44, 0, {{a, {1}}, {b, {2}}, {e, {3}}}},
        // No b.
        {45, 0, {{a, {1}}, {e, {3}}, {c, {10}}, {d, {11}}}},
        {46, 1, {{a, {1}}, {b, {2}}, {e, {3}}, {c, {10}}, {d, {40}}}},
        {47, 1, {{a, {1}}, {b, {2}}, {c, {10}}, {d, {40}}}},
        {48, 1, {{a, {1}}, {b, {2}}, {c, {10}}, {d, {11}}}},
    };
}

// d's block in document 26: the marker byte, then the deltas 3 and 26; the
// second becomes 0, a position that does not rise.
void DamageDIn26(ClWordIndexFiles& files)
{
    for (size_t at = 0; at + 4 <= files.m_dls.size(); at += 4) {
        const uint32_t block = LeLoad32(files.m_dls.data() + at);
        if (block + 2 < files.m_crd.size() && files.m_crd[block + 1] == 3 && files.m_crd[block + 2] == 26) {
            files.m_crd[block + 2] = 0;
            return;
        }
    }
    ADD_FAILURE() << "d's block in document 26 not found";
}

class SchTxtGroupAndTest : public ::testing::Test {
protected:
    void TearDown() override { CleareError(); }

    struct Found {
        std::vector<DWORD> m_documents;
        bool m_error = false;
        bool operator==(const Found&) const = default;
        friend void PrintTo(const Found& found, std::ostream* out)
        {
            for (const DWORD document : found.m_documents)
                *out << document << ' ';
            *out << (found.m_error ? "and an error" : "without an error");
        }
    };

    // What a find over the base that names the text object (refined by
    // refine) delivers.
    static Found Search(querytest::ClQueryBase& words, const char* text, uint32_t distance, uint32_t refine = 0)
    {
        std::vector<ClDocId> base = {ClDocId(1, 0), ClDocId(10, 0)};
        for (DWORD document = 20; document <= 27; ++document)
            base.emplace_back(document, 0);
        for (DWORD document = 40; document <= 49; ++document)
            base.emplace_back(document, 0);
        auto* store = new schtest::ClScriptedAttrStore(base);
        IUnknown* all = schtest::NewAllDocs(store);
        auto* object = new ClSchTxtBase;
        Found found;
        EXPECT_EQ(schtest::InitText(object, all, words, text, refine, distance), S_OK) << text;
        {
            ClFind outer(all, ClQuery(static_cast<IUnknown*>(object->GetInterface(&IID_IUnknown))));
            for (ClDocId id = outer.GetNext(); !id.IsUndef(); id = outer.GetNext())
                found.m_documents.push_back(id.GetArtId());
            found.m_error = outer.GetError() != ClFindError::ERR_NONE;
        }
        object->InternalRelease();
        all->Release();
        store->Release();
        CleareError();
        return found;
    }
};

TEST_F(SchTxtGroupAndTest, EveryOrderFindsTheSameDocumentsAndMeetsDamageAlike)
{
    querytest::ClQueryBase clean(AndOfGroupDocuments());
    querytest::ClQueryBase damaged(AndOfGroupDocuments(), DamageDIn26);
    ASSERT_TRUE(clean.IsOpen());
    ASSERT_TRUE(damaged.IsOpen());
    const std::vector<std::string> eab = {"e & a & b", "a & e & b", "a & b & e", "a & (c d | e) & b",
                                          "(e | c d) & b & a"};
    const std::vector<std::string> aOrB = {"(a | b) & e", "e & (a | b)", "e & (b | a)"};
    const std::vector<std::string> ea = {"e & a", "a & e", "a & (c d | e)"};
    struct Row {
        const char* what;
        const std::vector<std::string>* texts;
        bool damage;
        uint32_t distance;
        Found found;
    };
    const Row rows[] = {
        {"within 6", &eab, false, 6, {{1, 20, 21, 26, 27}, false}},
        {"adjacent", &eab, false, 0, {{1, 20, 21, 27}, false}},
        {"an or of words with the group's or", &aOrB, false, 6, {{1, 20, 21, 23, 24, 26, 27}, false}},
        {"one plain word", &ea, false, 6, {{1, 20, 21, 23, 26, 27}, false}},
        // The check at 26 reads into the damage and answers no; the walk
        // goes on.
        {"damaged in a document checked", &eab, true, 6, {{1, 20, 21, 27}, false}},
        {"damaged in a document checked, adjacent", &eab, true, 0, {{1, 20, 21, 27}, false}},
    };
    for (const Row& row : rows) {
        for (const std::string& text : *row.texts) {
            SCOPED_TRACE(std::string(row.what) + ": " + text);
            EXPECT_EQ(Search(row.damage ? damaged : clean, text.c_str(), row.distance), row.found);
        }
    }
}

TEST_F(SchTxtGroupAndTest, AGroupSoughtAfterThePlainOperandsFindsAlikeWhicheverWordIsRarer)
{
    const std::vector<std::string> eab = {"e & a & b", "a & (c d | e) & b", "(e | c d) & b & a"};
    struct Row {
        const char* what;
        uint32_t rarer;  // the word id of c (3) or d (4)
        bool damage;
        uint32_t distance;
        Found found;
    };
    const Row rows[] = {
        {"c rarer, within 6", 3, false, 6, {{1, 20, 21, 26, 27}, false}},
        {"d rarer, within 6", 4, false, 6, {{1, 20, 21, 26, 27}, false}},
        {"c rarer, adjacent", 3, false, 0, {{1, 20, 21, 27}, false}},
        {"d rarer, adjacent", 4, false, 0, {{1, 20, 21, 27}, false}},
        // The check at 26 reads into d's damage and answers no. Not walked,
        // d is not stepped again and the walk goes on; walked, d steps on
        // from 26 and meets the damage there: the walk ends.
        {"c rarer, d damaged in a document checked", 3, true, 6, {{1, 20, 21, 27}, false}},
        {"d rarer and damaged in a document checked", 4, true, 6, {{1, 20, 21}, true}},
    };
    for (const Row& row : rows) {
        querytest::ClQueryBase words(RarerWordDocuments(row.rarer),
                                     row.damage ? std::function<void(ClWordIndexFiles&)>(DamageDIn26) : nullptr);
        ASSERT_TRUE(words.IsOpen());
        for (const std::string& text : eab) {
            SCOPED_TRACE(std::string(row.what) + ": " + text);
            EXPECT_EQ(Search(words, text.c_str(), row.distance), row.found);
        }
    }
}

// The near filter at each document the walk brings: the plain word e
// answers the or whatever c and d's positions say, and c and d without e
// pass only near, refined or not.
TEST_F(SchTxtGroupAndTest, ThePlainAlternativeAnswersAndAFarGroupAloneIsTurnedAway)
{
    querytest::ClQueryBase words(PlainOrGroupDocuments());
    ASSERT_TRUE(words.IsOpen());
    const std::vector<std::string> texts = {"a & b & e", "e & a & b", "a & (e | c d) & b", "(c d | e) & b & a"};
    const struct {
        const char* what;
        uint32_t refine;
        Found found;
    } rows[] = {
        // An unrefined search tests a group at the document's field 0: c
        // and d near at the sub-position 1 alone (48) do not pass there.
        {"unrefined", 0, {{1, 40, 41, 42, 44, 46}, false}},
        {"refined", 1, {{46, 48}, false}},
    };
    for (const auto& row : rows) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(row.what) + ": " + text);
            EXPECT_EQ(Search(words, text.c_str(), 6, row.refine), row.found);
        }
    }
}

}  // namespace
