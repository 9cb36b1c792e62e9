// Item lists over the fixture base: its classifier's folders and documents
// (attached for each test) and its documents' values and sort files.
// Filling with and without folding and handles, the selection walk, every
// order the views ask for with its answer (S_OK, S_FALSE when the folders
// fall back, E_FAIL), and the orders that subtracting keys would get
// wrong: negative numbers, ranks of 0x7FFFFFFF and of an absent document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/tests/boxdouble.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/folders/dbdocmark.h"
#include "engine/lists/engitemlist.h"
#include "engine/store/refbookid.h"
#include "engine/tests/basekit.h"
#include "engine/tests/storekit.h"

namespace {

using basetest::ClTestBase;

class EngItemListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_base.Set("OrvDbEditMode", "1");
        ASSERT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK)
            << ::testing::PrintToString(enginetest::ChainCodes());
        m_attrib = m_db->pGetAccAttr();
        ASSERT_EQ(m_db->hGetAccFldr(13, &m_classifier), S_OK);
        m_root = m_classifier->GetRootFolder();
        ASSERT_NE(m_root, 0u);
    }
    void TearDown() override
    {
        if (m_classifier)
            m_classifier->Release();
        m_db->Release();
        CleareError();
    }
    uint32_t Folder(const char* name, uint32_t parent)
    {
        const uint32_t folder = m_classifier->CreateFolder(name, EMPTY_BOOK_ID);
        EXPECT_NE(folder, 0u) << name;
        EXPECT_TRUE(m_classifier->AttachSubFolder(parent, folder));
        return folder;
    }
    uint32_t Doc(ClDocId id, uint32_t folder)
    {
        const uint32_t record = m_classifier->CreateDoc(id);
        EXPECT_NE(record, 0u);
        if (folder) {
            EXPECT_TRUE(m_classifier->AttachDoc(folder, record));
        }
        return record;
    }
    // The display order: folder names, or document numbers.
    std::vector<std::string> Shown(const ClEngItemList& list)
    {
        // A folder store answers nothing while an error is pending.
        CleareError();
        std::vector<std::string> shown;
        for (int p = 0; p < list.GetSize(); ++p)
            shown.push_back(list.IsFolder(p) ? m_classifier->GetFolderName(list.GetHandle(p))
                                             : std::to_string(list.GetDocId(p)->GetArtId()));
        return shown;
    }
    // A folder with three sub-folders and (unless not asked for) the
    // fixture's four documents.
    uint32_t Filled(bool documents = true)
    {
        const uint32_t folder = Folder("Папка", m_root);
        for (const char* name : {"Вторая", "альфа", "Бета"})
            Folder(name, folder);
        for (uint32_t n : {3u, 1u, 4u, 2u})
            if (documents)
                Doc(ClDocId(n, 0), folder);
        return folder;
    }
    // The sub-folders of Filled as every order but by name shows them: by
    // their order numbers (all equal, so as made) when the tree keeps
    // them, else by name.
    std::vector<std::string> FoldersByOrder()
    {
        if (m_classifier->IsOrderActual())
            return {"Вторая", "альфа", "Бета"};
        return {"альфа", "Бета", "Вторая"};
    }

    ClTestBase m_base;
    ClScriptedBoxes m_boxes{IDCANCEL};
    CAccMultyDB* m_db = CAccMultyDB::CreateInstance();
    ACCESS_DOC_ATTRIBUTES* m_attrib = nullptr;
    ACCESS_FOLDER* m_classifier = nullptr;
    uint32_t m_root = 0;
};

TEST_F(EngItemListTest, AnEmptyFolderGivesAnEmptyList)
{
    ClEngItemList list;
    ASSERT_EQ(list.Create(m_attrib, m_classifier, Folder("Пусто", m_root), 1), S_OK);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.SetIndex(1, 0), S_OK);
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), 0);
    // Filled once only.
    EXPECT_EQ(list.Create(m_attrib, m_classifier, m_root, 1), S_OK);
    EXPECT_EQ(list.Create(m_attrib, m_classifier, m_root, 1), E_FAIL);
}

TEST_F(EngItemListTest, FoldingMakesOneItemOfEachDocument)
{
    // Document 1 whole and at a sub-position, document 9 unknown to the base.
    ClDocIdArr ids;
    DBA_ARRAY handles;
    for (const auto& [id, handle] : std::vector<std::pair<ClDocId, uint32_t>>{
             {ClDocId(2, 0), 20}, {ClDocId(1, 5), 11}, {ClDocId(9, 0), 90}, {ClDocId(1, 0), 10}}) {
        ids.Add(id);
        handles.Add(handle);
    }
    const struct {
        const char* m_name;
        bool m_handles;
        int m_fold;
        std::vector<ClDocId> m_items;
        std::vector<std::vector<uint32_t>> m_itemHandles;
    } cases[] = {
        {"fold", true, 1, {ClDocId(1, 5), ClDocId(2, 0)}, {{11, 10}, {20}}},
        {"no fold", true, 0, {ClDocId(2, 0), ClDocId(1, 5), ClDocId(1, 0)}, {{20}, {11}, {10}}},
        {"fold without handles", false, 1, {ClDocId(1, 5), ClDocId(2, 0), ClDocId(9, 0)}, {{}, {}, {}}},
        {"ids only", false, 0, {ClDocId(2, 0), ClDocId(1, 5), ClDocId(9, 0), ClDocId(1, 0)}, {{}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        ClEngItemList list;
        ASSERT_EQ(list.Create(m_attrib, &ids, c.m_handles ? &handles : nullptr, nullptr, nullptr, c.m_fold), S_OK);
        ASSERT_EQ(list.GetSize(), static_cast<int>(c.m_items.size()));
        EXPECT_EQ(list.GetDocsNum(), list.GetSize());
        for (int p = 0; p < list.GetSize(); ++p) {
            EXPECT_EQ(*list.GetDocId(p), c.m_items[static_cast<size_t>(p)]);
            const uint32_t* itemHandles = nullptr;
            const int count = list.GetHandles(p, &itemHandles);
            EXPECT_EQ(std::vector<uint32_t>(itemHandles, itemHandles + count), c.m_itemHandles[static_cast<size_t>(p)]);
            EXPECT_EQ(list.GetHandle(p), count ? itemHandles[0] : 0u);
            EXPECT_EQ(list.GetItemPos(p), p);
            EXPECT_EQ(list.FindItem(p), p);
        }
        EXPECT_EQ(list.FindItem(list.GetSize()), -1);
    }
    DBA_ARRAY shorter;
    shorter.Add(1);
    ClEngItemList list;
    EXPECT_EQ(list.Create(m_attrib, &ids, &shorter, nullptr, nullptr, 1), E_FAIL);
}

TEST_F(EngItemListTest, SelectingEverythingTwiceCountsOnce)
{
    ClEngItemList list;
    ASSERT_EQ(list.Create(m_attrib, m_classifier, Filled(), 1), S_OK);
    ASSERT_EQ(list.GetFoldersNum(), 3);
    ASSERT_EQ(list.GetDocsNum(), 4);
    for (int round = 0; round < 2; ++round) {
        list.Select(-1, 1);
        EXPECT_EQ(list.GetSelectedFoldersNum(), 3);
        EXPECT_EQ(list.GetSelectedDocsNum(), 4);
    }
    list.Select(0, 0);
    list.Select(0, 0);
    list.Select(5, 0);
    EXPECT_EQ(list.GetSelectedFoldersNum(), 2);
    EXPECT_EQ(list.GetSelectedDocsNum(), 3);
    std::vector<int> walked;
    for (int position = list.GetFirstSelectedItemPosition(); position;)
        walked.push_back(list.GetNextSelectedItem(&position));
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 4, 6}));
    int past = 99;
    list.GetNextSelectedItem(&past);
    EXPECT_EQ(past, 0);
    list.Select(-1, 0);
    EXPECT_EQ(list.GetSelectedFoldersNum() + list.GetSelectedDocsNum(), 0);
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), 0);
}

TEST_F(EngItemListTest, OrdersByAttribute)
{
    const uint32_t folder = Filled();
    const struct {
        int m_type;
        HRESULT m_result;
        std::vector<std::string> m_documents;
    } cases[] = {
        {10, S_FALSE, {"3", "2", "4", "1"}},  // no text first; "антонов" before "Борисов"
        {11, S_FALSE, {"2", "1", "4", "3"}},  // -5, 30, 100, none (0x70000000)
        {17, S_FALSE, {"2", "4", "1", "3"}},  // 31.12.1999, 20.02.2001, 15.03.2001, none
        {5, S_OK, {"2", "4", "1", "3"}},      // 10, 20, 30, none (0x0FFFFFFF)
        {12, S_FALSE, {"3", "4", "1", "2"}},  // absent (all ones), 1, 3, 0x7FFFFFFF
        {8, S_FALSE, {"4", "3", "2", "1"}},   // rank 1, then rank 2 by the order file
        {4, E_FAIL, {}},                      // file paths: no value kind to sort
        {99, E_FAIL, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_type);
        ClEngItemList list;
        ASSERT_EQ(list.Create(m_attrib, m_classifier, folder, 1), S_OK);
        const HRESULT expected = c.m_result == S_OK && !m_classifier->IsOrderActual() ? S_FALSE : c.m_result;
        EXPECT_EQ(list.SetIndex(c.m_type, 0), expected);
        if (FAILED(expected))
            continue;
        std::vector<std::string> shown = FoldersByOrder();
        shown.insert(shown.end(), c.m_documents.begin(), c.m_documents.end());
        EXPECT_EQ(Shown(list), shown);
    }
    // By name: the folders' names, the documents' titles by their sort file.
    ClEngItemList list;
    ASSERT_EQ(list.Create(m_attrib, m_classifier, folder, 1), S_OK);
    EXPECT_EQ(list.SetIndex(1, 0), S_OK);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"альфа", "Бета", "Вторая", "2", "1", "3", "4"}));
}

TEST_F(EngItemListTest, FoldersWithoutDatesFallBack)
{
    ClEngItemList list;
    ASSERT_EQ(list.Create(m_attrib, m_classifier, Filled(false), 1), S_OK);
    ASSERT_FALSE(m_classifier->IsDateActual());
    EXPECT_EQ(list.SetIndex(2, 0), S_FALSE);
    EXPECT_EQ(Shown(list), FoldersByOrder());
    EXPECT_EQ(list.SetIndex(1, 0), S_OK);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"альфа", "Бета", "Вторая"}));
    // The mixed order needs the folders' order numbers.
    EXPECT_EQ(list.SetIndex(5, 1), m_classifier->IsOrderActual() ? S_OK : E_FAIL);
    EXPECT_EQ(list.SetIndex(10, 1), E_FAIL);
}

TEST_F(EngItemListTest, FoldersComeBackInFrontAfterTheMixedOrder)
{
    const uint32_t folder = Filled(false);
    // A document part at a sub-position: its group key in the mixed
    // order is negative.
    Doc(ClDocId(2, 5), folder);
    Doc(ClDocId(1, 0), folder);
    ClEngItemList list;
    ASSERT_EQ(list.Create(m_attrib, m_classifier, folder, 1), S_OK);
    if (!m_classifier->IsOrderActual())
        GTEST_SKIP() << "the classifier keeps no order numbers";
    ASSERT_EQ(list.SetIndex(5, 1), S_OK);
    EXPECT_EQ(Shown(list)[0], "2");
    EXPECT_EQ(list.SetIndex(10, 0), S_FALSE);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"Вторая", "альфа", "Бета", "2", "1"}));
}

const char* NameOf(int position, long user)
{
    static const char* const names[] = {"", "", "", "ж", "Б", nullptr, "а"};
    return position < 7 && user == 7 ? names[position] : "?";
}

uint32_t MinusPosition(int position, long)
{
    return static_cast<uint32_t>(-position);
}

TEST_F(EngItemListTest, OrdersByTheCallersValues)
{
    ClEngItemList list;
    ASSERT_EQ(list.Create(m_attrib, m_classifier, Filled(), 1), S_OK);
    // The folder lists its documents by id: positions 3-6 are 1, 2, 3, 4.
    EXPECT_EQ(list.SetIndex(NameOf, 7), S_FALSE);
    std::vector<std::string> shown = Shown(list);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 3, shown.end()), (std::vector<std::string>{"3", "4", "2", "1"}));
    // Minus the positions of the order just made.
    EXPECT_EQ(list.SetIndex(MinusPosition, 0), S_FALSE);
    shown = Shown(list);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 3, shown.end()), (std::vector<std::string>{"1", "2", "4", "3"}));

    ClEngItemList documents;
    ClDocIdArr ids;
    ids.Add(ClDocId(1, 0));
    ids.Add(ClDocId(2, 0));
    ASSERT_EQ(documents.Create(m_attrib, &ids, nullptr, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(documents.SetIndex(MinusPosition, 0), S_OK);
    EXPECT_EQ(documents.GetDocId(0)->GetArtId(), 2u);
}

TEST_F(EngItemListTest, BookmarksByNameOrElseTheirDocumentsTitle)
{
    ACCESS_FOLDER* store = nullptr;
    ASSERT_EQ(m_db->hGetAccFldr(15, &store), S_OK);
    auto* marks = dynamic_cast<DB_DOC_MARK*>(store);
    ASSERT_NE(marks, nullptr);
    const uint32_t root = marks->GetRootFolder();
    const uint32_t sub = marks->CreateFolder("Папка", EMPTY_BOOK_ID);
    ASSERT_TRUE(marks->AttachSubFolder(root, sub));
    // Names: one given, one empty, one never set, one given.
    const struct {
        uint32_t m_doc;
        const char* m_name;
    } bookmarks[] = {{1, "Закладка"}, {2, ""}, {3, nullptr}, {4, "альфа"}};
    for (const auto& b : bookmarks) {
        const ClDocId target(b.m_doc, 0);
        const uint32_t mark = marks->CreateBookMark(root, &target, "p", 1);
        ASSERT_NE(mark, 0u) << ::testing::PrintToString(enginetest::ChainCodes());
        if (b.m_name) {
            ASSERT_TRUE(marks->SetBookMarkName(mark, b.m_name));
        }
    }
    ClEngItemList list;
    ASSERT_EQ(list.Create(m_attrib, marks, root, 0), S_OK);
    ASSERT_EQ(list.GetDocsNum(), 4);
    // S_OK although the folders have no order of this attribute.
    EXPECT_EQ(list.SetIndex(15, 0), S_OK);
    std::vector<uint32_t> shown;
    for (int p = 1; p < list.GetSize(); ++p)
        shown.push_back(list.GetDocId(p)->GetArtId());
    // "альфа", "второй" (title), "Закладка", "Третий" (title).
    EXPECT_EQ(shown, (std::vector<uint32_t>{4, 2, 1, 3}));
    store->Release();
}

TEST_F(EngItemListTest, AFolderThatCannotBeListedRecords4400)
{
    ClEngItemList list;
    CleareError();
    EXPECT_EQ(list.Create(m_attrib, nullptr, m_root, 1), E_FAIL);
    EXPECT_EQ(enginetest::ChainCodes(), std::vector<uint16_t>{4400});
    // Folders without their store cannot be ordered.
    DBA_ARRAY folders;
    folders.Add(m_root);
    ClEngItemList orphans;
    ASSERT_EQ(orphans.Create(m_attrib, nullptr, nullptr, nullptr, &folders, 0), S_OK);
    EXPECT_EQ(orphans.SetIndex(1, 0), E_FAIL);
    EXPECT_EQ(orphans.SetIndex(NameOf, 7), E_FAIL);
}

}  // namespace
