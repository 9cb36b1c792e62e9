// A text query found by a find over the base that names the text search
// object alone: its walk steps the object's own find field by field and
// hands each field up, with the refinement in it, as it meets the base's
// documents (ClSchStreamOp::NextOverBaseMany, and NextOverBase for one at a
// time). The checking tree's walk over the same object is the oracle: the
// same documents, the same fields with the same refinement, in the same
// order and with the same error, whether the walk gathers many at once, a
// few at a time or one by one, or is stopped on the way, for one word, an
// AND, an OR, a near group, a subtract, a word found only in a heading
// field, whole-document entries beside a field's, a document the base does
// not hold, a refinement and a damaged list.
//
// The query kit's word index (engine/tests/querykit.h: document 1 holds
// each word once, a at 1, b at 2, c at 3, d at 4) with these documents
// (field 0, the whole document, unless said):
//   30: a 1, b 2
//   31: a 1;       field 1: b 3
//   32: field 1: a 2, b 4 (a heading field alone)
//   33: a 1, b 2;  field 1: a 5, b 6
//   34: c 1
//   35: a 3, c 4
//   36: a 1, b 2 (not in the base)
//   37: a 1, b 2, c 3
//   38 (sub-position 1, the refinement 1 finds it): a 1, b 2
//   40 to 47: a 1, b 2, and d 3 in the even ones
//   50 to 89: a 1, and b 2 in 85 (a list long enough that a step, not the
//      opening of the word, meets the damage in it)
// and a base of documents 1, 10, 30 to 35, 37, 38, 40 to 47 and 50 to 89.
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

namespace schtxtoverbase {

using Fields = std::vector<std::pair<DWORD, DWORD>>;

constexpr DWORD kHeading = 0x10000;

std::vector<ClWordIndexDocument> OverBaseDocuments()
{
    const ClWordIndexId a{0, 1}, b{0, 2}, c{0, 3}, d{0, 4};
    std::vector<ClWordIndexDocument> documents = {
        {30, 0, {{a, {1}}, {b, {2}}}},
        {31, 0, {{a, {1}}}},
        {31, kHeading, {{b, {3}}}},
        {32, kHeading, {{a, {2}}, {b, {4}}}},
        {33, 0, {{a, {1}}, {b, {2}}}},
        {33, kHeading, {{a, {5}}, {b, {6}}}},
        {34, 0, {{c, {1}}}},
        {35, 0, {{a, {3}}, {c, {4}}}},
        {36, 0, {{a, {1}}, {b, {2}}}},
        {37, 0, {{a, {1}}, {b, {2}}, {c, {3}}}},
        {38, 1, {{a, {1}}, {b, {2}}}},
    };
    for (DWORD document = 40; document <= 47; ++document) {
        documents.push_back({document, 0, {{a, {1}}, {b, {2}}}});
        if (document % 2 == 0)
            documents.back().m_words.push_back({d, {3}});
    }
    for (DWORD document = 50; document <= 89; ++document) {
        documents.push_back({document, 0, {{a, {1}}}});
        if (document == 85)
            documents.back().m_words.push_back({b, {2}});
    }
    return documents;
}

// Word a's document list, its entry for document 80 (after documents 1,
// 30, 31, 32, both fields of 33, 35 to 38, 40 to 47 and 50 to 79: the
// forty-ninth) pointing back at its first block: offsets that do not rise.
// The list is read in runs of sixteen entries, so the step into the run
// of documents 64 to 79 meets it.
void DamageListOfA(ClWordIndexFiles& files)
{
    LeStore32(files.m_dls.data() + 48 * 4, LeLoad32(files.m_dls.data()));
}

// Documents first to last, each in field 0.
Fields DocumentsFrom(DWORD first, DWORD last)
{
    Fields run;
    for (DWORD document = first; document <= last; ++document)
        run.emplace_back(document, 0);
    return run;
}

struct Walked {
    Fields m_found;
    ClFindError m_error;
};

// How a walk gathers what the find gives: by its checking tree, or by its
// operators many at a time, two at a time, or one GetNext at a time; or,
// by either, two and then, after a Terminate, what is left.
enum class Gather { kTree, kMany, kTwo, kOne, kTreeStopped, kStopped };

// A new text search object of text at distance with refine over words.
ClSchTxtBase* NewText(IUnknown* base, querytest::ClQueryBase& words, const char* text, uint32_t distance,
                      uint32_t refine)
{
    auto* object = new ClSchTxtBase;
    EXPECT_EQ(schtest::InitText(object, base, words, text, refine, distance), S_OK) << text;
    return object;
}

// The fields a find over base finds for a new text search object of text
// (without the documents of one of without, when given, as the search form
// joins two texts) at distance with refine over a new word index (with a's
// list damaged when asked).
Walked WalkOver(IUnknown* base, const char* text, const char* without, uint32_t distance, uint32_t refine,
                bool damaged, Gather gather)
{
    Walked walked;
    querytest::ClQueryBase words(OverBaseDocuments(),
                                 damaged ? DamageListOfA : std::function<void(ClWordIndexFiles&)>());
    EXPECT_TRUE(words.IsOpen());
    ClSchTxtBase* object = NewText(base, words, text, distance, refine);
    ClSchTxtBase* other = without ? NewText(base, words, without, distance, refine) : nullptr;
    {
        ClQuery query(static_cast<IUnknown*>(object->GetInterface(&IID_IUnknown)));
        if (other)
            query -= static_cast<IUnknown*>(other->GetInterface(&IID_IUnknown));
        ClSchOpBuilder::TestBuildNone(gather == Gather::kTree || gather == Gather::kTreeStopped);
        ClFind find(base, query);
        ClSchOpBuilder::TestBuildNone(false);
        if (gather == Gather::kOne) {
            for (ClDocId id = find.GetNext(); !id.IsUndef(); id = find.GetNext())
                walked.m_found.emplace_back(id.GetArtId(), id.GetFieldId());
        } else {
            const bool stops = gather == Gather::kTreeStopped || gather == Gather::kStopped;
            ClDocId room[64];
            const INT_PTR size = gather == Gather::kTwo || stops ? 2 : 64;
            // A stopped find is asked on: it must give nothing more.
            for (bool ended = false; !ended && (stops || !find.HasError());) {
                const INT_PTR count = find.GetNextMany(room, size, ended);
                for (INT_PTR i = 0; i < count; ++i)
                    walked.m_found.emplace_back(room[i].GetArtId(), room[i].GetFieldId());
                if (stops && walked.m_found.size() == 2) {
                    EXPECT_TRUE(find.Terminate());
                }
            }
        }
        walked.m_error = find.GetError();
    }
    if (other)
        other->InternalRelease();
    object->InternalRelease();
    return walked;
}

TEST(SchTxtOverBaseTest, TheWalkGivesWhatTheCheckingWalkGives)
{
    const Fields runOfAb = DocumentsFrom(40, 47);
    auto with = [](Fields first, const Fields& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    const struct {
        const char* what;
        const char* text;
        const char* without;
        uint32_t distance;
        uint32_t refine;
        bool damaged;
        Fields found;
        ClFindError::_ErrCodes error;
    } rows[] = {
        {"one word", "a", nullptr, 6, 0, false,
         with(with({{1, 0}, {30, 0}, {31, 0}, {32, kHeading}, {33, 0}, {33, kHeading}, {35, 0}, {37, 0}, {38, 0}},
                   runOfAb),
              DocumentsFrom(50, 89)),
         ClFindError::ERR_NONE},
        {"a word in a heading field beside the whole document's", "b", nullptr, 6, 0, false,
         with(with({{1, 0}, {30, 0}, {31, kHeading}, {32, kHeading}, {33, 0}, {33, kHeading}, {37, 0}, {38, 0}},
                   runOfAb),
              {{85, 0}}),
         ClFindError::ERR_NONE},
        {"an and: its words in one field", "a & b", nullptr, 6, 0, false,
         with(with({{1, 0}, {30, 0}, {32, kHeading}, {33, 0}, {33, kHeading}, {37, 0}, {38, 0}}, runOfAb), {{85, 0}}),
         ClFindError::ERR_NONE},
        {"an and of three", "a & b & d", nullptr, 6, 0, false, {{1, 0}, {40, 0}, {42, 0}, {44, 0}, {46, 0}},
         ClFindError::ERR_NONE},
        {"an or", "c | d", nullptr, 6, 0, false,
         {{1, 0}, {34, 0}, {35, 0}, {37, 0}, {40, 0}, {42, 0}, {44, 0}, {46, 0}}, ClFindError::ERR_NONE},
        {"a near group", "a b", nullptr, 6, 0, false,
         with(with({{1, 0}, {30, 0}, {32, kHeading}, {33, 0}, {33, kHeading}, {37, 0}}, runOfAb), {{85, 0}}),
         ClFindError::ERR_NONE},
        {"a subtract", "a", "c", 6, 0, false,
         with(with({{30, 0}, {31, 0}, {32, kHeading}, {33, 0}, {33, kHeading}, {38, 0}}, runOfAb),
              DocumentsFrom(50, 89)),
         ClFindError::ERR_NONE},
        {"an and, refined", "a & b", nullptr, 6, 1, false, {{38, 1}}, ClFindError::ERR_NONE},
        {"one word, its list damaged", "a", nullptr, 6, 0, true,
         with(with({{1, 0}, {30, 0}, {31, 0}, {32, kHeading}, {33, 0}, {33, kHeading}, {35, 0}, {37, 0}, {38, 0}},
                   runOfAb),
              DocumentsFrom(50, 63)),
         ClFindError::ERR_OBJECT_FAILED},
        {"an and, a's list damaged", "b & a", nullptr, 6, 0, true,
         with({{1, 0}, {30, 0}, {32, kHeading}, {33, 0}, {33, kHeading}, {37, 0}, {38, 0}}, runOfAb),
         ClFindError::ERR_OBJECT_FAILED},
    };
    std::vector<ClDocId> documents;
    for (const auto& [document, field] :
         with(with(with(with({{1, 0}, {10, 0}}, DocumentsFrom(30, 35)), DocumentsFrom(37, 38)), runOfAb),
              DocumentsFrom(50, 89)))
        documents.emplace_back(document, field);
    auto* store = new schtest::ClScriptedAttrStore(documents);
    IUnknown* base = schtest::NewAllDocs(store);
    for (const auto& row : rows) {
        const Walked checked =
            WalkOver(base, row.text, row.without, row.distance, row.refine, row.damaged, Gather::kTree);
        EXPECT_EQ(checked.m_found, row.found) << row.what;
        EXPECT_EQ(static_cast<ClFindError::_ErrCodes>(checked.m_error), row.error) << row.what;
        for (const Gather gather : {Gather::kMany, Gather::kTwo, Gather::kOne}) {
            const Walked walked =
                WalkOver(base, row.text, row.without, row.distance, row.refine, row.damaged, gather);
            EXPECT_EQ(walked.m_found, checked.m_found) << row.what << ", gathered " << static_cast<int>(gather);
            EXPECT_EQ(static_cast<ClFindError::_ErrCodes>(walked.m_error), checked.m_error)
                << row.what << ", gathered " << static_cast<int>(gather);
        }
        const Walked stopped =
            WalkOver(base, row.text, row.without, row.distance, row.refine, row.damaged, Gather::kTreeStopped);
        const Walked walkedStopped =
            WalkOver(base, row.text, row.without, row.distance, row.refine, row.damaged, Gather::kStopped);
        EXPECT_EQ(walkedStopped.m_found, stopped.m_found) << row.what << ", stopped";
        EXPECT_EQ(static_cast<ClFindError::_ErrCodes>(walkedStopped.m_error), stopped.m_error)
            << row.what << ", stopped";
        if (row.found.size() > 2) {
            EXPECT_EQ(stopped.m_found, Fields(row.found.begin(), row.found.begin() + 2)) << row.what;
        }
    }
    base->Release();
    store->Release();
}

}  // namespace schtxtoverbase
