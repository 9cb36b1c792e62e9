// The container links of a maker-made folder store: "FolderFolder" walks
// from a folder to every parent whose sub-folder index holds it, and
// "FolderField" from a document record to the folders whose document
// index holds it. Both open the key of their name's number in the link
// vocabulary; the store ends sound for the checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/folders/namefield.h"
#include "engine/tests/storekit.h"
#include "recdb/dbl.h"
#include "recdb/dblinkclass.h"

namespace {

using enginetest::StoreTest;

class FolderLinks : public StoreTest {
protected:
    // A new Folder record of that name; its address.
    uint32_t NewFolder(const char* name)
    {
        DB_NAME_FIELD folderName("FolderName");
        DB_RECORD folder(Db(), "Folder");
        EXPECT_EQ(folder.AddFields({&folderName}), 0);
        EXPECT_EQ(folder.CreateRecord(), 0);
        folderName.AssignField(name, 0);
        EXPECT_EQ(folder.WriteRecord(0), 0);
        return folder.GetDba();
    }
    // Puts member into owner's index of that key.
    void Insert(const char* key, const char* memberType, uint32_t owner, uint32_t member)
    {
        DB_INDEX index(Db(), key, "Folder", memberType);
        ASSERT_EQ(index.OpenIndex(owner), 0);
        ASSERT_EQ(index.InsertRecord(member, 0), 0);
    }
    void Remove(const char* key, const char* memberType, uint32_t owner, uint32_t member)
    {
        DB_INDEX index(Db(), key, "Folder", memberType);
        ASSERT_EQ(index.OpenIndex(owner), 0);
        ASSERT_EQ(index.DeleteRecord(member), 0);
    }
    // The owners the link walks to from source, sorted.
    std::vector<uint32_t> Owners(const char* link, const char* sourceType, uint32_t source)
    {
        DB_LINK_BL walk(Db(), link, 1);
        EXPECT_EQ(walk.SetTypeSource(sourceType), 0);
        EXPECT_EQ(walk.SetTypeTarget("Folder"), 0);
        EXPECT_EQ(walk.OpenConnection(source), 0);
        std::vector<uint32_t> owners;
        for (int step = walk.GetRec(kDblFirst); step == 0; step = walk.GetRec(kDblNext))
            owners.push_back(walk.GetCurrentDba());
        walk.Close();
        std::sort(owners.begin(), owners.end());
        return owners;
    }
};

TEST_F(FolderLinks, ParentsOfAFolderAndFoldersOfADocument)
{
    Make();
    Open(ACC_OPEN_EDIT);
    const uint32_t a = NewFolder("А");
    const uint32_t b = NewFolder("Б");
    const uint32_t c = NewFolder("В");
    Insert("FolderFolder", "Folder", a, b);
    Insert("FolderFolder", "Folder", c, b);
    Insert("FolderFolder", "Folder", a, c);
    const uint32_t doc = m_store->CreateDoc(ClDocId(4, 0));
    ASSERT_NE(doc, 0u);
    Insert("FolderField", "Field", b, doc);
    Insert("FolderField", "Field", c, doc);

    std::vector<uint32_t> ac = {a, c};
    std::sort(ac.begin(), ac.end());
    std::vector<uint32_t> bc = {b, c};
    std::sort(bc.begin(), bc.end());
    EXPECT_EQ(Owners("FolderFolder", "Folder", b), ac);
    EXPECT_EQ(Owners("FolderFolder", "Folder", c), std::vector<uint32_t>{a});
    EXPECT_EQ(Owners("FolderFolder", "Folder", a), std::vector<uint32_t>{});
    EXPECT_EQ(Owners("FolderField", "Field", doc), bc);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    // Undone, so that the checker judges a store whose sub-folder counts
    // and closures agree with its links.
    Remove("FolderFolder", "Folder", a, b);
    Remove("FolderFolder", "Folder", c, b);
    Remove("FolderFolder", "Folder", a, c);
    Remove("FolderField", "Field", b, doc);
    Remove("FolderField", "Field", c, doc);
    EXPECT_EQ(m_store->DbFlush(), 1);
}

// A store without the optional document index has no link of that name.
TEST_F(FolderLinks, TheOptionalLinkIsAbsentWithoutItsIndex)
{
    Make("folderbare", "RefBook", 8);
    Open(ACC_OPEN_READ);
    EXPECT_FALSE(Db()->IsObjectIssue(DB_OBJECT_INDEX, "FolderField"));
    EXPECT_TRUE(Db()->IsObjectIssue(DB_OBJECT_INDEX, "FolderFolder"));
    EXPECT_TRUE(Db()->IsObjectIssue(DB_OBJECT_LINK, "FolderFolder"));
    EXPECT_FALSE(Db()->IsObjectIssue(DB_OBJECT_LINK, "FolderField"));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

}  // namespace
