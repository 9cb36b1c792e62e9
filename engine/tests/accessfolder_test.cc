// The folder-tree store's shared behaviours (title, folder texts, callbacks,
// bookmarks, copying folder data, pasting from another store), over the
// folder-tree store on a real folder-store base.
#include "engine/folders/accessfolder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/folders/fldrbyname.h"
#include "engine/store/fldrerror.h"
#include "engine/folders/fldrsort.h"
#include "engine/folders/dbfolder.h"
#include "engine/folders/folderdb.h"
#include "engine/folders/parentfolder.h"
#include "engine/attrib/refbookinfo.h"
#include "engine/tests/folderkit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/dbopenkit.h"

namespace {

using enginetest::ChainCodes;

// The folder-tree store over a real folder-store base, with dates and
// user data kept here, opened without making a root (the shared
// behaviours work on folders of their own).
class ClTreeTestStore : public DB_FOLDER {
public:
    // The title pointer is kept, not copied, so the text must outlive the store; the callers here
    // pass string literals. The dates flag decides both what IsDateActual answers and whether
    // GetFolderDate gives out the dates it holds.
    explicit ClTreeTestStore(const char* title, bool dates = false) : m_title(title), m_dates(dates) {}

    const char* GetDbName() override { return "RefBook"; }
    int _OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override
    {
        const int opened = OpenDb(path, mode, param);
        // Code 7042 alone is forgiven. It is cleared before the return because that line also asks
        // for an empty error state; another pending error makes the open fail even when OpenDb
        // itself answered nonzero.
        if (_GetError() == 7042)
            CleareError();
        return opened && !IsError();
    }
    // With dates switched off this answers 0 even for a folder whose date was set, since
    // SetFolderDate stores without looking at the flag. With dates on, a folder without a date
    // also reads 0, because the map lookup inserts a zero entry.
    uint32_t GetFolderDate(uint32_t folder) override { return m_dates ? m_dateOf[folder] : 0; }
    int IsDateActual() override { return m_dates; }
    int SetUserData(uint32_t folder, const void* data, uint32_t length) override
    {
        const auto* bytes = static_cast<const char*>(data);
        // The bytes are copied by length, so zero bytes inside them survive. Null data stores an
        // empty string whatever the length says.
        m_userData[folder] = bytes ? std::string(bytes, length) : std::string();
        return true;
    }
    const void* GetUserData(uint32_t folder, uint32_t* length) override
    {
        // The pointer handed out leads into the string held by the map and stays good until this
        // folder's data is set again; entries added for other folders do not move it. Empty data
        // gives null with length 0, so null and empty input read back alike.
        const std::string& data = m_userData[folder];
        *length = static_cast<uint32_t>(data.size());
        return data.empty() ? nullptr : data.data();
    }

    using ACCESS_FOLDER::OnAttachDoc;
    using ACCESS_FOLDER::OnDetachDoc;
    int SetFolderDate(uint32_t folder, uint32_t date) override
    {
        m_dateOf[folder] = date;
        return true;
    }

protected:
    const char* GetDefaultTitle() override { return m_title; }

private:
    const char* m_title;
    bool m_dates;
    // Dates and user data live in these maps, not in the base on disk. They belong to one store
    // object, so a copy between two stores has to pass through the getters of one and the setters
    // of the other.
    std::map<uint32_t, uint32_t> m_dateOf;
    std::map<uint32_t, std::string> m_userData;
};

// Stores made from the folder-store schema in folders of their own; each
// is judged by the checker when the test ends.
class AccessFolderTest : public ::testing::Test {
protected:
    // Each store is released before its base file is judged. The temporary folders stay in
    // m_stores until the fixture is destroyed, so the file still exists at that point, and the
    // descriptions in m_infos outlive the stores that point to them.
    void TearDown() override
    {
        for (auto& [store, folder] : m_stores) {
            store->Release();
            if (!ERRORS::GetLastErrors()) {
                EXPECT_TRUE(checktest::BaseIsSound(folder->Path() + "REFBOOK.DBS"));
            }
        }
        CleareError();
    }

    // Makes a new base in a folder of its own and opens it for editing. The raw pointer returned
    // carries the reference that TearDown releases, so a test must not release it. Calling it
    // twice gives two independent bases, as the copying and pasting tests need.
    ClTreeTestStore* Store(const char* title = "Подшивки", bool dates = false, bool unique = false)
    {
        auto folder = std::make_unique<containertest::TempFolder>();
        ClBaseRequest request;
        request.m_schemaText = dbtest::SchemaText("refbook");
        request.m_folder = folder->Path();
        request.m_name = "RefBook";
        std::string error;
        // EXPECT is used here, not ASSERT, because an ASSERT returns without a value and so cannot
        // stand in a function that returns a pointer. A failure is reported and the function runs
        // on.
        EXPECT_TRUE(ClMakeBase(request, &error)) << error;
        auto* store = new ClTreeTestStore(title, dates);
        m_infos.push_back(std::make_unique<ClRefBookInfo>());
        m_infos.back()->SetFolderUniqe(unique);
        // The store gets a bare pointer while m_infos keeps the ownership. Holding the
        // descriptions through unique_ptr keeps their addresses fixed when the vector grows.
        store->SetRefBookInfo(m_infos.back().get());
        EXPECT_TRUE(store->_OpenDb(folder->Path().c_str(), ACC_OPEN_EDIT, 0)) << testing::PrintToString(ChainCodes());
        m_stores.emplace_back(store, std::move(folder));
        return store;
    }

    // Makes a folder and hangs it under parent; parent 0 leaves it unattached. The address
    // returned is valid in this store's base, not in another one.
    static uint32_t Folder(ClTreeTestStore* store, const char* name, uint32_t parent)
    {
        const uint32_t folder = store->CreateFolder(name, EMPTY_BOOK_ID);
        EXPECT_NE(folder, 0u) << name;
        if (parent) {
            EXPECT_TRUE(store->AttachSubFolder(parent, folder)) << name;
        }
        return folder;
    }

    // Each document gets the same second id part, 0x10000, so number alone tells documents apart,
    // and DocNumbers can judge them by that part. Folder 0 leaves the document outside every
    // folder.
    static uint32_t Doc(ClTreeTestStore* store, uint32_t number, uint32_t folder)
    {
        const uint32_t doc = store->CreateDoc(ClDocId(number, 0x10000));
        EXPECT_NE(doc, 0u);
        if (folder) {
            EXPECT_TRUE(store->AttachDoc(folder, doc));
        }
        return doc;
    }

    // The names of folder's sub-folders (sorted) and its documents' numbers.
    static std::set<std::string> SubNames(ClTreeTestStore* store, uint32_t folder)
    {
        // A set drops order and repeats, so the comparison does not depend on how the store lists
        // sub-folders. An empty set stands for a folder without any.
        std::set<std::string> names;
        DBA_ARRAY subs;
        store->GetAllSubFolder(folder, &subs);
        for (int i = 0; i < subs.GetSize(); ++i)
            names.insert(store->GetFolderName(subs[i]));
        return names;
    }
    static std::set<uint32_t> DocNumbers(ClTreeTestStore* store, uint32_t folder)
    {
        std::set<uint32_t> numbers;
        DBA_ARRAY docs;
        ClDocIdArr ids;
        // The call fills addresses and ids side by side; the loop reads the ids, because an
        // address from one base would say nothing about the same document pasted into another.
        store->GetAllSubDoc(folder, &docs, &ids);
        for (int i = 0; i < ids.GetSize(); ++i)
            numbers.insert(ids[i].GetArtId());
        return numbers;
    }

    std::vector<std::pair<ClTreeTestStore*, std::unique_ptr<containertest::TempFolder>>> m_stores;
    std::vector<std::unique_ptr<ClRefBookInfo>> m_infos;
};

TEST_F(AccessFolderTest, TitleFallsBackFromStoredToDescriptionToClass)
{
    // Each later step outranks the one before: the constructor's title, then the description's
    // default title, then the title stored by SetTitle. Two different constructor titles show that
    // the first answer comes from GetDefaultTitle and not from a fixed text.
    for (const char* title : {"Подшивки", "Закладки"}) {
        ClTreeTestStore* store = Store(title);
        EXPECT_STREQ(store->GetTitle(), title);
        store->GetRefBookInfo()->SetDefaultTitle("Рубрикатор");
        EXPECT_STREQ(store->GetTitle(), "Рубрикатор");
        EXPECT_TRUE(store->SetTitle("Мой список")) << testing::PrintToString(ChainCodes());
        EXPECT_STREQ(store->GetTitle(), "Мой список");
    }
}

TEST_F(AccessFolderTest, SetTitleRenamesTheRootAndAcceptsAnEmptyStore)
{
    ClTreeTestStore* store = Store();
    // No folder exists yet, so there is nothing to rename; the call must still succeed and leave
    // no error. The title stored here is the name by which the root made below is found.
    EXPECT_TRUE(store->SetTitle("Пусто")) << testing::PrintToString(ChainCodes());
    EXPECT_FALSE(IsError());
    // The root is the folder named with the title.
    const uint32_t root = store->CreateFolder("Пусто", ROOT_BOOK_ID);
    ASSERT_EQ(store->GetRootFolder(), root);
    EXPECT_TRUE(store->SetTitle("Корень"));
    EXPECT_STREQ(store->GetFolderName(root), "Корень");
}

TEST_F(AccessFolderTest, SetTitleFailures)
{
    ClTreeTestStore* store = Store();
    // Null and the empty string are refused alike. The second code, 7039, is common to the
    // SetTitle failures in this test, while the first tells the cause: 7041 for a missing text,
    // 7068 for a store that is not open.
    for (const char* title : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_FALSE(store->SetTitle(title));
        EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7041, 7039}));
        CleareError();
    }
    EXPECT_STREQ(store->GetTitle(), "Подшивки");

    // This store lives on the stack and is never opened, so it stays out of m_stores, where
    // TearDown would release it.
    ClTreeTestStore closed("Подшивки");
    EXPECT_FALSE(closed.SetTitle("Новый"));
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7068, 7039}));
    CleareError();
    // The fallback to the constructor's title needs an open store: a closed one answers null and
    // records an error instead of giving \"Подшивки\".
    EXPECT_EQ(closed.GetTitle(), nullptr);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7068, 7069}));
    CleareError();
}

TEST_F(AccessFolderTest, FolderTextsAndValues)
{
    ClTreeTestStore* store = Store();
    const uint32_t folder = Folder(store, "Папка", 0);
    EXPECT_STREQ(store->GetFldrText(folder, FLDR_ATTR_NAME), "Папка");
    ASSERT_TRUE(store->IsOrderActual());
    EXPECT_EQ(store->SetFolderOrder(folder, 12), 12u);
    EXPECT_STREQ(store->GetFldrText(folder, FLDR_ATTR_ORDER), "12");
    // An attribute other than the name and the order number has no text, and the answer is null
    // rather than an empty string.
    EXPECT_EQ(store->GetFldrText(folder, 2), nullptr);

    EXPECT_TRUE(store->SetAttrValue(folder, FLDR_ATTR_NAME, "Другая"));
    EXPECT_STREQ(store->GetFolderName(folder), "Другая");
    // A text value can change the name but not the order number. The refusal leaves the 12 set
    // through SetFolderOrder in place.
    EXPECT_FALSE(store->SetAttrValue(folder, FLDR_ATTR_ORDER, "7"));
    EXPECT_EQ(store->GetFolderOrder(folder), 12u);
}

TEST_F(AccessFolderTest, OrderTextNeedsOrderNumbers)
{
    auto folder = std::make_unique<containertest::TempFolder>();
    ClBaseRequest request;
    // Store() uses the schema unedited, so a base without order numbers is built by hand here. The
    // rest follows the same steps, except that no description is attached.
    request.m_schemaText = foldertest::EditedSchema("refbook", "Order", "");
    request.m_folder = folder->Path();
    request.m_name = "RefBook";
    std::string error;
    ASSERT_TRUE(ClMakeBase(request, &error)) << error;
    auto* store = new ClTreeTestStore("Подшивки");
    ASSERT_TRUE(store->_OpenDb(folder->Path().c_str(), ACC_OPEN_EDIT, 0)) << testing::PrintToString(ChainCodes());
    // Adding the pair by hand gives this store the same release and soundness check in TearDown as
    // those made by Store().
    m_stores.emplace_back(store, std::move(folder));
    const uint32_t made = Folder(store, "Папка", 0);
    EXPECT_FALSE(store->IsOrderActual());
    EXPECT_EQ(store->GetFldrText(made, FLDR_ATTR_ORDER), nullptr);
}

TEST_F(AccessFolderTest, ConvertToBookmark)
{
    ClTreeTestStore* store = Store();
    const uint32_t doc = Doc(store, 77, 0);
    ClDocId id;
    // The name starts as a non-null text so that the null expected afterwards proves that the call
    // wrote to it.
    const char* name = "x";
    const void* data = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(store->ConvertToBookmark(doc, 0, &id, &name, &data, &length));
    EXPECT_EQ(id.GetArtId(), 77u);
    EXPECT_EQ(name, nullptr);
    ASSERT_EQ(length, 4u);
    // The four bytes are compared through a string built with a length, since a comparison of C
    // strings would stop at the first zero byte.
    EXPECT_EQ(std::string(static_cast<const char*>(data), 4), std::string(4, '\0'));

    for (const uint32_t address : {0xFFFFFF00u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(store->ConvertToBookmark(address, 0, &id, &name, &data, &length)) << address;
        EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7060, 7470}));
        CleareError();
    }
}

// Holds what the latest callback passed. A document of 0 means that the callback has not run,
// which is how the test sees that attaching does not reach the detach log.
struct CallbackLog {
    ACCESS_FOLDER* store = nullptr;
    std::vector<uint32_t> folders;
    uint32_t document = 0;
};

void Remember(ACCESS_FOLDER* store, int count, const uint32_t* folders, uint32_t document, void* user)
{
    auto* log = static_cast<CallbackLog*>(user);
    log->store = store;
    // The addresses are copied because the array belongs to the caller. Assigning replaces the
    // earlier list, so a second call does not add to the first.
    log->folders.assign(folders, folders + count);
    log->document = document;
}

TEST_F(AccessFolderTest, CallbacksAreCalledUntilSwitchedOff)
{
    // The callbacks are driven directly on a store that was never opened; they need no base, and
    // the addresses 5, 9 and 40 are plain numbers passed through.
    ClTreeTestStore store("Подшивки");
    const uint32_t folders[] = {5, 9};
    CallbackLog attached;
    CallbackLog detached;
    store.SetAttachDocCallback(Remember, &attached);
    store.SetDetachDocCallback(Remember, &detached);
    store.OnAttachDoc(2, folders, 40);
    EXPECT_EQ(attached.store, &store);
    EXPECT_EQ(attached.folders, (std::vector<uint32_t>{5, 9}));
    EXPECT_EQ(attached.document, 40u);
    EXPECT_EQ(detached.document, 0u);
    store.OnDetachDoc(1, folders, 41);
    EXPECT_EQ(detached.folders, (std::vector<uint32_t>{5}));
    EXPECT_EQ(detached.document, 41u);

    // A null function switches the callback off even though the log is still handed over. A call
    // that got through would change the logged document from 40 to 42.
    store.SetAttachDocCallback(nullptr, &attached);
    store.OnAttachDoc(1, folders + 1, 42);
    EXPECT_EQ(attached.document, 40u);
}

TEST_F(AccessFolderTest, CopyFolderParmBetweenDatedStores)
{
    ClTreeTestStore* source = Store("Подшивки", true);
    ClTreeTestStore* target = Store("Подшивки", true);
    const uint32_t from = Folder(source, "Исходная", 0);
    source->SetFolderOrder(from, 33);
    source->SetFolderDate(from, 0x20240105);
    source->SetUserData(from, "abc", 3);
    const uint32_t to = Folder(target, "Цель", 0);
    // The target starts with another name and date, so a value that was not copied would show. Its
    // order number and user data are not set beforehand.
    target->SetFolderDate(to, 0x19990101);

    EXPECT_TRUE(target->CopyFolderParm(to, source, from)) << testing::PrintToString(ChainCodes());
    EXPECT_STREQ(target->GetFolderName(to), "Исходная");
    EXPECT_EQ(target->GetFolderOrder(to), 33u);
    EXPECT_EQ(target->GetFolderDate(to), 0x20240105u);
    uint32_t length = 0;
    const void* data = target->GetUserData(to, &length);
    EXPECT_EQ(std::string(static_cast<const char*>(data), length), "abc");
    EXPECT_EQ(source->GetFolderDate(from), 0x20240105u);
    EXPECT_STREQ(source->GetFolderName(from), "Исходная");

    // A target without dates keeps none.
    ClTreeTestStore* undated = Store("Подшивки", false);
    const uint32_t plain = Folder(undated, "Цель", 0);
    EXPECT_TRUE(undated->CopyFolderParm(plain, source, from));
    EXPECT_EQ(undated->GetFolderDate(plain), 0u);
}

// The source: A (documents 1, 2) holding B (document 3) holding C.
struct PasteCase {
    const char* what;
    uint32_t flags;
    bool unique;
    bool targetHasA;
    std::set<std::string> underTarget;
    std::set<uint32_t> docsOfTarget;
    // This set and the two after it are compared only when A is found under the destination, and
    // underB only when B is found below A. In the other rows they stay empty and are not read.
    std::set<uint32_t> docsOfA;
    std::set<std::string> underA;
    std::set<std::string> underB;
};

// With unique names, a folder arrives only if the target already has that name. Without A nothing
// appears under the destination, though document 9 still does. With A present it appears with
// documents 1 and 2 but without B, whose name the target lacks.
TEST_F(AccessFolderTest, PasteFlagsAndUniqueNames)
{
    const PasteCase cases[] = {
        {"everything", 0, false, false, {"A"}, {9}, {1, 2}, {"B"}, {"C"}},
        {"no documents", FLDR_PASTE_NO_DOCS, false, false, {"A"}, {}, {}, {"B"}, {"C"}},
        {"one level", FLDR_PASTE_NO_SUBFOLDERS, false, false, {"A"}, {9}, {1, 2}, {}, {}},
        {"other base", FLDR_PASTE_OTHER_BASE, false, false, {}, {}, {}, {}, {}},
        {"unique, name missing", 0, true, false, {}, {9}, {}, {}, {}},
        {"unique, name present", 0, true, true, {"A"}, {9}, {1, 2}, {}, {}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClTreeTestStore* source = Store();
        const uint32_t a = Folder(source, "A", 0);
        const uint32_t b = Folder(source, "B", a);
        Folder(source, "C", b);
        Doc(source, 1, a);
        Doc(source, 2, a);
        Doc(source, 3, b);
        const uint32_t loose = Doc(source, 9, 0);

        ClTreeTestStore* target = Store("Подшивки", false, c.unique);
        const uint32_t into = Folder(target, "Цель", 0);
        // This A is made outside the destination, so finding it under the destination afterwards
        // is the work of the paste.
        if (c.targetHasA)
            Folder(target, "A", 0);
        const uint32_t folders[] = {a};
        // Address 0 in the list is passed over without an error: the paste still succeeds and
        // document 9 after it arrives.
        const uint32_t documents[] = {0, loose};
        // The other-base flag makes the paste answer 0 and copy nothing, yet the error chain stays
        // empty. A caller therefore cannot tell this refusal by looking for an error.
        EXPECT_EQ(target->Paste(into, source, 1, folders, 2, documents, c.flags, nullptr, nullptr),
                  !(c.flags & FLDR_PASTE_OTHER_BASE));
        EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
        EXPECT_EQ(SubNames(target, into), c.underTarget);
        EXPECT_EQ(DocNumbers(target, into), c.docsOfTarget);
        const uint32_t pastedA = target->FindSubFolder(into, "A");
        if (!pastedA)
            continue;
        EXPECT_EQ(DocNumbers(target, pastedA), c.docsOfA);
        EXPECT_EQ(SubNames(target, pastedA), c.underA);
        if (const uint32_t pastedB = target->FindSubFolder(pastedA, "B")) {
            EXPECT_EQ(SubNames(target, pastedB), c.underB);
        }
    }
}

// A cycle on disk in the source (C holds A again, as a damaged store or
// another program may leave it): the paste copies each folder of the cycle
// once and ends, leaving a sound target.
TEST_F(AccessFolderTest, PasteOfACycleCopiesEachFolderOnce)
{
    ClTreeTestStore* source = Store();
    const uint32_t a = Folder(source, "A", 0);
    const uint32_t b = Folder(source, "B", a);
    const uint32_t c = Folder(source, "C", b);
    Doc(source, 1, a);
    Doc(source, 2, c);
    // This closes the loop A, B, C, A. The documents sit in the first and the last folder, so the
    // checks below show that both ends of the chain were copied with their contents.
    ASSERT_TRUE(source->TestAttachSubFolderUnguarded(c, a));

    ClTreeTestStore* target = Store();
    const uint32_t into = Folder(target, "Цель", 0);
    const uint32_t folders[] = {a};
    EXPECT_TRUE(target->Paste(into, source, 1, folders, 0, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    const uint32_t pastedA = target->FindSubFolder(into, "A");
    ASSERT_NE(pastedA, 0u);
    const uint32_t pastedB = target->FindSubFolder(pastedA, "B");
    ASSERT_NE(pastedB, 0u);
    const uint32_t pastedC = target->FindSubFolder(pastedB, "C");
    ASSERT_NE(pastedC, 0u);
    // The walk stops at C: A is neither copied a second time nor attached below C, so the target
    // holds a plain chain without a loop.
    EXPECT_EQ(SubNames(target, pastedC), std::set<std::string>{});
    EXPECT_EQ(DocNumbers(target, pastedA), std::set<uint32_t>{1});
    EXPECT_EQ(DocNumbers(target, pastedC), std::set<uint32_t>{2});
    // The source's cycle goes again, so that the checker finds it sound.
    ASSERT_TRUE(source->DettachSubFolder(c, a)) << testing::PrintToString(ChainCodes());
}

// Copies the addresses into a vector, which can be compared as a whole and keeps the earlier order
// when the array is sorted afterwards.
std::vector<uint32_t> Addresses(const DBA_ARRAY& array)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i]);
    return out;
}

// Three folders whose names, dates and order numbers each sort differently.
struct SortCase {
    const char* what;
    bool dates;
    bool orders;
    // In the table below 1 asks for names, 2 for dates and 0 for order numbers. When the store
    // lacks what is asked for, dates fall back to order numbers and order numbers to names.
    int type;
    std::vector<int> expected;  // indexes of the folders made below
    // This is not a success flag. The sort answers true when it went by name or date and false
    // when it went by order number, asked for or fallen back to. Since a failed sort also answers
    // false, the error chain has to be read to tell them apart.
    bool answer;
};

TEST_F(AccessFolderTest, SortFoldersByNameDateOrOrder)
{
    const SortCase cases[] = {
        {"name", true, true, 1, {1, 0, 2}, true},
        {"date", true, true, 2, {2, 1, 0}, true},
        {"date without dates falls to order", false, true, 2, {0, 2, 1}, false},
        {"order", true, true, 0, {0, 2, 1}, false},
        {"order without order numbers falls to name", true, false, 0, {1, 0, 2}, true},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClTreeTestStore* store = nullptr;
        if (c.orders) {
            store = Store("Подшивки", c.dates);
        } else {
            auto folder = std::make_unique<containertest::TempFolder>();
            ClBaseRequest request;
            request.m_schemaText = foldertest::EditedSchema("refbook", "Order", "");
            request.m_folder = folder->Path();
            request.m_name = "RefBook";
            std::string error;
            ASSERT_TRUE(ClMakeBase(request, &error)) << error;
            store = new ClTreeTestStore("Подшивки", c.dates);
            ASSERT_TRUE(store->_OpenDb(folder->Path().c_str(), ACC_OPEN_EDIT, 0));
            m_stores.emplace_back(store, std::move(folder));
        }
        // Worked through: the names sort as Альфа, бета, гамма, giving indexes 1, 0, 2; the dates
        // 10, 20, 30 give 2, 1, 0; the order numbers 1, 2, 3 give 0, 2, 1. No two keys share a
        // result, so the key really used can be told from the order.
        const char* names[] = {"бета", "Альфа", "гамма"};
        const uint32_t dates[] = {30, 20, 10};
        const uint32_t orders[] = {1, 3, 2};
        std::vector<uint32_t> made;
        DBA_ARRAY folders;
        for (int i = 0; i < 3; ++i) {
            made.push_back(Folder(store, names[i], 0));
            store->SetFolderDate(made[i], dates[i]);
            if (c.orders)
                store->SetFolderOrder(made[i], orders[i]);
            folders.Add(made[i]);
        }
        EXPECT_EQ(store->SortFolders(&folders, c.type), c.answer);
        EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
        std::vector<uint32_t> expected;
        for (const int i : c.expected)
            expected.push_back(made[i]);
        EXPECT_EQ(Addresses(folders), expected);
        // The sort mode is read through a free function, not from the store, so it outlasts a
        // single sort. It must be back at order numbers after each one, or later comparisons would
        // use the wrong key.
        EXPECT_EQ(FldrSortMode(), FLDR_SORT_ORDER);
    }
}

TEST_F(AccessFolderTest, SortStopsAtAnUnreadableFolderLeavingNothingBehind)
{
    ClTreeTestStore* store = Store();
    DBA_ARRAY folders;
    folders.Add(Folder(store, "Б", 0));
    // The unreadable address stands between two folders that are out of order, so a partly
    // finished sort would show in the array. The error stays pending for the caller, while the
    // array and the sort mode are as before.
    folders.Add(0xFFFFFF00u);
    folders.Add(Folder(store, "А", 0));
    const std::vector<uint32_t> before = Addresses(folders);
    EXPECT_FALSE(store->SortFolders(&folders, FLDR_SORT_NAME));
    EXPECT_TRUE(IsError());
    EXPECT_EQ(Addresses(folders), before);
    EXPECT_EQ(FldrSortMode(), FLDR_SORT_ORDER);
    CleareError();
}

TEST_F(AccessFolderTest, OrderNumbersCompareAsSignedValues)
{
    ClTreeTestStore* store = Store();
    const uint32_t one = Folder(store, "1", 0);
    const uint32_t half = Folder(store, "2^31", 0);
    const uint32_t top = Folder(store, "2^32-1", 0);
    ASSERT_EQ(store->SetFolderOrder(one, 1), 1u);
    ASSERT_EQ(store->SetFolderOrder(half, 0x80000000u), 0x80000000u);
    ASSERT_EQ(store->SetFolderOrder(top, 0xFFFFFFFFu), 0xFFFFFFFFu);
    // No overflow: 1 - 2^31 would wrap to a positive difference, and
    // 2^32-1 (that is -1) against 1 would too; orders from 2^31 up sort
    // before small ones here, unlike a tree cursor's unsigned order.
    EXPECT_GT(store->CompareFolders(one, half), 0);
    EXPECT_LT(store->CompareFolders(half, one), 0);
    EXPECT_LT(store->CompareFolders(top, one), 0);
    EXPECT_LT(store->CompareFolders(half, top), 0);
    EXPECT_EQ(store->CompareFolders(top, top), 0);
    DBA_ARRAY folders;
    for (const uint32_t folder : {one, top, half})
        folders.Add(folder);
    EXPECT_FALSE(store->SortFolders(&folders, FLDR_SORT_ORDER));
    // Read as signed values the numbers are -2147483648, -1 and 1, which gives half, top, one. The
    // false above is the usual answer of a sort by order number.
    EXPECT_EQ(Addresses(folders), (std::vector<uint32_t>{half, top, one}));
}

struct NameWalk {
    ClTreeTestStore* store;
    std::vector<std::string> names;
    // With 0 the walk is not stopped, because the count is already at least 1 when it is compared.
    size_t stopAt;  // the callback answers 0 for this many-th folder (from 1)
};

int CollectName(uint32_t folder, void* user)
{
    auto* walk = static_cast<NameWalk*>(user);
    // The name is copied into the vector before the lookup below runs on the same store, so the
    // record does not depend on how long the returned pointer stays good.
    walk->names.emplace_back(walk->store->GetFolderName(folder));
    // A lookup that moves the name index must not disturb the walk.
    walk->store->FindFolderByName("a", false);
    // The walk hands back the callback's last answer. The 7 differs from the 1 given when no
    // folder lies in the range, so the three outcomes can be told apart: 7 for a full walk, 0 for
    // a stopped one, 1 for an empty one.
    return walk->names.size() == walk->stopAt ? 0 : 7;
}

struct RangeCase {
    const char* lower;
    const char* upper;
    size_t stopAt;
    std::vector<std::string> names;
    int answer;
};

// The upper bound also takes in names that begin with it: \"beta\" to \"beta\" gives beta and
// betamax, and \"\" to \"a\" gives apple. The lower bound is exact, so \"bet\" leaves out be.
// Bounds given the wrong way round are swapped. Names come in alphabetical order, not in the order
// of making.
TEST_F(AccessFolderTest, FoldersByNameRange)
{
    ClTreeTestStore* store = Store();
    for (const char* name : {"car", "apple", "betamax", "bet", "beta", "be"})
        Folder(store, name, 0);
    const RangeCase cases[] = {
        {"bet", "beta", 0, {"bet", "beta", "betamax"}, 7},
        {"beta", "bet", 0, {"bet", "beta", "betamax"}, 7},
        {"beta", "beta", 0, {"beta", "betamax"}, 7},
        {"c", "zzz", 0, {"car"}, 7},
        {"", "a", 0, {"apple"}, 7},
        {"x", "z", 0, {}, 1},
        {"bf", "bz", 0, {}, 1},
        {"a", "c", 2, {"apple", "be"}, 0},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + ".." + c.upper);
        NameWalk walk{store, {}, c.stopAt};
        EXPECT_EQ(store->EnumerateFoldrerByName(c.lower, c.upper, CollectName, &walk), c.answer);
        EXPECT_EQ(walk.names, c.names);
        EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
    }

    NameWalk walk{store, {}, 0};
    // With an error already pending the walk does not begin. It answers 0, the same as a walk
    // stopped by its callback, so the empty list is what shows that the callback was not called.
    FldrSetErrorCode(7001, nullptr);
    EXPECT_EQ(store->EnumerateFoldrerByName("a", "z", CollectName, &walk), 0);
    EXPECT_TRUE(walk.names.empty());
    CleareError();
}

TEST(RefBookInfoTest, OpenModeTitleAndStore)
{
    ClRefBookInfo info;
    // Modes 0, 1 and 2 are kept and others become 0. The 3 comes right after a kept 2, which shows
    // that a bad value resets the mode rather than leaving the earlier one.
    for (auto [given, kept] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}}) {
        info.SetOpenMode(given);
        EXPECT_EQ(info.GetOpenMode(), kept) << given;
    }
    info.SetDefaultTitle("Заголовок");
    // Null clears the title to an empty string, so the getter still returns a usable text.
    info.SetDefaultTitle(nullptr);
    EXPECT_STREQ(info.GetDefaultTitle(), "");

    auto* first = new ClTreeTestStore("Подшивки");
    auto* second = new ClTreeTestStore("Подшивки");
    // The description takes over the reference it is given and adds none. The count of second goes
    // from 1 to 2 here, stays 2 when it is handed over, falls to 1 when null replaces it, and
    // reaches 0 with the test's own release. Without this extra reference the last call would
    // touch a deleted store.
    second->AddRef();
    info.SetAccFldr(first);
    info.SetAccFldr(second);  // first is released and deleted
    EXPECT_EQ(info.pGetAccFldr(), second);
    info.SetAccFldr(nullptr);
    EXPECT_EQ(second->Release(), 0);
}

}  // namespace
