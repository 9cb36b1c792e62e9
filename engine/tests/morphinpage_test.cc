// In-page errors of the word store's mapped files: each file is cut short
// on disk after the store opened it, so reading its lost pages faults. The
// I/O error box is answered Ignore, and the read then counts as not found:
// no word, no index entry, no positions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "classlib/services/tests/boxdouble.h"
#include "common/model/inpage.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/wordindex/morphfiles.h"
#include "engine/tests/morphkit.h"
#include "recdb/tests/containerkit.h"

namespace {

using morphtest::Build;
using morphtest::Id;

class MorphInPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestResetInPageAbort();
        ClWordIndexSource source;
        for (uint32_t w = 1; w <= 2000; ++w) {
            source.m_words.push_back({"word" + std::to_string(w), {0, w}});
            source.m_documents.push_back({w, 0, {{{0, w}, {w, w + 1}}}});
        }
        std::string why;
        ASSERT_EQ(WordIndexWriteFiles(Build(source), morphtest::FolderOf(m_temp.Path()), &why), 0) << why;
        m_store = new ACCESS_MORPH;
        ASSERT_EQ(m_store->_OpenDb(morphtest::FolderOf(m_temp.Path()).c_str(), ACC_OPEN_READ, 0), 1);
    }
    void TearDown() override
    {
        m_store->Release();
        TestResetInPageAbort();
    }
    void Cut(const char* name, off_t size) { ASSERT_EQ(::truncate((m_temp.Path() + name).c_str(), size), 0); }

    containertest::TempFolder m_temp;
    ACCESS_MORPH* m_store = nullptr;
};

TEST_F(MorphInPageTest, LostPagesOfTheFilesCountAsNotFound)
{
    ASSERT_NE(m_store->FindFolderByName("word1999", 1), 0u);
    ASSERT_TRUE(m_store->CheckFolderId(Id(0, 1999)));
    ClScriptedBoxes boxes(IDIGNORE);

    Cut(kMorphVocName, kVocBlockTableSize);
    EXPECT_EQ(m_store->FindFolderByName("word1999", 1), 0u);
    Cut(kMorphWrdName, kWrdHeader);
    EXPECT_FALSE(m_store->CheckFolderId(Id(0, 1999)));
    EXPECT_FALSE(boxes.m_calls.empty());
}

TEST_F(MorphInPageTest, LostCoordinateBlocksGiveNoPositions)
{
    std::unique_ptr<SEARCH_CON> con(m_store->CreateSearchCon(Id(0, 1999), nullptr));
    ASSERT_NE(con, nullptr);
    ClScriptedBoxes boxes(IDIGNORE);
    Cut(kMorphCrdName, 0);
    con->LoadCoords();
    EXPECT_EQ(con->GetNextCoord(0), 0xFFFFFFFFu);
    EXPECT_FALSE(boxes.m_calls.empty());
}

}  // namespace
