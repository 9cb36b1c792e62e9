// The base definition file: the forms in which its sections are found, the
// cleaning of values, the reference books it declares (one definition and
// one store per key, however many attributes name it), the built-in
// attributes, the saved open mode, and each refusal with its codes.
#include <gtest/gtest.h>

#include "classlib/services/errchain.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/attrib/defparam.h"
#include "engine/attrib/refbookinfo.h"
#include "engine/tests/attribkit.h"
#include "engine/tests/storekit.h"

namespace {

using attribtest::ClDefOnlyStore;
using attribtest::ClFakeRefBook;
using enginetest::ChainCodes;

class DefinitionTest : public ::testing::Test {
protected:
    void SetUp() override { CleareError(); }
    void TearDown() override
    {
        // This runs before the members are destroyed, so the store goes while the folder and the
        // fake makers still exist.
        if (m_store)
            m_store->Release();
        CleareError();
    }
    // Reads text as a definition in mode; the store stays for the checks.
    int Read(const std::string& text, ACC_OPEN_FLAG mode = ACC_OPEN_DEFAULT)
    {
        // A second Read in the same test goes to the same store; the test of CloseDb needs that to
        // see which reference books outlive a close.
        if (!m_store)
            m_store = new ClDefOnlyStore;
        const std::string path = attribtest::WriteFile(m_folder, "Attrib.def", text);
        return m_store->ReadDefinition(path.c_str(), mode);
    }

    containertest::TempFolder m_folder;
    attribtest::FakeRefBookMakers m_makers;
    ClDefOnlyStore* m_store = nullptr;
};

// The odd values are deliberate inputs: blanks and ";" comments to be cleaned off, a book mode of
// 7, and two attributes that name the same book. Only Date has a sort type and file, and "AltDict"
// is left out, so the checks can tell what a missing key reads as.
const char kNested[] =
    "[Global]\n"
    "OpenMode=2\n"
    "[Global\\RefBooks\\Rubrics]\n"
    "RefBook=RubricsPath\n"
    "TypeRefBook=1\n"
    "OpenMode=7\n"
    "RefBookTitle=  Рубрики ; the default title\n"
    "FolderUniqe=1\n"
    "[Global\\Attributes\\Rubric]\n"
    "TypeId=  12 ; comment\n"
    "TypeName=Рубрика\n"
    "Type=1\n"
    "ValueStg=2\n"
    "RefBook=Rubrics\n"
    "[Global\\Attributes\\Heading]\n"
    "TypeId=13\n"
    "Type=1\n"
    "ValueStg=0\n"
    "RefBook=Rubrics\n"
    "[Global\\Attributes\\Date]\n"
    "TypeId=9\n"
    "Type=3\n"
    "ValueStg=1\n"
    "SortType=1\n"
    "FileSort=SDate.dat\n"
    "[Global\\Dicts]\n"
    "MainDict=MorphMain\n"
    "SynDict=Syn\n";

TEST_F(DefinitionTest, NestedSectionsReadWithReferenceBooksAndBuiltIns)
{
    ASSERT_TRUE(Read(kNested));
    EXPECT_TRUE(ChainCodes().empty());
    EXPECT_EQ(m_store->GetSaveOpenFlags(), ACC_OPEN_EDIT);
    EXPECT_STREQ(m_store->GetMainDictKey(), "MorphMain");
    // A key missing from the file reads as an empty string, not as null.
    EXPECT_STREQ(m_store->GetAltDictKey(), "");
    EXPECT_STREQ(m_store->GetSynDictKey(), "Syn");

    ClAttribBase* rubric = m_store->FindAttrib(12);
    ASSERT_NE(rubric, nullptr);
    EXPECT_STREQ(rubric->GetTypeName(), "Рубрика");
    EXPECT_EQ(rubric->GetDirStg(), DIR_STG_ID32);
    // The section has no "StorageId"; 0xFFFF stands for that.
    EXPECT_EQ(rubric->GetStorageId(), 0xFFFF);

    // Two attributes share one definition and one store.
    ASSERT_EQ(m_store->GetRefBookList().GetSize(), 1);
    ClRefBookInfo* book = m_store->GetRefBookList().GetAt(0);
    EXPECT_STREQ(book->pGetKeySection(), "Rubrics");
    EXPECT_STREQ(book->pGetKeyPathRefBook(), "RubricsPath");
    // The mode 7 written in the book's section is not kept; it reads back as the default mode.
    EXPECT_EQ(book->GetOpenMode(), ACC_OPEN_DEFAULT);
    EXPECT_STREQ(book->GetDefaultTitle(), "Рубрики");
    EXPECT_EQ(book->GetFolderUniqe(), 1);
    ASSERT_EQ(ClFakeRefBook::s_made.size(), 1u);
    // Both attributes must hold the very same object: with a store each, changes made through one
    // would not be seen through the other.
    EXPECT_EQ(m_store->FindAttrib(13)->GetAccRefBook(), book->pGetAccFldr());
    EXPECT_EQ(rubric->GetAccRefBook()->GetRefBookInfo(), book);

    // The file's attributes in order, then the built-in ones it lacks; the
    // sort list holds the file's sorted attributes only.
    const ClAttribList& list = m_store->GetAttribList();
    std::vector<int> ids;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        ids.push_back(list.GetAt(i)->GetTypeId());
    EXPECT_EQ(ids, (std::vector<int>{12, 13, 9, 1, 4, 6, 7}));
    ASSERT_EQ(m_store->pGetSortFileAttribList()->GetSize(), 1);
    EXPECT_EQ(m_store->pGetSortFileAttribList()->GetAt(0)->GetTypeId(), 9);
    ClAttribBase* path = m_store->FindAttrib(ATTR_ID_PATH);
    EXPECT_EQ(path->GetType(), ATTR_TYPE_FILE);
    EXPECT_STREQ(path->GetKeyStorage(), "FileStorage");
    EXPECT_EQ(path->GetStorageId(), 1);
    // The built-in title has a sort file name although the sort list above holds only attribute 9,
    // so a file name alone does not tell that an attribute is in that list.
    EXPECT_STREQ(m_store->FindAttrib(ATTR_ID_TITLE)->GetSortFile(), "SName.dat");
}

// Sections found through keys of the root that refer to them.
TEST_F(DefinitionTest, SectionsFoundThroughKeysOfTheRoot)
{
    // The value in brackets names a section at the top level, and the attributes are then its
    // subsections: "Attributes=[AttrDefs]" leads to "[AttrDefs\Title]". Without such a key a
    // top-level section is not found, as the refusals below show.
    ASSERT_TRUE(Read("[Global]\n"
                     "Attributes=[AttrDefs]\n"
                     "Dicts=[DictKeys]\n"
                     "[AttrDefs\\Title]\n"
                     "TypeId=1\n"
                     "Type=1\n"
                     "ValueStg=1\n"
                     "[DictKeys]\n"
                     "AltDict=Alt\n"))
        << ::testing::PrintToString(ChainCodes());
    // The file declares id 1 itself and gives no "SortType", which reads as 0.
    EXPECT_EQ(m_store->FindAttrib(1)->GetSortType(), 0);
    EXPECT_STREQ(m_store->GetAltDictKey(), "Alt");
    // Without "OpenMode" in the file, a read in mode 0 saves 1.
    EXPECT_EQ(m_store->GetSaveOpenFlags(), ACC_OPEN_READ);
}

TEST_F(DefinitionTest, OpenModeRules)
{
    // The caller's mode wins unless it is the default: with "OpenMode=1" in the file and a caller
    // asking for edit, edit is saved. In default mode the file's value counts, and with neither
    // the saved mode is read.
    const struct {
        const char* fileMode;
        ACC_OPEN_FLAG mode;
        ACC_OPEN_FLAG saved;
    } cases[] = {
        {"OpenMode=2\n", ACC_OPEN_DEFAULT, ACC_OPEN_EDIT},
        {"", ACC_OPEN_DEFAULT, ACC_OPEN_READ},
        {"OpenMode=1\n", ACC_OPEN_EDIT, ACC_OPEN_EDIT},
        {"", ACC_OPEN_EDIT, ACC_OPEN_EDIT},
    };
    for (const auto& c : cases) {
        ClDefOnlyStore* store = new ClDefOnlyStore;
        const std::string path = attribtest::WriteFile(
            m_folder, "Modes.def",
            std::string("[Global]\n") + c.fileMode + "[Global\\Attributes\\T]\nTypeId=1\nType=1\nValueStg=1\n");
        // EXPECT and not ASSERT, since an early return from the test would skip the Release below
        // and leak this row's store.
        EXPECT_TRUE(store->ReadDefinition(path.c_str(), c.mode));
        EXPECT_EQ(store->GetSaveOpenFlags(), c.saved) << c.fileMode << " mode " << c.mode;
        store->Release();
    }
}

TEST_F(DefinitionTest, RefusalsWithTheirCodes)
{
    // The codes run from the cause outward. A book of kind 9 starts with 8059, the code
    // CreateRefBook leaves for a kind it cannot make, and every row ends with 8051. An undeclared
    // book and a book without its path give the same codes, so the chain does not tell those two
    // apart.
    const struct {
        const char* name;
        const char* text;
        std::vector<uint16_t> codes;
    } cases[] = {
        // A top-level section that no key of the root refers to is not found.
        {"top level", "[Global]\n[Attributes\\T]\nTypeId=1\nType=1\n", {8051}},
        {"no attribute", "[Global]\n[Global\\Attributes]\nX=1\n", {8063, 8051}},
        {"kind 9",
         "[Global]\n[Global\\RefBooks\\B]\nRefBook=P\nTypeRefBook=9\n"
         "[Global\\Attributes\\T]\nTypeId=20\nType=1\nValueStg=0\nRefBook=B\n",
         {8059, 8051, 8061, 8051}},
        {"empty RefBook key",
         "[Global]\n[Global\\RefBooks\\B]\nTypeRefBook=1\n"
         "[Global\\Attributes\\T]\nTypeId=20\nType=1\nValueStg=0\nRefBook=B\n",
         {8051, 8061, 8051}},
        {"book not declared",
         "[Global]\n[Global\\RefBooks\\B]\nRefBook=P\nTypeRefBook=1\n"
         "[Global\\Attributes\\T]\nTypeId=20\nType=1\nValueStg=0\nRefBook=Other\n",
         {8051, 8061, 8051}},
        {"sort type without file", "[Global]\n[Global\\Attributes\\T]\nTypeId=20\nType=2\nSortType=1\n", {8028, 8051}},
        {"type 7", "[Global]\n[Global\\Attributes\\T]\nTypeId=20\nType=7\n", {8054, 8051}},
        {"no type id", "[Global]\n[Global\\Attributes\\T]\nTypeId= ; none\nType=1\n", {8052, 8051}},
    };
    for (const auto& c : cases) {
        // The whole chain is compared, so codes left by the row before would fail this one.
        CleareError();
        ClDefOnlyStore* store = new ClDefOnlyStore;
        const std::string path = attribtest::WriteFile(m_folder, "Bad.def", c.text);
        EXPECT_FALSE(store->ReadDefinition(path.c_str(), ACC_OPEN_READ)) << c.name;
        EXPECT_EQ(ChainCodes(), c.codes) << c.name;
        store->Release();
    }
    CleareError();
    ClDefOnlyStore* store = new ClDefOnlyStore;
    // A file that is not there leaves 8053 alone, without the 8051 that closes every refusal of a
    // file's contents above.
    EXPECT_FALSE(store->ReadDefinition((m_folder.Path() + "Missing.def").c_str(), ACC_OPEN_READ));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8053}));
    store->Release();
}

TEST_F(DefinitionTest, SortTypeZeroNeedsNoFileAndTypeFiveReadsItsStorage)
{
    ASSERT_TRUE(Read("[Global]\n"
                     "[Global\\Attributes\\File]\nTypeId=30\nType=5\nValueStg=1\nStorage=Pics\nStorageId=3\n"
                     "SortType=0\nDefaultSort=1\n"
                     "[Global\\Attributes\\Num]\nTypeId=31\nType=4\nSortType=2\nDefaultSort=1\nFileSort=N.dat\n"
                     "IdleCacheFlag=1\n"));
    ClAttribBase* file = m_store->FindAttrib(30);
    EXPECT_STREQ(file->GetKeyStorage(), "Pics");
    EXPECT_EQ(file->GetStorageId(), 3);
    // "DefaultSort=1" has no effect beside "SortType=0"; attribute 31, with sort type 2 and a
    // file, keeps it. Sort type 0 also needs no "FileSort", where type 1 without one is refused
    // with 8028.
    EXPECT_FALSE(file->IsDefaultSort());
    ClAttribBase* number = m_store->FindAttrib(31);
    // A missing "ValueStg" reads as 0.
    EXPECT_EQ(number->GetDirStg(), DIR_STG_ID16);
    EXPECT_TRUE(number->IsDefaultSort());
    EXPECT_EQ(number->GetIdleCacheFlag(), 1);
}

// Each attribute has a book of its own, A before B, so in the tests below s_made[0] is the store
// of A and s_made[1] that of B.
const char kTwoBooks[] =
    "[Global]\n"
    "[Global\\RefBooks\\A]\nRefBook=PathA\nTypeRefBook=1\n"
    "[Global\\RefBooks\\B]\nRefBook=PathB\nTypeRefBook=2\nOpenMode=1\n"
    "[Global\\Attributes\\First]\nTypeId=20\nType=1\nValueStg=0\nRefBook=A\n"
    "[Global\\Attributes\\Second]\nTypeId=21\nType=2\nValueStg=3\nRefBook=B\n";

TEST_F(DefinitionTest, FlushAndUndoCountOnlyOneAsSuccess)
{
    ASSERT_TRUE(Read(kTwoBooks));
    ASSERT_EQ(ClFakeRefBook::s_made.size(), 2u);
    EXPECT_TRUE(m_store->DbFlush());
    EXPECT_TRUE(m_store->DbUndo());
    // A failed flush answers -1, whose lowest bit is set: still a failure.
    for (int failed : {-1, 0}) {
        // The flush fails in the second book and the undo in the first, so the other book's
        // success must not hide either failure. Each answer is set back to 1 before the next
        // round, or the later checks would fail for the wrong reason.
        ClFakeRefBook::s_made[1]->m_flush = failed;
        EXPECT_FALSE(m_store->DbFlush()) << failed;
        ClFakeRefBook::s_made[1]->m_flush = 1;
        ClFakeRefBook::s_made[0]->m_undo = failed;
        EXPECT_FALSE(m_store->DbUndo()) << failed;
        ClFakeRefBook::s_made[0]->m_undo = 1;
    }
}

TEST_F(DefinitionTest, CloseClosesBooksFromTheLastAttributeAndEmptiesTheLists)
{
    ASSERT_TRUE(Read(kTwoBooks));
    EXPECT_TRUE(m_store->CloseDb());
    // First uses A and Second uses B; walking the attributes from the end closes B, then A.
    EXPECT_EQ(ClFakeRefBook::s_closed, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(m_store->GetAttribList().GetSize(), 0);
    EXPECT_EQ(m_store->pGetSortFileAttribList()->GetSize(), 0);
    // The definitions stay; a second reading takes them again, file unread.
    EXPECT_EQ(m_store->GetRefBookList().GetSize(), 2);
    ASSERT_TRUE(Read(kTwoBooks));
    // Still two: the second reading made no new stores, and attribute 21 is given the object made
    // for B the first time. Closing a book therefore must not destroy it while its definition
    // stays.
    EXPECT_EQ(ClFakeRefBook::s_made.size(), 2u);
    EXPECT_EQ(m_store->FindAttrib(21)->GetAccRefBook(), ClFakeRefBook::s_made[1]);
}

TEST_F(DefinitionTest, WordIndexBookIsMadeAsTheWordDictionaryStore)
{
    ASSERT_TRUE(Read("[Global]\n[Global\\RefBooks\\Words]\nRefBook=MorphPath\nTypeRefBook=5\nMorphVersion=V2\n"
                     "[Global\\Attributes\\W]\nTypeId=20\nType=1\nValueStg=3\nRefBook=Words\n"));
    ClRefBookInfo* book = m_store->GetRefBookList().GetAt(0);
    EXPECT_STREQ(book->GetMorphVersion(), "V2");
    // dynamic_cast gives null for an object of another class, so this checks what kind 5 was made
    // as, which a plain test of the pointer would not.
    EXPECT_NE(dynamic_cast<ACCESS_MORPH*>(book->pGetAccFldr()), nullptr);
    EXPECT_EQ(book->pGetAccFldr()->GetRefBookInfo(), book);
}

TEST(RefineParamString, CleansInPlace)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  12 ; comment", "12"}, {"a b  ", "a b"}, {";all comment", ""}, {"", ""}, {"   ", ""},
    };
    for (const auto& c : cases) {
        // The cleaning writes into its argument, so each literal is copied first.
        std::string text = c.in;
        // The check is on the returned pointer; nothing here promises that it is the start of the
        // buffer, so callers should use the result. Blanks inside a value stay: "a b  " becomes "a
        // b".
        EXPECT_STREQ(RefineParamString(text.data()), c.out) << c.in;
    }
    EXPECT_EQ(RefineParamString(nullptr), nullptr);
}

TEST(RefBookInfo, KindsOutsideTheTableAreRefused)
{
    CleareError();
    ClRefBookInfo info;
    // One object serves all three kinds, and the chain is not cleared between them, so each
    // refusal adds its own 8059.
    for (int kind : {0, 9, -1}) {
        info.SetTypeRefBook(kind);
        EXPECT_EQ(info.CreateRefBook(), nullptr);
    }
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8059, 8059, 8059}));
    CleareError();
    EXPECT_EQ(ClRefBookInfo::SetRefBookMaker(9, nullptr), nullptr);
}

TEST(RefBookInfoArr, KeysAreUniqueAndCaseSensitive)
{
    ClRefBookInfoArr books;
    auto make = [](const char* key) {
        auto* info = new ClRefBookInfo;
        info->SetKeySection(key);
        return info;
    };
    EXPECT_EQ(books.Add(make("A")), 0);
    EXPECT_EQ(books.Add(make("a")), 1);
    ClRefBookInfo* again = make("A");
    // Add answers the new element's index, or -1 for a key already there. A refused definition
    // still belongs to the caller, hence the delete below; the accepted ones are left to the
    // array.
    EXPECT_EQ(books.Add(again), -1);
    delete again;
    EXPECT_STREQ(books.FindRefBookInfo("a")->pGetKeySection(), "a");
    EXPECT_EQ(books.FindRefBookInfo("B"), nullptr);
}

}  // namespace
