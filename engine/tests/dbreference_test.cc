// The references store made through the maker of its kind: references
// from a document make one folder "number.field" under the root and one
// record per reference, with a field id unique among the linked
// document's records, its type bits and its position, read back from
// plain files, NAME.STG and the cabinet form; the keywords and captions of
// the type bits; bookmarks made from a folder or a record; a store without
// positions opens, one without type bits does not (7103); and a linked
// document without a field id left gets nothing made. Every store ends
// with the checker on its closed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/folders/dbreference.h"
#include "engine/tests/folderkit.h"
#include "engine/tests/refbookkit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"

namespace {

using enginetest::ChainCodes;
using refbooktest::Container;
using refbooktest::RefBookTest;

// Each test makes a store of kind 7 with Make, adds references through the open store and calls
// Reopen, so that what follows is read from files closed in between. The container form is the
// test's parameter, which lets one body cover all three forms.
class ReferenceContainers : public RefBookTest {
protected:
    // The cast is unchecked: it holds only while Make is given kind 7, the kind whose maker yields
    // a DB_REFERENCE.
    DB_REFERENCE* Refs() const { return static_cast<DB_REFERENCE*>(m_store); }
    // A refused reference is recorded as a failure together with the error chain, and 0 is still
    // returned, so the test runs on and its later checks fail too.
    uint32_t Reference(ClDocId from, ClDocId to, const char* position, const char* type)
    {
        const uint32_t record = Refs()->CreateReference(&from, &to, position, type);
        EXPECT_NE(record, 0u) << testing::PrintToString(ChainCodes());
        return record;
    }
    // The ids of the records in the folder of a document.
    std::set<std::pair<uint32_t, uint32_t>> Records(const ClDocId& from)
    {
        // Being a set, it ignores the order of the records, and two records with equal ids would
        // show up as one id too few.
        std::set<std::pair<uint32_t, uint32_t>> ids;
        ClDocIdArr read;
        DBA_ARRAY records;
        // The call fills two arrays, the handles and the ids, and only the ids are used. EXPECT is
        // needed here because ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(m_store->GetAllSubDoc(m_store->FindFolderById(REF_BOOK_ID(&from)), &records, &read), nullptr);
        for (INT_PTR i = 0; i < read.GetSize(); ++i)
            ids.insert({read[i].GetArtId(), read[i].GetFieldId()});
        return ids;
    }
};

TEST_P(ReferenceContainers, ReferencesOfADocumentShareItsFolder)
{
    Make(7, "invref", "InvRef");
    EXPECT_STREQ(m_store->GetDbName(), "InvRef");
    EXPECT_STREQ(m_store->GetFolderName(m_store->GetRootFolder()), "Документы");
    // The upper 16 bits of a field id are the field number, the lower 16 the sub-position. A
    // record keeps the field number of the linked document and takes a sub-position from the top
    // down: the first link to field 2 of document 55 becomes 0x0002FFFF whatever sub-position was
    // asked for (3 here), the second 0x0002FFFE.
    const struct {
        ClDocId from, to;
        const char* position;
        const char* type;
        uint32_t bits;
        const char* caption;
        ClDocId made;
    } cases[] = {
        {{1234, 0}, {55, 0x00020003}, "стр. 3", "CHANGE", 8, "Изменяющая ссылка", {55, 0x0002FFFF}},
        {{1234, 0}, {56, 0}, "p. 7", "avoid", 0, "Информационная ссылка", {56, 0x0000FFFF}},
        {{1234, 0}, {55, 0x00020000}, "", "AVOID", 2, "Отменяющая ссылка", {55, 0x0002FFFE}},
        {{77, 0x00030001}, {1234, 0}, "x", "PAVOID", 4, "Частично отменяющая ссылка", {1234, 0x0000FFFF}},
    };
    // The handles are taken before Reopen and used after it, so the test also relies on a record's
    // handle staying the same across closing and opening.
    std::vector<uint32_t> records;
    for (const auto& c : cases)
        records.push_back(Reference(c.from, c.to, c.position, c.type));
    Reopen();

    // Four references give two folders: three come from 1234, field 0, and share "1234.0", while
    // 0x00030001 has field number 3 and gives "77.3".
    std::set<std::string> names;
    DBA_ARRAY subs;
    ASSERT_NE(m_store->GetAllSubFolder(m_store->GetRootFolder(), &subs), nullptr);
    for (INT_PTR i = 0; i < subs.GetSize(); ++i)
        names.insert(m_store->GetFolderName(subs[i]));
    EXPECT_EQ(names, (std::set<std::string>{"1234.0", "77.3"}));
    EXPECT_EQ(Records(ClDocId(1234, 0)),
              (std::set<std::pair<uint32_t, uint32_t>>{{55, 0x0002FFFF}, {55, 0x0002FFFE}, {56, 0x0000FFFF}}));
    // The reference was made from 0x00030001 but is looked up with 0x00030000: the sub-position of
    // the source plays no part in finding its folder.
    EXPECT_EQ(Records(ClDocId(77, 0x00030000)), (std::set<std::pair<uint32_t, uint32_t>>{{1234, 0x0000FFFF}}));
    // The lower-case "avoid" is no keyword, yet its reference is made all the same, with bits 0
    // and the informational caption.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(m_store->GetDocId(records[i]), c.made);
        EXPECT_EQ(Refs()->GetReferenceType(records[i]), c.bits);
        EXPECT_STREQ(DB_REFERENCE::GetReferenceTypeText(Refs()->GetReferenceType(records[i])), c.caption);
        EXPECT_STREQ(Refs()->GetRefPosition(records[i]), c.position);
    }

    // The folder of a document opens as the open folder.
    const ClDocId from(1234, 0);
    // OpenTarget has to come before GetSubDoc, which is given no folder and so reads from the one
    // that is open.
    EXPECT_EQ(Refs()->OpenTarget(&from), 1);
    EXPECT_NE(m_store->GetSubDoc(ACC_MODE_FIRST), 0u);
    const ClDocId none(999, 0);
    // A document without a folder is an ordinary answer of 0, not an error, hence the empty chain.
    EXPECT_EQ(Refs()->OpenTarget(&none), 0);
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());

    // Open for reading, nothing is made.
    const ClDocId to(60, 0);
    // After Reopen the source folder exists and the target is valid, so the refusal comes from the
    // open mode alone.
    EXPECT_EQ(Refs()->CreateReference(&from, &to, "", "NONE"), 0u);
    EXPECT_EQ(ChainCodes().back(), 7054);
    EXPECT_STREQ(ERRORS::GetLastErrors()->get_mess(), "Ошибка при создании обратной ссылки");
    CleareError();
}

TEST_P(ReferenceContainers, BookmarksOfAFolderOrARecord)
{
    Make(7, "invref", "InvRef");
    // Both ends carry a sub-position, so the table below can show that neither survives: the
    // folder's id becomes {77, 0x00030000} and the record's {1234, 0x0005FFFF}.
    const uint32_t record = Reference({77, 0x00030001}, {1234, 0x00050002}, "x", "NONE");
    Reopen();
    // The members of sBOOK_ID stand the other way round from ClDocId: field number 3 first, then
    // document 77.
    const uint32_t folder = m_store->FindFolderById(REF_BOOK_ID(sBOOK_ID{3, 77}));
    ASSERT_NE(folder, 0u);
    // The flag decides how the handle is read. With kBookmarkFolder it must be a folder, and 0 is
    // refused; without it, it must be a record, so the folder's valid handle fails in the last
    // row. Flags 0 and 1 give the same bookmark for a record.
    const struct {
        uint32_t handle;
        uint32_t flags;
        bool made;
        ClDocId id;
    } cases[] = {
        {folder, DB_REFERENCE::kBookmarkFolder, true, {77, 0x00030000}},
        {record, 0, true, {1234, 0x0005FFFF}},
        {record, 1, true, {1234, 0x0005FFFF}},
        {0, DB_REFERENCE::kBookmarkFolder, false, {}},
        {folder, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handle << " flags " << c.flags);
        ClDocId id;
        // Starting from a non-null text makes the later null check prove that the call itself
        // cleared the name.
        const char* name = "unset";
        const void* data = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(m_store->ConvertToBookmark(c.handle, c.flags, &id, &name, &data, &length) != 0, c.made);
        // This is checked for refused rows too: their id must still equal a default ClDocId.
        EXPECT_EQ(id, c.id);
        if (c.made) {
            EXPECT_EQ(name, nullptr);
            // ASSERT stops the test here on a wrong length, before memcmp reads four bytes.
            ASSERT_EQ(length, 4u);
            EXPECT_EQ(std::memcmp(data, "\0\0\0\0", 4), 0);
            EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
        } else {
            const std::vector<uint16_t> codes = ChainCodes();
            // Without this guard a shorter chain would make end() - 2 point before the beginning.
            ASSERT_GE(codes.size(), 2u);
            // Codes from deeper calls may stand first, so only the last two are compared.
            EXPECT_EQ(std::vector<uint16_t>(codes.end() - 2, codes.end()), (std::vector<uint16_t>{7060, 7470}));
        }
        // A row that succeeds expects an empty chain, so no row may leave its codes to the next.
        CleareError();
    }
}

// A linked document whose smallest sub-position is 0 has no field id
// left: the reference makes neither folder nor record.
TEST_P(ReferenceContainers, NoFieldIdLeftMakesNothing)
{
    if (GetParam() == Container::kCabinet)
        GTEST_SKIP() << "a cabinet store is never written";
    Make(7, "invref", "InvRef");
    // New sub-positions go downwards from the smallest one in use. This record takes 0 in field 1,
    // so nothing is left below it, although almost the whole range is unused.
    ASSERT_NE(m_store->CreateDoc(ClDocId(90, 0x00010000)), 0u);
    // The record count is compared again after the refusal, to catch a record left behind by a
    // half-made reference.
    const uint32_t before = m_store->GetDb()->GetNumberFields();
    const ClDocId from(500, 0), to(90, 0x00010005);
    EXPECT_EQ(Refs()->CreateReference(&from, &to, "p", "NONE"), 0u);
    const std::vector<uint16_t> codes = ChainCodes();
    ASSERT_GE(codes.size(), 2u);
    // The first code is the cause, the missing field id, and the last is the general failure to
    // create a reference.
    EXPECT_EQ(codes.front(), 4217);
    EXPECT_EQ(codes.back(), 7054);
    CleareError();
    // The source had no folder before, so finding one now would mean that it was made before the
    // id was known to be available.
    EXPECT_EQ(m_store->FindFolderById(REF_BOOK_ID(&from)), 0u);
    EXPECT_EQ(m_store->GetDb()->GetNumberFields(), before);
    // Another field of the same document still has ids.
    const ClDocId other(90, 0x00020000);
    // The limit is per field number, not per document: field 2 of document 90 has no records yet
    // and starts at 0x0002FFFF.
    EXPECT_NE(Refs()->CreateReference(&from, &other, "p", "NONE"), 0u);
    EXPECT_EQ(Records(from), (std::set<std::pair<uint32_t, uint32_t>>{{90, 0x0002FFFF}}));
    Reopen();
    EXPECT_EQ(Records(from), (std::set<std::pair<uint32_t, uint32_t>>{{90, 0x0002FFFF}}));
}

INSTANTIATE_TEST_SUITE_P(AllContainers, ReferenceContainers,
                         ::testing::Values(Container::kPlain, Container::kStg, Container::kCabinet),
                         refbooktest::ContainerName);

TEST(ReferenceTypes, KeywordsAreExact)
{
    // Each keyword has one bit of its own. A different case, a trailing space, an empty text and
    // null all give 0, which differs from "NONE" with its bit 1.
    const struct {
        const char* keyword;
        uint32_t bits;
    } cases[] = {
        {"NONE", 1},  {"AVOID", 2},  {"PAVOID", 4}, {"CHANGE", 8}, {"NOTACTUAL", 16}, {"OLDVERSION", 32},
        {"avoid", 0}, {"Avoid", 0},  {"AVOID ", 0}, {"", 0},       {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DB_REFERENCE::RefTypStr2Dig(c.keyword), c.bits) << (c.keyword ? c.keyword : "null");
}

TEST(ReferenceTypes, TheFirstMatchingCaptionWins)
{
    // The rows with two bits fix the order of the tests: 6 is 2 + 4 and takes the caption of 2, 12
    // is 4 + 8 and takes that of 4. Bits 2 and 16 share a caption, as do 8 and 32; 0, 1 and 64
    // match none and fall to the informational one.
    const struct {
        uint32_t bits;
        const char* caption;
    } cases[] = {
        {2, "Отменяющая ссылка"},          {16, "Отменяющая ссылка"},
        {6, "Отменяющая ссылка"},          {4, "Частично отменяющая ссылка"},
        {12, "Частично отменяющая ссылка"}, {8, "Изменяющая ссылка"},
        {32, "Изменяющая ссылка"},         {40, "Изменяющая ссылка"},
        {0, "Информационная ссылка"},      {1, "Информационная ссылка"},
        {64, "Информационная ссылка"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DB_REFERENCE::GetReferenceTypeText(c.bits), c.caption) << c.bits;
}

// Older stores have no "RefPosition": they open and keep references
// without positions. A store without "TypeRef" does not open.
TEST(ReferenceDictionary, PositionIsOptionalTypeIsNot)
{
    // There is no fixture here, and the chain outlives a single test, so codes left by an earlier
    // one would break the exact comparisons below.
    CleareError();
    const struct {
        const char* what;
        std::string schema;
        bool opens;
    } cases[] = {
        {"without RefPosition", foldertest::EditedSchema("invref", "RefPosition", ""), true},
        {"without TypeRef", foldertest::EditedSchema("invref", "TypeRef", ""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        containertest::TempFolder folder;
        ClBaseRequest request;
        request.m_schemaText = c.schema;
        request.m_folder = folder.Path();
        request.m_name = "InvRef";
        std::string error;
        ASSERT_TRUE(ClMakeBase(request, &error)) << error;
        ClRefBookInfo info;
        info.SetTypeRefBook(7);
        // The dynamic cast checks that the maker really builds a DB_REFERENCE for kind 7, which
        // the fixture's static cast takes for granted.
        auto* store = dynamic_cast<DB_REFERENCE*>(info.CreateRefBook());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->OpenDb(folder.Path().c_str(), ACC_OPEN_EDIT, 0) != 0, c.opens);
        if (c.opens) {
            const ClDocId from(3, 0), to(4, 0);
            const uint32_t record = store->CreateReference(&from, &to, "p. 1", "CHANGE");
            EXPECT_NE(record, 0u);
            // The position passed in has no field to go to: the record is made without an error,
            // and reading the position gives null, not an empty text.
            EXPECT_EQ(store->GetRefPosition(record), nullptr);
            EXPECT_EQ(store->GetReferenceType(record), 8u);
            EXPECT_EQ(ERRORS::GetLastErrors(), nullptr) << testing::PrintToString(ChainCodes());
            EXPECT_EQ(store->DbFlush(), 1);
        } else {
            // The store reports only its own two codes, which do not name the missing field. That
            // is why the database is opened directly next, to see the cause.
            EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{7029, 7040}));
            CleareError();
            auto* db = new REFERENCE_DATA_BASE((folder.Path() + "InvRef").c_str(), DB_OPEN_READ, 0);
            // The answer 1 is no success here: the codes read next show that the open failed.
            EXPECT_EQ(db->OpenBase(0), 1);
            const std::vector<uint16_t> codes = ChainCodes();
            const std::vector<uint16_t> tail = {7103, 4002, 4210, 7300, 7350};
            // The five codes must stand together and in this order, but others may come before or
            // after them.
            EXPECT_TRUE(std::search(codes.begin(), codes.end(), tail.begin(), tail.end()) != codes.end())
                << testing::PrintToString(codes);
            db->Destroy();
            CleareError();
        }
        // The checker works on closed files, so the store has to be released first.
        store->Release();
        if (c.opens) {
            // The files on disk carry the store's name in upper case, although it was made as
            // "InvRef".
            EXPECT_TRUE(checktest::BaseIsSound(folder.Path() + "INVREF.DBS"));
        }
    }
}

}  // namespace
