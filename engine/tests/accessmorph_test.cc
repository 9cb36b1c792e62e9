// The word dictionary store in its compiled form, over files the writer
// made: opening and its states, words found by text exactly and by prefix
// (one-letter words, the filler, the longest word, a query word too long
// for the buffer, a match cut to a small buffer), template walks, a lemma
// shared by a literal word and two lexemes, the index behind the store,
// and word lists whose table or entries are corrupt, read in the in-memory
// test environment so that the sanitizer build sees any read past them.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "engine/wordindex/accessmorph.h"
#include "engine/wordindex/morphdict.h"
#include "engine/wordindex/morphfiles.h"
#include "engine/attrib/refbookinfo.h"
#include "engine/tests/morphkit.h"
#include "platform/win/testenv.h"

namespace {

using morphtest::Build;
using morphtest::Id;

// Opens FindWord to the tests.
class ClTestMorph : public ACCESS_MORPH {
public:
    using ACCESS_MORPH::FindWord;
};

const std::string kLongest(255, 'x');

ClWordIndexSource Source()
{
    ClWordIndexSource source;
    source.m_words = {{"abc", {0, 11}}, {"abd", {0, 12}}, {"abx", {0, 13}}, {"b", {1, 1}}, {"дом", {0, 7}},
                      {"дом", {1, 5}},  {"дом", {0, 8}},  {"дома", {0, 9}}, {kLongest, {1, 9}}};
    source.m_documents = {{1, 0, {{{0, 11}, {1, 5}}, {{0, 7}, {2}}}}, {2, 0, {{{0, 12}, {3}}}}};
    return source;
}

class AccessMorphTest : public ::testing::Test {
protected:
    void Write(const ClWordIndexFiles& files)
    {
        std::string why;
        ASSERT_EQ(m_env.MakeDir("/m"), 0);
        ASSERT_EQ(WordIndexWriteFiles(files, "/m", &why), 0) << why;
    }
    int Open()
    {
        m_store.reset(new ClTestMorph);
        return m_store->_OpenDb("C:\\m", ACC_OPEN_READ, 0);
    }
    REF_BOOK_ID IdOf(uint32_t handle) { return m_store->GetFolderId(handle); }
    // The words of a template walk, as ids.
    std::vector<REF_BOOK_ID> Walk(const char* prefix, int* result = nullptr)
    {
        struct Visit {
            ClTestMorph* store;
            std::vector<REF_BOOK_ID> ids;
        } visit{m_store.get(), {}};
        const int r = m_store->EnumerateFoldrerByName(
            prefix, prefix,
            [](uint32_t handle, void* user) {
                auto* v = static_cast<Visit*>(user);
                v->ids.push_back(v->store->GetFolderId(handle));
                return 1;
            },
            &visit);
        if (result)
            *result = r;
        return visit.ids;
    }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    struct Closer {
        void operator()(ClTestMorph* store) const { store->Release(); }
    };
    std::unique_ptr<ClTestMorph, Closer> m_store;
};

TEST_F(AccessMorphTest, OpensTheCompiledFormReadOnly)
{
    Write(Build(Source()));
    ASSERT_EQ(Open(), 1);
    EXPECT_STREQ(m_store->GetDbName(), "Morph");
    EXPECT_FALSE(m_store->IsAvailable(DB_PROPERTY_WRITE));
    EXPECT_TRUE(m_store->IsAvailable(DB_PROPERTY(1)));
    EXPECT_TRUE(m_store->IsDbOpen(nullptr, ACC_OPEN_DEFAULT));
    EXPECT_TRUE(m_store->IsDbOpen("C:\\m", ACC_OPEN_READ));
    EXPECT_FALSE(m_store->IsDbOpen("c:\\M", ACC_OPEN_READ));
    EXPECT_FALSE(m_store->IsDbOpen(nullptr, ACC_OPEN_EDIT));

    EXPECT_TRUE(m_store->CheckFolderId(Id(0, 11)));
    EXPECT_FALSE(m_store->CheckFolderId(Id(1, 11)));
    std::unique_ptr<SEARCH_CON> con(m_store->CreateSearchCon(Id(0, 11), nullptr));
    ASSERT_NE(con, nullptr);
    ClDocId doc;
    ASSERT_TRUE(con->GetDocId(doc));
    EXPECT_EQ(doc.GetArtId(), 1u);
    con.reset();

    MORPH_DICT* dict = nullptr;
    ASSERT_EQ(m_store->GetMorphDict(&dict), S_OK);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->Release(), 1);
    EXPECT_EQ(m_store->CloseDb(), 1);
    EXPECT_FALSE(m_store->IsDbOpen(nullptr, ACC_OPEN_DEFAULT));
    EXPECT_EQ(m_store->GetMorphDict(&dict), E_FAIL);
    EXPECT_EQ(dict, nullptr);
}

TEST_F(AccessMorphTest, FindsWordsExactlyAndByPrefix)
{
    Write(Build(Source()));
    ASSERT_EQ(Open(), 1);
    struct Case {
        std::string text;
        int exact;
        REF_BOOK_ID id;  // empty: not found
        std::string match;
    };
    const Case cases[] = {
        {"abc", 1, Id(0, 11), "abc"},
        {"ab", 1, {}, ""},  // the block holds no "ab"
        {"ab", 0, Id(0, 11), "abc"},
        {"abx", 0, Id(0, 13), "abx"},
        {"a", 0, Id(0, 11), "abc"},  // the first word of all the letter's blocks
        {"a", 1, {}, ""},
        {"b", 1, Id(1, 1), "b"},
        {"b", 0, Id(1, 1), "b"},
        {"дом", 1, Id(1, 5), "дом"},  // the literal word before the lexemes
        {"дома", 1, Id(0, 9), "дома"},
        {"zz", 0, {}, ""},
        {"", 0, {}, ""},  // only the filler, which is no word
        {kLongest, 1, Id(1, 9), kLongest},
        {kLongest.substr(0, 200), 0, Id(1, 9), kLongest},
    };
    for (const Case& c : cases) {
        char buffer[kVocWordBuffer] = {};
        std::strcpy(buffer, c.text.c_str());
        const uint32_t handle = m_store->FindWord(buffer, sizeof buffer, c.exact);
        EXPECT_EQ(IdOf(handle), c.id) << c.text << " exact " << c.exact;
        if (handle != 0) {
            EXPECT_EQ(std::string(buffer), c.match) << c.text;
        }
        EXPECT_EQ(m_store->FindFolderByName(c.text.c_str(), c.exact), handle) << c.text;
    }
    // A query word longer than the word buffer is not found, never copied.
    EXPECT_EQ(m_store->FindFolderByName(std::string(300, 'x').c_str(), 0), 0u);
    // The match is cut to the caller's buffer.
    char small[3] = "a";
    EXPECT_EQ(IdOf(m_store->FindWord(small, sizeof small, 0)), Id(0, 11));
    EXPECT_STREQ(small, "ab");
}

TEST_F(AccessMorphTest, TemplateWalksMeetEveryWordOfThePrefix)
{
    Write(Build(Source()));
    ASSERT_EQ(Open(), 1);
    int result = 0;
    EXPECT_EQ(Walk("ab", &result), (std::vector<REF_BOOK_ID>{Id(0, 11), Id(0, 12), Id(0, 13)}));
    EXPECT_EQ(result, 1);
    // A shared lemma: the literal word and both lexemes, then the longer word.
    EXPECT_EQ(Walk("дом"), (std::vector<REF_BOOK_ID>{Id(1, 5), Id(0, 7), Id(0, 8), Id(0, 9)}));
    EXPECT_EQ(Walk("zz", &result), std::vector<REF_BOOK_ID>{});
    EXPECT_EQ(result, 0);
    // Walks across blocks to the end of the word data.
    EXPECT_EQ(Walk("x").size(), 1u);
    const int stopped = m_store->EnumerateFoldrerByName(
        "a", "a", [](uint32_t, void*) { return 0; }, nullptr);
    EXPECT_EQ(stopped, 0);
}

TEST_F(AccessMorphTest, AFolderWithoutTheDocumentIndexOpensEmpty)
{
    ClWordIndexFiles files = Build(Source());
    files.m_di2.clear();
    Write(files);
    ASSERT_EQ(Open(), 1);
    EXPECT_TRUE(m_store->FindFolderByName("abc", 1) != 0);
    EXPECT_FALSE(m_store->CheckFolderId(Id(0, 11)));
    EXPECT_EQ(m_store->CreateSearchCon(Id(0, 11), nullptr), nullptr);
}

TEST_F(AccessMorphTest, AFailedIndexOpenKeepsTheDictionaryUntilClosed)
{
    ClWordIndexFiles files = Build(Source());
    files.m_wrd.resize(3);
    Write(files);
    ASSERT_EQ(Open(), 0);
    MORPH_DICT* dict = nullptr;
    ASSERT_EQ(m_store->GetMorphDict(&dict), S_OK);
    dict->Release();
    EXPECT_FALSE(m_store->IsDbOpen(nullptr, ACC_OPEN_DEFAULT));
    EXPECT_EQ(m_store->CloseDb(), 1);
    EXPECT_EQ(m_store->GetMorphDict(&dict), E_FAIL);
}

// Each row damages the word list: the store does not open (it reads the
// list whole to see), "abc" is not found, and nothing is read outside the
// file.
TEST_F(AccessMorphTest, ADamagedWordListIsRefused)
{
    const uint32_t abc = VocBlockOf('a', 'b');
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    auto data = [](std::vector<uint8_t>& voc) { return voc.data() + kVocBlockTableSize; };
    const Case cases[] = {
        {"shorter than the block table", [](std::vector<uint8_t>& voc) { voc.resize(kVocBlockTableSize - 1); }},
        {"block ends decreasing", [&](std::vector<uint8_t>& voc) { VocSetBlockEnd(voc.data(), abc - 1, 100); }},
        {"block end past the data",
         [&](std::vector<uint8_t>& voc) {
             for (uint32_t k = abc; k < kVocBlockCount; ++k)
                 VocSetBlockEnd(voc.data(), k, 0x7FFFFFFF);
         }},
        {"shared count above the previous word", [&](std::vector<uint8_t>& voc) { data(voc)[kVocFillerSize + 5] = 9; }},
        {"no zero byte in the block",
         [&](std::vector<uint8_t>& voc) {
             // "abc" is the block's only... first entry: cut the block inside its text.
             VocSetBlockEnd(voc.data(), abc, kVocFillerSize + kVocEntryHeader + 2);
         }},
        {"header running past the block",
         [&](std::vector<uint8_t>& voc) { VocSetBlockEnd(voc.data(), abc, kVocFillerSize + kVocEntryHeader); }},
        {"word of 256 bytes",
         [&](std::vector<uint8_t>& voc) {
             // The block's first entry grows a text of 256 bytes.
             std::vector<uint8_t> entry{0, 11, 0, 0, 0, 0};
             entry.insert(entry.end(), 256, 'a');
             entry.push_back(0);
             voc.insert(voc.begin() + kVocBlockTableSize + kVocFillerSize, entry.begin(), entry.end());
             for (uint32_t k = abc; k < kVocBlockCount; ++k)
                 VocSetBlockEnd(voc.data(), k, VocBlockEnd(voc.data(), k) + static_cast<uint32_t>(entry.size()));
             for (uint32_t k = VocBlockOf('a', 'a'); k < abc; ++k)
                 VocSetBlockEnd(voc.data(), k, kVocFillerSize);
         }},
        // "abc" becomes "abz", which the next word ("ab" and "d") does not follow.
        {"a word out of order", [&](std::vector<uint8_t>& voc) { data(voc)[kVocFillerSize + kVocEntryHeader + 2] = 'z'; }},
        {"a word in another block's range",
         [&](std::vector<uint8_t>& voc) { data(voc)[kVocFillerSize + kVocEntryHeader] = 'b'; }},
        {"bytes after the last block", [](std::vector<uint8_t>& voc) { voc.push_back(0); }},
    };
    for (const Case& c : cases) {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ClWordIndexFiles files = Build(Source());
        c.damage(files.m_voc);
        std::string why;
        ASSERT_EQ(env.MakeDir("/m"), 0);
        ASSERT_EQ(WordIndexWriteFiles(files, "/m", &why), 0) << why;
        std::unique_ptr<ClTestMorph, Closer> store(new ClTestMorph);
        EXPECT_EQ(store->_OpenDb("C:\\m", ACC_OPEN_READ, 0), 0) << c.what;
        EXPECT_EQ(store->FindFolderByName("abc", 1), 0u) << c.what;
        EXPECT_EQ(store->EnumerateFoldrerByName(
                      "ab", "ab", [](uint32_t, void*) { return 1; }, nullptr),
                  0)
            << c.what;
    }
}

TEST(AccessMorphKindTest, TheWordIndexKindMakesThisStore)
{
    ClRefBookInfo info;
    info.SetTypeRefBook(5);
    ACCESS_FOLDER* store = info.CreateRefBook();
    ASSERT_NE(dynamic_cast<ACCESS_MORPH*>(store), nullptr);
    EXPECT_EQ(store->GetRefBookInfo(), &info);
    store->Release();
}

// Random word lists, some blocks holding hundreds of words and most none,
// against a sorted model: every word found exactly (the literal word of a
// shared text first), every prefix finding the first word that begins
// with it, and every walk meeting exactly the words that begin with it.
TEST_F(AccessMorphTest, LookupsAgreeWithASortedModelOnRandomWordLists)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string letters = "ab\xE0\xE1\xFF";  // a few bytes, high ones included
    std::map<std::string, std::vector<REF_BOOK_ID>> model;  // text -> ids in file order
    ClWordIndexSource source;
    for (uint32_t w = 1; w <= 600; ++w) {
        std::string text;
        for (size_t n = 1 + random() % (random() % 8 == 0 ? 40 : 5); n > 0; --n)
            text.push_back(letters[random() % letters.size()]);
        const uint16_t high = random() % 2;
        source.m_words.push_back({text, {high, w}});
        model[text].push_back(Id(high, w));
    }
    for (auto& [text, ids] : model)
        std::stable_sort(ids.begin(), ids.end(), [](const REF_BOOK_ID& a, const REF_BOOK_ID& b) {
            return a.GetHightId() != b.GetHightId() ? a.GetHightId() > b.GetHightId() : a.GetLowId() < b.GetLowId();
        });
    source.m_documents = {{1, 0, {{{source.m_words[0].m_id}, {1}}}}};
    Write(Build(source));
    ASSERT_EQ(Open(), 1);

    for (const auto& [text, ids] : model) {
        EXPECT_EQ(IdOf(m_store->FindFolderByName(text.c_str(), 1)), ids.front()) << text;
        for (size_t cut = 1; cut <= std::min<size_t>(text.size(), 3); ++cut) {
            const std::string prefix = text.substr(0, cut);
            // The model's first word beginning with the prefix.
            const auto first = model.lower_bound(prefix);
            EXPECT_EQ(IdOf(m_store->FindFolderByName(prefix.c_str(), 0)), first->second.front()) << prefix;
            std::vector<REF_BOOK_ID> expected;
            for (auto it = first; it != model.end() && it->first.compare(0, cut, prefix) == 0; ++it)
                expected.insert(expected.end(), it->second.begin(), it->second.end());
            EXPECT_EQ(Walk(prefix.c_str()), expected) << prefix;
        }
    }
}

}  // namespace
