// The word-form dictionary resolving query words against a compiled word
// index the writer made: normal forms from the scripted fake kit, literal
// lookups lower-cased, template words up to the cap, a closed index, no
// kit at all, the synonyms it opens, and the real kit's ids for a few
// Russian words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/tests/zezotestkit.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/wordindex/morphdict.h"
#include "engine/tests/morphkit.h"
#include "recdb/tests/containerkit.h"

namespace {

using morphtest::Build;
using morphtest::Id;

// Copies only the id part of each entry, so a result can be compared with a plain list of ids; the
// store pointer an entry carries is checked separately.
std::vector<REF_BOOK_ID> Ids(const FULL_REF_BOOK_ID_ARR& ids)
{
    std::vector<REF_BOOK_ID> out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        out.push_back(ids[i]);
    return out;
}

// Each test gets its own compiled index in a temporary folder. Open adds a store over it to
// m_stores, which holds the reference, so the pointers Open and Dict return are borrowed and stay
// good until the fixture goes.
class MorphDictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClWordIndexSource source;
        // The fake kit gives its entries high parts 100, 101, ... by place.
        source.m_words = {{"abc", {0, 11}},   {"abd", {0, 12}},  {"abx", {0, 13}},
                          {"дом", {1, 5}},    {"стол", {100, 21}}, {"стол", {101, 0}}};
        // Only (0, 11) occurs in a document. The other words stand in the word list alone, and the
        // tests below still expect them found: being listed is enough.
        source.m_documents = {{1, 0, {{{0, 11}, {1}}}}};
        std::string why;
        ASSERT_EQ(WordIndexWriteFiles(Build(source), Folder(), &why), 0) << why;
    }
    std::string Folder() const { return morphtest::FolderOf(m_temp.Path()); }

    // The store with the fake kit loaded (a main dictionary named) or none.
    ACCESS_MORPH* Open(bool withKit)
    {
        tagINIT_DICTS_PARM parm;
        if (withKit)
            parm.m_mainDict = "C:\\dic\\main.dic";
        auto* store = new ACCESS_MORPH;
        store->SetInitDictsParm(&parm);
        // EXPECT, not ASSERT, because a gtest ASSERT returns without a value and cannot be used in
        // a function that returns one. A store that fails to open is still handed to m_stores and
        // released.
        EXPECT_EQ(store->_OpenDb(Folder().c_str(), ACC_OPEN_READ, 0), 1);
        m_stores.emplace_back(store);
        return store;
    }
    MORPH_DICT* Dict(ACCESS_MORPH* store)
    {
        MORPH_DICT* dict = nullptr;
        EXPECT_EQ(store->GetMorphDict(&dict), S_OK);
        dict->Release();  // the store keeps its own reference
        return dict;
    }

    containertest::TempFolder m_temp;
    // The stores are reference counted, so the owner gives its reference back instead of deleting
    // the object.
    struct Releaser {
        void operator()(ACCESS_MORPH* store) const { store->Release(); }
    };
    // Declared after m_temp and therefore destroyed before it: the stores are released while their
    // folder still exists.
    std::vector<std::unique_ptr<ACCESS_MORPH, Releaser>> m_stores;
};

TEST_F(MorphDictTest, WordsResolveToTheIdsTheIndexHolds)
{
    zezotest::FakeKit kit("fakekit", "Zezo_wf.so");
    ASSERT_TRUE(kit.Loaded());
    // By place, the two entries become (100, 21) and (101, 0), both in the index. The one for
    // "коты" becomes (100, 77), which the index lacks, so that word is known but not indexed.
    kit.Answer("столы", 0, {{"стол", WFPOS_NOUN, 21}, {"стол", WFPOS_NOUN, 0}});
    kit.Answer("коты", 0, {{"кот", WFPOS_NOUN, 77}});
    kit.Answer("я", 0, {{"я", WFPOS_PRONOUN, 5}});
    MORPH_DICT* dict = Dict(Open(true));
    struct Case {
        const char* word;
        int max;
        ACC_DICT_RESULT result;
        std::vector<REF_BOOK_ID> ids;
    };
    // With three words under "ab", a cap of 3 already answers too many although no id is left out:
    // reaching the cap counts, not passing it. "AB*x" also finds "abc", so the text after the star
    // does not narrow the match, and the part before it is lower-cased.
    const Case cases[] = {
        {"ab*", 100, ACC_DICT_FOUND, {Id(0, 11), Id(0, 12), Id(0, 13)}},
        {"ab*", 2, ACC_DICT_TOO_MANY, {Id(0, 11), Id(0, 12)}},
        {"ab*", 3, ACC_DICT_TOO_MANY, {Id(0, 11), Id(0, 12), Id(0, 13)}},
        {"AB*x", 100, ACC_DICT_FOUND, {Id(0, 11), Id(0, 12), Id(0, 13)}},
        {"zz*", 100, ACC_DICT_NOT_INDEXED, {}},
        // A form with low part 0 is skipped though the index holds it.
        {"столы", 100, ACC_DICT_FOUND, {Id(100, 21)}},
        {"коты", 100, ACC_DICT_NOT_INDEXED, {}},
        {"ДОМ", 100, ACC_DICT_LITERAL, {Id(1, 5)}},
        {"зюзя", 100, ACC_DICT_UNKNOWN, {}},
        {"я", 100, ACC_DICT_KIT_FAILED, {}},
    };
    for (const Case& c : cases) {
        FULL_REF_BOOK_ID_ARR ids;
        // A leftover entry that has to be gone afterwards, also for words that find nothing: the
        // call replaces the list and does not append to it.
        ids.AddFullRefId(Id(9, 9), nullptr);
        EXPECT_EQ(dict->GetIdlArr(c.word, &ids, c.max), c.result) << c.word << " max " << c.max;
        EXPECT_EQ(Ids(ids), c.ids) << c.word << " max " << c.max;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            EXPECT_EQ(ids[i].GetAccDocBase(), m_stores.back().get());
    }
}

// The kit is asked once per word while it stays loaded: a word asked again
// gets the first answer (the index is still asked), and loading the kit
// again asks afresh.
TEST_F(MorphDictTest, TheKitIsAskedOncePerWordUntilItIsLoadedAgain)
{
    zezotest::FakeKit kit("fakekit", "Zezo_wf.so");
    ASSERT_TRUE(kit.Loaded());
    kit.Answer("столы", 0, {{"стол", WFPOS_NOUN, 21}});
    kit.Answer("он", 0, {{"он", WFPOS_PRONOUN, 5}});
    MORPH_DICT* dict = Dict(Open(true));
    struct Case {
        const char* word;
        ACC_DICT_RESULT result;
        std::vector<REF_BOOK_ID> ids;
    };
    // One word of each outcome, since an unknown word and a refused one must be remembered just
    // like a found one.
    const Case cases[] = {
        {"столы", ACC_DICT_FOUND, {Id(100, 21)}},
        {"коты", ACC_DICT_UNKNOWN, {}},
        {"он", ACC_DICT_KIT_FAILED, {}},  // a function word alone: refused
    };
    std::string firstRound;
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            FULL_REF_BOOK_ID_ARR ids;
            EXPECT_EQ(dict->GetIdlArr(c.word, &ids, 100), c.result) << c.word << " round " << round;
            EXPECT_EQ(Ids(ids), c.ids) << c.word << " round " << round;
        }
        // The log keeps growing with each call to the kit, so text equal to the first round's
        // means that no later round reached it.
        if (round == 0)
            firstRound = kit.Calls();
        else
            EXPECT_EQ(kit.Calls(), firstRound) << "round " << round;
    }
    // Shows that the first round did ask for each word; without this, the equal logs above could
    // come from a kit that was never asked.
    for (const Case& c : cases)
        EXPECT_NE(firstRound.find(std::string("WFLexForm(") + c.word + ");"), std::string::npos) << c.word;
    // A new answer is heard only once the kit is loaded again.
    kit.Answer("коты", 0, {{"кот", WFPOS_NOUN, 21}});
    FULL_REF_BOOK_ID_ARR ids;
    EXPECT_EQ(dict->GetIdlArr("коты", &ids, 100), ACC_DICT_UNKNOWN);
    tagINIT_DICTS_PARM parm;
    parm.m_mainDict = "C:\\dic\\main.dic";
    // The same dictionary is named again, and that alone is enough to drop the remembered answers.
    ASSERT_EQ(dict->InitDicts(&parm), 1);
    EXPECT_EQ(dict->GetIdlArr("коты", &ids, 100), ACC_DICT_FOUND);
    // The index lists (100, 21) under "стол", yet the form "кот" finds it: forms from the kit are
    // matched by id, not by their text.
    EXPECT_EQ(Ids(ids), std::vector<REF_BOOK_ID>{Id(100, 21)});
}

TEST_F(MorphDictTest, WithoutAKitWordsAreLookedUpLiterally)
{
    zezotest::FakeKit kit("fakekit", "Zezo_wf.so");
    // Scripted but never used: had the kit been asked, "коты" would be known and not indexed
    // rather than unknown.
    kit.Answer("коты", 0, {{"кот", WFPOS_NOUN, 77}});
    MORPH_DICT* dict = Dict(Open(false));
    EXPECT_EQ(dict->GetZezo(), nullptr);
    FULL_REF_BOOK_ID_ARR ids;
    EXPECT_EQ(dict->GetIdlArr("Дом", &ids, 100), ACC_DICT_LITERAL);
    EXPECT_EQ(Ids(ids), std::vector<REF_BOOK_ID>{Id(1, 5)});
    EXPECT_EQ(dict->GetIdlArr("коты", &ids, 100), ACC_DICT_UNKNOWN);
    // An empty log covers loading as well as lookups.
    EXPECT_EQ(kit.Calls(), "");
}

TEST_F(MorphDictTest, AClosedIndexLeavesTheListUntouched)
{
    ACCESS_MORPH* store = Open(false);
    // Made here rather than taken from the store, so the test holds the sole reference and the
    // release at the end must answer 0.
    auto* dict = new MORPH_DICT;
    dict->SetWordIndex(store);
    store->CloseDb();
    FULL_REF_BOOK_ID_ARR ids;
    // Unlike a lookup in an open index, which empties the list first, this one must keep the
    // entry, for a literal word and a template alike.
    ids.AddFullRefId(Id(9, 9), nullptr);
    for (const char* word : {"дом", "ab*"})
        EXPECT_EQ(dict->GetIdlArr(word, &ids, 100), ACC_DICT_CLOSED) << word;
    EXPECT_EQ(Ids(ids), std::vector<REF_BOOK_ID>{Id(9, 9)});
    EXPECT_EQ(dict->Release(), 0);
}

TEST_F(MorphDictTest, TheLastReleaseUnloadsTheKit)
{
    zezotest::FakeKit kit("fakekit", "Zezo_wf.so");
    auto* dict = new MORPH_DICT;
    tagINIT_DICTS_PARM parm;
    parm.m_mainDict = "C:\\dic\\main.dic";
    ASSERT_EQ(dict->InitDicts(&parm), 1);
    // A new dictionary starts with one reference, so this makes two: the first release answers 1
    // and must leave the kit loaded, the second ends it.
    dict->AddRef();
    EXPECT_EQ(dict->Release(), 1);
    EXPECT_EQ(kit.Calls().find("WFTerminate"), std::string::npos);
    EXPECT_EQ(dict->Release(), 0);
    EXPECT_NE(kit.Calls().find("WFTerminate"), std::string::npos);
}

TEST_F(MorphDictTest, SynonymsOpenReadOnlyFromTheirFolder)
{
    containertest::TempFolder synonyms;
    tagINIT_DICTS_PARM parm;
    parm.m_synDict = morphtest::FolderOf(synonyms.Path()).c_str();
    {
        // Has to come first, while the folder is still empty: opening fails there and leaves no
        // synonyms object behind.
        MORPH_DICT missing;
        EXPECT_EQ(missing.InitDicts(&parm), 0);
        EXPECT_EQ(missing.GetFndSyn(), nullptr);
    }
    {
        // The inner scope destroys the maker before the dictionary below opens the same folder.
        MORPH_DICT maker;
        ASSERT_EQ(maker.CreateSynDict(&parm), 1);
        EXPECT_NE(maker.GetFndSyn(), nullptr);
    }
    MORPH_DICT dict;
    ASSERT_EQ(dict.InitDicts(&parm), 1);
    EXPECT_NE(dict.GetFndSyn(), nullptr);
    dict.CloseDicts();
    EXPECT_EQ(dict.GetFndSyn(), nullptr);
}

// The kit's ids: 32-bit FNV-1a over the lowered lemma, then the part of
// speech's four bytes, least significant first (platform/wordforms/wfkit.h).
uint32_t KitId(const std::string& lemma, WFPOS pos)
{
    uint32_t h = 0x811C9DC5;
    // The bytes are taken unsigned: Cyrillic letters have the top bit set, and a signed char would
    // spread it over the upper 24 bits of the hash. The lemma must come in lower case, as nothing
    // is lowered here.
    for (unsigned char b : lemma)
        h = (h ^ b) * 0x01000193;
    // All four bytes count, zero ones too: the XOR then changes nothing, but the multiplication
    // still does.
    for (int i = 0; i < 4; ++i)
        h = (h ^ ((static_cast<uint32_t>(pos) >> (8 * i)) & 0xFF)) * 0x01000193;
    // An id of 0 is moved to 1, because a form whose low part is 0 is skipped in lookups.
    return h == 0 ? 1 : h;
}

// Needs the Russian Hunspell dictionary installed on the machine. No word index is set, as normal
// forms are asked of the kit alone.
TEST(MorphDictRealKitTest, NormalFormsCarryTheKitsIds)
{
    MORPH_DICT dict;
    tagINIT_DICTS_PARM parm;
    parm.m_mainDict = "/usr/share/hunspell/ru_RU.dic";
    ASSERT_EQ(dict.InitDicts(&parm), 1);
    struct Case {
        const char* word;
        const char* lemma;
        WFPOS pos;
    };
    for (const Case& c : {Case{"столы", "стол", WFPOS_NOUN}, Case{"красного", "красный", WFPOS_ADJECTIVE},
                          Case{"мылся", "мыться", WFPOS_VERB}}) {
        ART_GLOSS gloss;
        ASSERT_EQ(dict.GetNormForms(&gloss, c.word, 1), ACC_DICT_FOUND) << c.word;
        ASSERT_EQ(gloss.GetSize(), 1) << c.word;
        EXPECT_STREQ(gloss.GetMorphInfo(0).GetWord(), c.lemma);
        // The real kit's ids have high part 0, unlike the fake's 100 and up.
        EXPECT_EQ(gloss.GetMorphInfo(0).GetIdl(), Id(0, KitId(c.lemma, c.pos))) << c.word;
    }
    ART_GLOSS gloss;
    EXPECT_EQ(dict.GetNormForms(&gloss, "что", 1), ACC_DICT_KIT_FAILED);
    EXPECT_EQ(gloss.GetSize(), 0);
    EXPECT_EQ(dict.GetNormForms(&gloss, "зюзюкать", 1), ACC_DICT_UNKNOWN);
    // An unknown word still leaves one entry in the gloss, while the refused function word before
    // it left none.
    EXPECT_EQ(gloss.GetSize(), 1);
}

}  // namespace
