// The word index of a whole base: the fixture base opens with it (every
// book, or the word index alone), its words lead to their documents, and
// the kit kind and the dictionary paths of the base's "MorphVersions"
// section reach the word-form kit the index loads; an empty main
// dictionary loads none.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/zezotestkit.h"
#include "classlib/services/errchain.h"
#include "classlib/services/tests/boxdouble.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/wordindex/morphdict.h"
#include "engine/store/searchcon.h"
#include "engine/tests/basekit.h"
#include "engine/tests/storekit.h"

namespace {

using basetest::ClTestBase;

class AccMultyDbWordsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Forget();
        m_db->Release();
        CleareError();
    }
    // Lets go of the word index and its dictionary.
    void Forget()
    {
        if (m_dict)
            m_dict->Release();
        m_dict = nullptr;
        if (m_index)
            m_index->Release();
        m_index = nullptr;
    }
    // Opens the base and takes its word index and dictionary.
    void Open(ClTestBase& base, uint32_t flags)
    {
        ASSERT_EQ(m_db->Open(base.Ini(), flags), S_OK) << ::testing::PrintToString(enginetest::ChainCodes());
        ACCESS_FOLDER* book = nullptr;
        ASSERT_EQ(m_db->hGetAccFldr(20, &book), S_OK);
        m_index = dynamic_cast<ACCESS_MORPH*>(book);
        ASSERT_NE(m_index, nullptr);
        ASSERT_EQ(m_index->GetMorphDict(&m_dict), S_OK);
    }
    // The documents of a word the dictionary resolves, through the index.
    std::vector<uint32_t> Documents(const char* word)
    {
        FULL_REF_BOOK_ID_ARR ids;
        m_dict->GetIdlArr(word, &ids, 100);
        std::vector<uint32_t> documents;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            std::unique_ptr<SEARCH_CON> con(m_index->CreateSearchCon(ids[i], nullptr));
            ClDocId id;
            for (bool more = con && con->GetDocId(id); more;
                 more = con->Find(id.GetArtId(), id.GetFieldId(), 9) == 0 && con->GetDocId(id))
                documents.push_back(id.GetArtId());
        }
        return documents;
    }

    ClScriptedBoxes m_boxes{IDCANCEL};
    CAccMultyDB* m_db = CAccMultyDB::CreateInstance();
    ACCESS_MORPH* m_index = nullptr;
    MORPH_DICT* m_dict = nullptr;
};

TEST_F(AccMultyDbWordsTest, TheWordIndexOpensWithTheBaseAndFindsDocuments)
{
    for (uint32_t flags : {0u, uint32_t{ACC_MULTY_MORPH_ONLY}}) {
        SCOPED_TRACE(flags);
        // The kit knows no word: each is looked up as it stands.
        zezotest::FakeKit kit("fakekit", "Zezo_wf.so");
        ASSERT_TRUE(kit.Loaded());
        ClTestBase base;
        Open(base, flags);
        EXPECT_TRUE(m_index->IsDbOpen(nullptr, ACC_OPEN_READ));
        EXPECT_FALSE(m_index->IsAvailable(DB_PROPERTY_WRITE));
        EXPECT_EQ(Documents("документ"), (std::vector<uint32_t>{1, 2, 4}));
        EXPECT_EQ(Documents("Второй"), std::vector<uint32_t>{2});
        EXPECT_EQ(Documents("пятый"), std::vector<uint32_t>{});
        Forget();
        EXPECT_EQ(m_db->Close(base.Ini()), S_OK);
    }
}

TEST_F(AccMultyDbWordsTest, TheVersionsKindAndPathsReachTheKit)
{
    const struct {
        const char* m_version;
        int m_kind;
    } cases[] = {{"0x1", 1}, {"2", 2}, {"03", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_version);
        zezotest::FakeKit kit("fakekit", zezotest::ModuleFileOfKind(c.m_kind));
        ASSERT_TRUE(kit.Loaded());
        ClTestBase base;
        std::ofstream(base.Dir() + "Dict/alt") << "";
        base.Edit("MorphDllVer = 0x1", std::string("MorphDllVer = ") + c.m_version);
        base.Edit("AltDictKey =", "AltDictKey = <BaseDir>\\Dict\\alt");
        Open(base, ACC_MULTY_MORPH_ONLY);
        ASSERT_NE(m_dict->GetZezo(), nullptr);
        // The module of the kind got the calls, with both dictionaries.
        const std::string calls = kit.Calls();
        EXPECT_NE(calls.find("WFOpenMdt(" + base.WinDir() + "\\Dict\\ru)"), std::string::npos) << calls;
        EXPECT_NE(calls.find("WFOpenUdr(" + base.WinDir() + "\\Dict\\alt)"), std::string::npos) << calls;
        Forget();
        EXPECT_EQ(m_db->Close(base.Ini()), S_OK);
    }
}

TEST_F(AccMultyDbWordsTest, AnEmptyMainDictionaryLoadsNoKit)
{
    zezotest::FakeKit kit("fakekit", "Zezo_wf.so");
    ClTestBase base;
    base.Edit("<BaseDir>\\Dict\\ru", "");
    Open(base, ACC_MULTY_MORPH_ONLY);
    EXPECT_EQ(m_dict->GetZezo(), nullptr);
    EXPECT_EQ(kit.Calls(), "");
    EXPECT_EQ(Documents("первый"), std::vector<uint32_t>{1});
}

}  // namespace
