// An AND of two words at sub-document precision leapfrogs them in the
// words' module, one call a step (ISchWordSteps::Leapfrog), where each
// word would otherwise step on its own through the word leaf. Both walks
// must give the same answers and leave the same state: after every step
// of the find, its answer and error and where each word's connection
// stands (what a near check reads next) are compared with the walk that
// leapfrogs nothing (ClSchAndOp::TestLeapfrogNone). The walks step field
// by field, then seek at or past positions forward, with and without
// precision, over a word index of more than three blocks a list whose
// pairs meet densely and sparsely, meet in a document only in different
// fields, meet where one word has a whole-document entry and the other a
// field, and end one before the other; and over the same index with a
// list whose offsets stop rising half-way (its stream fails there).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/query/schiword.h"
#include "engine/tests/iwordkit.h"
#include "engine/tests/morphkit.h"
#include "platform/win/lebytes.h"
#include "platform/win/testenv.h"
#include "search/find.h"
#include "search/schandop.h"
#include "tools/wordindexstore.h"
#include "tools/wordindexwriter.h"

namespace {

constexpr DWORD kLeapField1 = 0x10000;
constexpr DWORD kLeapField2 = 0x20000;

// Words (ids (0, n)) over documents 1 to 120:
//   1 dense: every document, in field 1 (with sub-position 1 in every
//     third), and also in field 2 in every fifth;
//   2 sparse: every seventh document, in field 2 in every other one of
//     them, else field 1 (with sub-position 2 in every third);
//   3 ends early: documents 2 to 30 in field 1;
//   4 whole documents: every fourth document as a whole (field 0), and
//     field 2 of every eighth;
//   5 dense apart: every document in field 3, where 1 never is, and
//     field 1 in two of every three (with sub-position 2 in the first).
ClWordIndexSource LeapSource()
{
    ClWordIndexSource source;
    source.m_words = {{"a", {0, 1}}, {"b", {0, 2}}, {"c", {0, 3}}, {"d", {0, 4}}, {"e", {0, 5}}};
    auto add = [&](uint32_t document, DWORD field, std::vector<uint32_t> words) {
        ClWordIndexDocument entry{document, field, {}};
        for (uint32_t w : words)
            entry.m_words.push_back({{0, w}, {w, w + 20}});
        source.m_documents.push_back(entry);
    };
    for (uint32_t d = 1; d <= 120; ++d) {
        if (d % 4 == 0)
            add(d, 0, {4});
        std::vector<uint32_t> first = {1};
        const bool later = d % 7 == 0 && d % 14 != 0 && d % 3 == 2;
        if (d % 7 == 0 && d % 14 != 0 && !later)
            first.push_back(2);
        if (d >= 2 && d <= 30)
            first.push_back(3);
        if (d % 3 == 2)
            first.push_back(5);
        add(d, kLeapField1 | (d % 3 == 0 ? 1 : 0), first);
        if (later)
            add(d, kLeapField1 | 2, {2});
        if (d % 3 == 1)
            add(d, kLeapField1 | 2, {5});
        std::vector<uint32_t> second;
        if (d % 5 == 0)
            second.push_back(1);
        if (d % 14 == 0)
            second.push_back(2);
        if (d % 8 == 0)
            second.push_back(4);
        if (!second.empty())
            add(d, kLeapField2, second);
        add(d, 0x30000, {5});
    }
    return source;
}

// A word's iterator over the word of id low.
struct LeapWord : iwordtest::ClMadeWord {
    LeapWord(ClWordIndexStore* store, uint32_t low) : ClMadeWord(store, morphtest::Id(0, low)) {}
};

std::string LeapSeen(HRESULT hr, const ClDocId& pos, const LeapWord& left, const LeapWord& right, ClFind& find)
{
    const ClDocId& l = left.m_word.GetCon().GetCurrentId();
    const ClDocId& r = right.m_word.GetCon().GetCurrentId();
    char text[96];
    std::snprintf(text, sizeof text, "%s%u.%x [%u.%x %u.%x] e%d\n", FAILED(hr) ? "fail " : "", pos.GetArtId(),
                  pos.GetFieldId(), l.GetArtId(), l.GetFieldId(), r.GetArtId(), r.GetFieldId(),
                  static_cast<int>(find.GetError()));
    return text;
}

// What a find of left & right gives: gathered a few at a time; each
// field once, the next asked from the last sub-position of the one
// before; then seeks forward from document 1, at or past each.
std::string LeapWalk(ClWordIndexStore* store, uint32_t left, uint32_t right, bool precise, bool past)
{
    LeapWord a(store, left);
    LeapWord b(store, right);
    EXPECT_NE(a.m_unknown, nullptr);
    EXPECT_NE(b.m_unknown, nullptr);
    if (!a.m_unknown || !b.m_unknown)
        return {};
    std::string seen;
    {
        // A few at a time, as a text search object gathers them: its checks
        // learn that the words take every position.
        ClFind find(nullptr, ClQuery(a.m_unknown) & ClQuery(b.m_unknown));
        find.SetSubdocPrecision(precise);
        ClDocId room[2];
        for (bool ended = false; !ended && !find.HasError();) {
            const INT_PTR count = find.GetNextMany(room, 2, ended);
            for (INT_PTR i = 0; i < count; ++i)
                seen += LeapSeen(S_OK, room[i], a, b, find);
        }
        seen += LeapSeen(S_OK, ClDocId(), a, b, find);
    }
    {
        ClFind find(nullptr, ClQuery(a.m_unknown) & ClQuery(b.m_unknown));
        find.SetSubdocPrecision(precise);
        ClDocId pos;
        for (int step = 0; step < 400; ++step) {
            if (!pos.IsUndef())
                pos.SetFieldId(pos.GetRefineFieldId() | 0xFFFFu);
            const HRESULT hr = find.GetNext(pos);
            seen += LeapSeen(hr, pos, a, b, find);
            if (FAILED(hr) || pos.IsUndef())
                break;
        }
    }
    {
        // Each seek a few documents past the last answer (none: in its
        // document), in turn at its start, in field 1 and in field 2.
        ClFind find(nullptr, ClQuery(a.m_unknown) & ClQuery(b.m_unknown));
        find.SetSubdocPrecision(precise);
        const uint32_t skips[] = {0, 1, 0, 2, 5, 0, 11};
        const DWORD fields[] = {0, kLeapField1 | 1, kLeapField2};
        ClDocId pos(1, 0);
        for (int seek = 0; seek < 200; ++seek) {
            const HRESULT hr = past ? find.GetNext(pos) : find.GetNextOrEqual(pos);
            seen += LeapSeen(hr, pos, a, b, find);
            if (FAILED(hr) || pos.IsUndef())
                break;
            const DWORD field = fields[seek % 3];
            const uint32_t skip = skips[seek % 7];
            pos = ClDocId(pos.GetArtId() + (skip == 0 && field <= pos.GetRefineFieldId() ? 1 : skip), field);
        }
    }
    return seen;
}

class SchWordLeapfrogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClSchAndOp::TestLeapfrogNone(false);
        CleareError();
    }
};

TEST_F(SchWordLeapfrogTest, LeavesWhatEachWordsOwnStepsLeave)
{
    const struct {
        const char* what;
        uint32_t left;
        uint32_t right;
        bool damaged;  // word 1's offsets stop rising at its 70th element
    } rows[] = {
        {"dense and sparse", 1, 2, false},
        {"sparse and dense", 2, 1, false},
        {"fields and whole documents", 1, 4, false},
        {"whole documents and fields", 4, 1, false},
        {"one word ending first", 1, 3, false},
        {"the other ending first", 3, 2, false},
        {"dense, and apart in every third document", 1, 5, false},
        {"the same, the other leading", 5, 1, false},
        {"a damaged list met half-way", 1, 2, true},
        {"a damaged list met half-way, the other leading", 2, 1, true},
    };
    for (const auto& row : rows) {
        ClWordIndexFiles files = morphtest::Build(LeapSource());
        if (row.damaged)
            LeStore32(files.m_dls.data() + 70 * 4, LeLoad32(files.m_dls.data() + 69 * 4));
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ClWordIndexStore* store = morphtest::OpenWritten(env, files);
        ASSERT_NE(store, nullptr) << row.what;
        for (bool precise : {true, false}) {
            for (bool past : {false, true}) {
                std::string walked[2];
                for (bool none : {false, true}) {
                    ClSchAndOp::TestLeapfrogNone(none);
                    walked[none] = LeapWalk(store, row.left, row.right, precise, past);
                }
                EXPECT_EQ(walked[false], walked[true])
                    << row.what << (precise ? ", precise" : "") << (past ? ", past" : ", at or past");
                // The walk found something and, over the damage, failed.
                EXPECT_NE(walked[false].find("e0"), std::string::npos) << row.what;
                EXPECT_EQ(walked[false].find("fail") != std::string::npos, row.damaged) << row.what;
            }
        }
        store->Release();
    }
}

}  // namespace
