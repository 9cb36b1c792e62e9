// The distance check of two words over the compiled word index, with one
// word's block damaged at its third position: the check reads each word's
// positions only as far as its window needs, so a check answered by the
// first positions passes and the stream goes on, while one that has to
// read on meets the damage, fails, and fails the stream's next step. The
// files lie in the in-memory test environment, whose views hold the files'
// bytes alone, so the sanitizer build sees any read past them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/query/dbquery.h"
#include "engine/query/fndwordobj.h"
#include "engine/tests/morphkit.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/lebytes.h"
#include "platform/win/testenv.h"
#include "tools/wordindexstore.h"
#include "tools/wordindexwriter.h"

namespace {

TEST(NearPairDamageTest, ABlockDamagedFurtherOnFailsOnlyTheCheckThatReadsThere)
{
    struct Row {
        const char* what;
        uint32_t b;         // word b's position in document 1
        uint32_t distance;  // 0: a window of 1
        int answer;         // the check of document 1
        int nextStep;       // word a's stream stepping on to document 2
    };
    const Row rows[] = {
        {"beside a's first position", 2, 0, 1, 0},
        {"beside a's second position", 3, 0, 1, 0},
        {"past the damage", 20, 0, 0, -1},
        {"within a wide window of a's first position", 15, 12, 1, 0},
    };
    for (const Row& row : rows) {
        ClWordIndexSource source;
        source.m_words = {{"a", {0, 1}}, {"b", {0, 2}}};
        source.m_documents = {{1, 0, {{{0, 1}, {1, 2, 3}}, {{0, 2}, {row.b}}}}, {2, 0, {{{0, 1}, {5}}, {{0, 2}, {6}}}}};
        ClWordIndexFiles files = morphtest::Build(source);
        // Word a's block in document 1: the marker byte, then the deltas 1,
        // 1, 1; the last becomes 0, a position that does not rise.
        const uint32_t block = LeLoad32(files.m_dls.data());
        ASSERT_EQ(files.m_crd[block + 3], 1) << row.what;
        files.m_crd[block + 3] = 0;

        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ClWordIndexStore* store = morphtest::OpenWritten(env, files);
        ASSERT_NE(store, nullptr) << row.what;
        {
            ClFndWordObj a(REF_BOOK_ID(sBOOK_ID{0, 1}), store, 0, false);
            ClFndWordObj b(REF_BOOK_ID(sBOOK_ID{0, 2}), store, 0, false);
            DB_QUERY query(nullptr);
            for (ClFndWordObj* word : {&a, &b}) {
                CHAIN_CONJUNCTION chain;
                ASSERT_EQ(chain.AddNewElement(word->GetId(), &word->GetCon()), 1) << row.what;
                query.AddChainConjunction(&chain, 0);
            }
            const ClDocId document(1, 0);
            EXPECT_EQ(query.CheckDistance(&document, row.distance), row.answer) << row.what;
            MORPH_FILE_CON* stream = a.GetCon().GetWordStream();
            ASSERT_NE(stream, nullptr) << row.what;
            EXPECT_EQ(stream->Find(0, 0, 1), row.nextStep) << row.what;
        }
        store->Release();
    }
}

}  // namespace
