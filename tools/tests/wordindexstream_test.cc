// The word index writer that takes documents one at a time: whatever its
// memory budget (a run written out after every document, after a few, or
// never), and whether a document's words come in order or not, the six
// files are the bytes the in-memory build makes of the same source; what
// it refuses; and a failing write of its runs. Files go to the test file
// system; the sources are random (the seed is printed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <random>
#include <set>

#include "engine/wordindex/morphfiles.h"
#include "platform/win/testenv.h"
#include "recdb/tests/testseed.h"
#include "tools/wordindexstream.h"

namespace {

// Documents (n, 0) and some (n, 1) over a word list of literal and lexeme
// ids, each with a few positions; some words are listed and never used.
ClWordIndexSource RandomSource(uint32_t seed)
{
    std::mt19937 random(seed);
    ClWordIndexSource source;
    for (uint32_t i = 1; i <= 300; ++i) {
        const uint16_t high = random() % 4 == 0 ? 1 : 0;
        source.m_words.push_back({"w" + std::to_string(random() % 1000), {high, i}});
    }
    for (uint32_t n = 1; n <= 120; ++n) {
        for (uint32_t field = 0; field < (random() % 3 == 0 ? 2u : 1u); ++field) {
            ClWordIndexDocument document{n, field, {}};
            for (uint32_t k = random() % 40; k > 0; --k) {
                ClWordIndexOccurrence o{source.m_words[random() % 280].m_id, {}};
                for (uint32_t p = 1 + random() % 5; p > 0; --p)
                    o.m_positions.push_back(random() % 5000);
                document.m_words.push_back(o);
            }
            source.m_documents.push_back(document);
        }
    }
    return source;
}

const char* const kNames[] = {kMorphVocName, kMorphDi1Name, kMorphDi2Name,
                              kMorphWrdName, kMorphDlsName, kMorphCrdName};

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(WordIndexStream, TheFilesAreTheBytesOfTheInMemoryBuildWhateverTheBudget)
{
    const ClWordIndexSource source = RandomSource(recdbtest::TestSeed());
    ClWordIndexFiles expected;
    std::string why;
    ASSERT_EQ(WordIndexBuild(source, &expected, &why), 0) << why;
    const std::vector<uint8_t>* bytes[] = {&expected.m_voc, &expected.m_di1, &expected.m_di2,
                                           &expected.m_wrd, &expected.m_dls, &expected.m_crd};
    // Documents given as the compiler gives them (each word once, in id
    // order, positions ascending) are taken as they are, to the same bytes.
    ClWordIndexSource ordered = source;
    for (ClWordIndexDocument& d : ordered.m_documents) {
        std::map<ClWordIndexId, std::set<uint32_t>> words;
        for (const ClWordIndexOccurrence& o : d.m_words)
            words[o.m_id].insert(o.m_positions.begin(), o.m_positions.end());
        d.m_words.clear();
        for (const auto& [id, positions] : words)
            d.m_words.push_back({id, {positions.begin(), positions.end()}});
    }
    ClWordIndexFiles fromOrdered;
    ASSERT_EQ(WordIndexBuild(ordered, &fromOrdered, &why), 0) << why;
    EXPECT_TRUE(fromOrdered.m_crd == expected.m_crd && fromOrdered.m_dls == expected.m_dls &&
                fromOrdered.m_di1 == expected.m_di1 && fromOrdered.m_wrd == expected.m_wrd);
    struct Case {
        size_t budget;
        bool spills;
    };
    // One posting (a run after every document), a few documents' worth, all.
    for (const Case c : {Case{1, true}, Case{600, true}, Case{SIZE_MAX, false}}) {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_EQ(env.MakeDir("/m"), 0);
        ClWordIndexWriter writer("/m", c.budget);
        for (const ClWordIndexDocument& d : source.m_documents)
            ASSERT_EQ(writer.AddDocument(d, &why), 0) << why;
        if (c.spills) {
            EXPECT_LT(writer.HeldBytes(), std::max(c.budget, sizeof(ClWordIndexWriter::Posting)));
        }
        EXPECT_EQ(writer.Runs() > 1, c.spills) << c.budget;
        ASSERT_EQ(writer.Finish(source.m_words, &why), 0) << why;
        for (size_t i = 0; i < 6; ++i) {
            std::string file;
            ASSERT_TRUE(env.GetFile(std::string("/m/") + kNames[i], &file)) << kNames[i];
            EXPECT_TRUE(file == AsText(*bytes[i])) << kNames[i] << " with a budget of " << c.budget;
        }
        std::vector<ClOsDirEntry> entries;
        ASSERT_EQ(env.ListDir("/m", &entries), 0);
        EXPECT_EQ(entries.size(), 6u) << "the runs' file is gone";
    }
}

TEST(WordIndexStream, RefusesDocumentsOutOfOrderAndWordsMissingFromTheList)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_EQ(env.MakeDir("/m"), 0);
    std::string why;
    {
        ClWordIndexWriter writer("/m", 1);
        ASSERT_EQ(writer.AddDocument({5, 1, {}}, &why), 0) << why;
        EXPECT_EQ(writer.AddDocument({5, 0, {}}, &why), EINVAL);
        EXPECT_NE(why.find("comes after"), std::string::npos) << why;
        EXPECT_EQ(writer.Finish({}, &why), EINVAL) << "a refused writer is done";
    }
    // The unknown word is found while the runs are merged, and named with its document.
    ClWordIndexWriter writer("/m", 1);
    ASSERT_EQ(writer.AddDocument({3, 0, {{{0, 1}, {4}}}}, &why), 0) << why;
    ASSERT_EQ(writer.AddDocument({7, 0, {{{0, 2}, {1, 2}}}}, &why), 0) << why;
    ASSERT_EQ(writer.AddDocument({9, 0, {{{0, 1}, {8}}}}, &why), 0) << why;
    EXPECT_EQ(writer.Finish({{"a", {0, 1}}}, &why), EINVAL);
    EXPECT_NE(why.find("(0, 2) of document 7"), std::string::npos) << why;
}

TEST(WordIndexStream, AFailingWriteOfARunIsReturned)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ASSERT_EQ(env.MakeDir("/m"), 0);
    ClWordIndexWriter writer("/m", 1);
    std::string why;
    // The crd sink buffers its bytes: the first write is the first run's.
    env.FailCall(kTestOpWrite, 1, ENOSPC);
    EXPECT_EQ(writer.AddDocument({1, 0, {{{0, 1}, {1}}}}, &why), ENOSPC);
    EXPECT_NE(why.find("runs"), std::string::npos) << why;
    EXPECT_EQ(writer.Finish({{"a", {0, 1}}}, &why), EINVAL) << "a failed writer is done";
}

}  // namespace
