// A text query with nearness, found by a find over the base that names the
// text search object alone: its walk puts each answer of the object's
// steps through the object's near check and steps on past a no
// (search/schpassingop.h). The checking tree's walk over the same object,
// which asks the object's check of every candidate, is the oracle: the
// same documents, the same fields (with the refinement the check puts in
// them) in the same order and the same error, for near pairs and groups
// of three at several distances, a refinement, near groups under and and
// or, a synonym that is a near group, and a damaged index.
//
// The query kit's word index (engine/tests/querykit.h: document 1 holds
// each word once, a at 1, b at 2, c at 3, d at 4, e at 5; the synonym of e
// is "c d") with these documents (field 0 unless said):
//   20: a 1, b 3, c 5
//   21: a 1, b 40;  field 1: a 2, b 4
//   22: a 1, b 5;   field 1: a 2, b 60
//   23: c 1, d 2
//   24: c 1, d 50
//   25: a 1 and 30, b 9 and 31, c 17
//   26: a 10, b 11
//   27 (sub-position 1, the refinement 1 finds it): a 5, b 7;
//      field 1, sub-position 1: a 1, b 30
// and a base of documents 1, 10, 20, 21 and 23 to 27: document 22 is not
// in it, so a walk there steps the base on to the next document.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/model/query.h"
#include "engine/tests/querykit.h"
#include "platform/win/lebytes.h"
#include "search/find.h"
#include "search/schopbuilder.h"
#include "storage/search/schtxtbase.h"
#include "storage/tests/schkit.h"
#include "storage/tests/schtxtkit.h"

namespace {

using Found = std::vector<std::pair<DWORD, DWORD>>;

constexpr DWORD kField1 = 0x10000;

std::vector<ClWordIndexDocument> Documents()
{
    const ClWordIndexId a{0, 1}, b{0, 2}, c{0, 3}, d{0, 4};
    return {
        {20, 0, {{a, {1}}, {b, {3}}, {c, {5}}}},
        {21, 0, {{a, {1}}, {b, {40}}}},
        {21, kField1, {{a, {2}}, {b, {4}}}},
        {22, 0, {{a, {1}}, {b, {5}}}},
        {22, kField1, {{a, {2}}, {b, {60}}}},
        {23, 0, {{c, {1}}, {d, {2}}}},
        {24, 0, {{c, {1}}, {d, {50}}}},
        {25, 0, {{a, {1, 30}}, {b, {9, 31}}, {c, {17}}}},
        {26, 0, {{a, {10}}, {b, {11}}}},
        {27, 1, {{a, {5}}, {b, {7}}}},
        {27, kField1 | 1, {{a, {1}}, {b, {30}}}},
    };
}

// Word a's positions in document 25, its seventh entry (after document 1,
// 20, both fields of 21 and of 22): its block's marker byte, then the
// deltas 1 and 29. The second becomes 0: a position that does not rise.
void DamageA25(ClWordIndexFiles& files)
{
    const uint32_t block = LeLoad32(files.m_dls.data() + 6 * 4);
    ASSERT_EQ(files.m_crd[block + 2], 29);
    files.m_crd[block + 2] = 0;
}

struct Walk {
    Found m_found;
    ClFindError m_error;
};

// The fields a find over base finds for a new text search object of text
// at distance with refine over a new word index (damaged when asked), walked by the
// find's operators, or by its checking tree: a stream that met damage
// fails from then on, so neither walk may follow the other over it.
Walk FindOver(IUnknown* base, const char* text, uint32_t distance, uint32_t refine, bool damaged, bool tree)
{
    Walk walk;
    querytest::ClQueryBase words(Documents(), damaged ? DamageA25 : std::function<void(ClWordIndexFiles&)>());
    EXPECT_TRUE(words.IsOpen());
    auto* object = new ClSchTxtBase;
    EXPECT_EQ(schtest::InitText(object, base, words, text, refine, distance), S_OK);
    {
        ClSchOpBuilder::TestBuildNone(tree);
        ClFind find(base, ClQuery(static_cast<IUnknown*>(object->GetInterface(&IID_IUnknown))));
        ClSchOpBuilder::TestBuildNone(false);
        // A few at a time, as the base's find object gathers them.
        ClDocId room[2];
        for (bool ended = false; !ended && !find.HasError();) {
            const INT_PTR count = find.GetNextMany(room, 2, ended);
            for (INT_PTR i = 0; i < count; ++i)
                walk.m_found.emplace_back(room[i].GetArtId(), room[i].GetFieldId());
        }
        walk.m_error = find.GetError();
    }
    object->InternalRelease();
    return walk;
}

TEST(SchTxtNearTest, TheWalkOverTheBaseTakesWhatTheCheckTakes)
{
    // The damage fails word a's stream where a check reads past a's first
    // position in document 25 (at distance 0, not at 6): the walk ends
    // there with the object's failure.
    const struct {
        const char* what;
        const char* text;
        uint32_t distance;
        uint32_t refine;
        bool damaged;
        Found found;
        ClFindError::_ErrCodes error;
    } rows[] = {
        {"a pair within 6", "a b", 6, 0, false, {{1, 0}, {20, 0}, {21, kField1}, {25, 0}, {26, 0}}, ClFindError::ERR_NONE},
        {"a pair within 6, refined", "a b", 6, 1, false, {{27, 1}}, ClFindError::ERR_NONE},
        {"a pair side by side", "a b", 0, 0, false, {{1, 0}, {25, 0}, {26, 0}}, ClFindError::ERR_NONE},
        {"three within 6", "a b c", 6, 0, false, {{1, 0}, {20, 0}}, ClFindError::ERR_NONE},
        {"three within 12", "a b c", 12, 0, false, {{1, 0}, {20, 0}, {25, 0}}, ClFindError::ERR_NONE},
        {"a pair and a word", "a b & c", 6, 0, false, {{1, 0}, {20, 0}, {25, 0}}, ClFindError::ERR_NONE},
        {"a pair or a word's synonym", "a b | e", 6, 0, false,
         {{1, 0}, {20, 0}, {21, kField1}, {23, 0}, {25, 0}, {26, 0}}, ClFindError::ERR_NONE},
        {"a synonym that is a near group", "e", 6, 0, false, {{1, 0}, {23, 0}}, ClFindError::ERR_NONE},
        {"the word alone, no synonym", "!e", 6, 0, false, {{1, 0}}, ClFindError::ERR_NONE},
        {"damaged, side by side", "a b", 0, 0, true, {{1, 0}}, ClFindError::ERR_OBJECT_FAILED},
        {"damaged, within 6", "a b", 6, 0, true, {{1, 0}, {20, 0}, {21, kField1}, {25, 0}, {26, 0}},
         ClFindError::ERR_NONE},
    };
    schtest::ClScriptedAttrStore* store = new schtest::ClScriptedAttrStore(
        {ClDocId(1, 0), ClDocId(10, 0), ClDocId(20, 0), ClDocId(21, 0), ClDocId(23, 0), ClDocId(24, 0),
         ClDocId(25, 0), ClDocId(26, 0), ClDocId(27, 0)});
    IUnknown* base = schtest::NewAllDocs(store);
    for (const auto& row : rows) {
        const Walk checked = FindOver(base, row.text, row.distance, row.refine, row.damaged, true);
        const Walk passed = FindOver(base, row.text, row.distance, row.refine, row.damaged, false);
        EXPECT_EQ(checked.m_found, row.found) << row.what;
        EXPECT_EQ(checked.m_error, row.error) << row.what;
        EXPECT_EQ(passed.m_found, row.found) << row.what;
        EXPECT_EQ(passed.m_error, row.error) << row.what;
    }
    base->Release();
    store->Release();
}

}  // namespace
