// The classifier, number and date stores made through the makers of their
// kinds: opened in the default mode they read only (an empty store gets
// its root, titled with the store's own title, through a writable
// reopen); filled for editing, then read back from plain files, NAME.STG
// and the cabinet form. The classifier checks folder ids; the numbers
// store matches number patterns; the dates store shows its folders as
// dates. A classifier's database that cannot open says 7350. Every store
// ends with the checker on its closed files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/tests/folderkit.h"
#include "engine/tests/refbookidkit.h"
#include "engine/tests/refbookkit.h"
#include "engine/tests/storekit.h"

namespace {

using enginetest::ChainCodes;
using refbooktest::Container;
using refbooktest::RefBookTest;

using enginetest::Id;

// Adds nothing to the fixture; it gives these tests their own suite, so that each body runs once
// per container form.
class RefBookContainers : public RefBookTest {};

TEST_P(RefBookContainers, ClassifierReadsItsTreeAndChecksIds)
{
    Make(1, "refbook", "RefBook");
    EXPECT_STREQ(m_store->GetDbName(), "RefBook");
    EXPECT_STREQ(m_store->GetFolderName(m_store->GetRootFolder()), "Корневая папка справочника");
    // Folders get their ids in the order they are made: this one becomes 0/1 and the next, its
    // child, 0/2. The id table below relies on that order.
    const uint32_t law = Folder("Право");
    const uint32_t civil = Folder("Гражданское", law);
    const uint32_t doc = m_store->CreateDoc(ClDocId(7, 0x10000));
    // The document is attached to the child folder only, which matters for the count checked at
    // the end.
    ASSERT_TRUE(m_store->AttachDoc(civil, doc));
    Reopen();

    // Both halves of an id count: 0/1 exists, but 1/1 does not although its low half is in use.
    // 0/3 is the first id not yet given out. The root's id is known and the empty id is not.
    const struct {
        REF_BOOK_ID id;
        bool exists;
    } cases[] = {
        {Id(0, 1), true}, {Id(0, 2), true}, {ROOT_BOOK_ID, true}, {Id(0, 3), false}, {Id(1, 1), false},
        {EMPTY_BOOK_ID, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_store->CheckId(c.id) != 0, c.exists) << c.id.GetHightId() << "/" << c.id.GetLowId();
    const uint32_t found = m_store->FindFolderById(Id(0, 1));
    EXPECT_STREQ(m_store->GetFolderName(found), "Право");
    // The parent has no document of its own, so the 1 comes from its subfolder: the count covers
    // the branch below a folder.
    EXPECT_EQ(m_store->GetNumberSubDocument(found), 1);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
}

TEST_P(RefBookContainers, NumberPatternsMatchAtTheStartOrAtAWord)
{
    Make(2, "refbook", "RefNum");
    EXPECT_STREQ(m_store->GetFolderName(m_store->GetRootFolder()), "Все номера");
    // The names place "12" at the start, inside a longer number, after a space and after a hyphen,
    // so that each matching rule has a name that passes and one that fails.
    for (const char* name : {"12-A", "120", "112", "Order 12", "N 120", "Order-12", "Приказ б-12"})
        Folder(name);
    Reopen();

    // Without a star the pattern must begin the name, in either case: "12" fits "120" but not
    // "112". With a star it may also begin at a word, so "*12" finds "N 120" and "Order-12", while
    // "*20" misses "N 120" because it would start inside a number. A pattern longer than what is
    // left fails, as "1200" does on "120", and a lone star matches nothing.
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"12", "12-A", true},          {"12", "120", true},          {"12", "112", false},
        {"12", "Order 12", false},     {"12-a", "12-A", true},       {"120", "12-A", false},
        {"1200", "120", false},        {"order", "Order 12", true},  {"*12", "Order 12", true},
        {"*12", "N 120", true},        {"*12", "112", false},        {"*12", "12-A", true},
        {"*12", "Order-12", true},     {"*A", "12-A", true},         {"*-12", "Order-12", true},
        {"*-12", "Order 12", false},   {"*-", "12-A", true},         {"*Б-12", "Приказ б-12", true},
        {"*приказ", "Приказ б-12", true}, {"*", "12-A", false},      {"*", "120", false},
        {"*20", "N 120", false},       {"*1200", "N 120", false},
    };
    for (const auto& c : cases) {
        // The lookup is by exact name and apart from the pattern test, so a missing folder stops
        // the test here and is not mistaken for a pattern that does not match.
        const uint32_t folder = m_store->FindFolderByName(c.name, true);
        ASSERT_NE(folder, 0u) << c.name;
        EXPECT_EQ(m_store->FindSubstrInName(folder, c.pattern, 0) != 0, c.matches) << c.pattern << " in " << c.name;
    }

    // The search for the next folder of the tree uses the same test.
    DBA_ARRAY path;
    // The path starts empty and goes into every call, so each call continues from the folder found
    // before it; a return of 0 ends the walk.
    std::vector<std::string> found;
    while (const uint32_t folder = m_store->GetFolderBySubstr(&path, "*12", 0))
        found.push_back(m_store->GetFolderName(folder));
    // The folders come back in the order they were made, and "112" is the only one left out.
    EXPECT_EQ(found, (std::vector<std::string>{"12-A", "120", "Order 12", "N 120", "Order-12", "Приказ б-12"}));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());

    // A name that cannot be read.
    EXPECT_FALSE(m_store->FindSubstrInName(0, "12", 0));
    // Folder address 0 has no name to read. The call answers false, as for a plain mismatch, so
    // only the error chain tells the two apart.
    EXPECT_EQ(ChainCodes().back(), 7056);
    CleareError();
}

TEST_P(RefBookContainers, DateFoldersShowAsDates)
{
    Make(8, "refbook", "RefNum");
    EXPECT_STREQ(m_store->GetDbName(), "RefNum") << "the numbers store's name";
    const uint32_t root = m_store->GetRootFolder();
    EXPECT_STREQ(m_store->GetFolderName(root), "Все даты");
    // Two names are eight characters long and can be split into year, month and day; the other two
    // are one character short and one too long.
    for (const char* name : {"20010305", "2001030", "200103051", "19991231"})
        Folder(name);
    Reopen();

    // The name 20010305 is turned round into 05/03/2001. A name of the wrong length gives null,
    // not its raw text. The root is exempt: it shows its title, and it alone has an order text
    // here.
    const struct {
        const char* name;  // null: the root
        int32_t kind;
        const char* text;  // null: none
    } cases[] = {
        {"20010305", FLDR_ATTR_NAME, "05/03/2001"}, {"19991231", FLDR_ATTR_NAME, "31/12/1999"},
        {"2001030", FLDR_ATTR_NAME, nullptr},       {"200103051", FLDR_ATTR_NAME, nullptr},
        {nullptr, FLDR_ATTR_NAME, "Все даты"},      {nullptr, FLDR_ATTR_ORDER, "1"},
        {"20010305", FLDR_ATTR_ORDER, nullptr},     {"20010305", 3, nullptr},
    };
    for (const auto& c : cases) {
        // Folders are still found by the stored digits; the date form exists only in the text that
        // GetFldrText returns.
        const uint32_t folder = c.name ? m_store->FindFolderByName(c.name, true) : m_store->GetRootFolder();
        ASSERT_NE(folder, 0u);
        const char* text = m_store->GetFldrText(folder, c.kind);
        if (c.text)
            EXPECT_STREQ(text, c.text) << (c.name ? c.name : "root") << " kind " << c.kind;
        else
            EXPECT_EQ(text, nullptr) << (c.name ? c.name : "root") << " kind " << c.kind;
    }
    // The null answers above are ordinary results and must leave no error in the chain.
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
}

INSTANTIATE_TEST_SUITE_P(AllContainers, RefBookContainers,
                         ::testing::Values(Container::kPlain, Container::kStg, Container::kCabinet),
                         refbooktest::ContainerName);

TEST(RefBookDataBase, AFailedOpenSays7350)
{
    CleareError();
    containertest::TempFolder folder;
    ClBaseRequest request;
    // The schema is changed in one name, so the base can still be made without error and the
    // failure comes only when the classifier's database opens it.
    request.m_schemaText = foldertest::EditedSchema("refbook", "SysFolder2ID", "OtherId");
    request.m_folder = folder.Path();
    request.m_name = "RefBook";
    std::string error;
    ASSERT_TRUE(ClMakeBase(request, &error)) << error;

    // The database is opened directly here, without a store, because the store path further down
    // leaves different codes.
    auto* db = new REF_BOOK_DATA_BASE((folder.Path() + "RefBook").c_str(), DB_OPEN_READ, 0);
    // OpenBase reports failure with a non-zero result, the opposite of OpenDb, which returns
    // false.
    EXPECT_EQ(db->OpenBase(0), 1);
    const std::vector<uint16_t> codes = ChainCodes();
    // The size is asserted first, since stepping back three from the end of a shorter vector would
    // be undefined.
    ASSERT_GE(codes.size(), 3u);
    // Only the tail is compared, so codes recorded earlier in the open do not matter. The
    // classifier's own 7350 comes last, on top of the codes that led to it.
    EXPECT_EQ(std::vector<uint16_t>(codes.end() - 3, codes.end()), (std::vector<uint16_t>{7011, 7300, 7350}));
    EXPECT_EQ(ERRORS::GetLastErrors()->m_module, 7000);
    EXPECT_STREQ(ERRORS::GetLastErrors()->get_mess(), "Ошибка инициализации БД справочников");
    db->Destroy();
    CleareError();

    // Through the store only the open's own codes are left.
    ClRefBookInfo info;
    info.SetTypeRefBook(1);
    // The maker returns a general store for kind 1; the cast checks that it really is a classifier
    // before it is used as one.
    auto* store = dynamic_cast<DB_REF_BOOK*>(info.CreateRefBook());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->OpenDb(folder.Path().c_str(), ACC_OPEN_DEFAULT, 0));
    // The whole chain is compared this time, so 7350 and the codes beneath it must be gone.
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7029, 7040}));
    CleareError();
    // A store whose open failed is still owned by the test and has to be released.
    store->Release();
}

}  // namespace
