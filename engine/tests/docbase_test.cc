// The document store database over a maker-made store: numbering of new
// documents (and the refusal past the last number), finding records by
// document, field number and field id, the project check on opening, the
// base parameters (an overlong stored project name cut to the member),
// the flush's 1 and -1 through the OS seam, the name field's
// normalisation and the order of document statuses. Each test ends with
// the checker on the closed store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/folders/docstatus.h"
#include "engine/folders/namefield.h"
#include "engine/tests/storekit.h"
#include "platform/win/testenv.h"

namespace {

using enginetest::ChainCodes;
using enginetest::StoreTest;

using DocBaseTest = StoreTest;

struct NumberingCase {
    const char* name;
    std::vector<ClDocId> existing;
    int result;
    ClDocId created;  // for result 0
    std::vector<uint16_t> chain;
};

TEST_F(DocBaseTest, NewDocumentNumbers)
{
    const NumberingCase cases[] = {
        {"empty store", {}, 0, {1, 0}, {}},
        {"after a field of 41", {{3, 0}, {41, 0x00030000}}, 0, {42, 0}, {}},
        {"after the last number", {{5, 0}, {0xFFFFFFFFu, 0}}, -1, {}, {4206}},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        Open(ACC_OPEN_EDIT);
        Add(c.existing);
        const uint32_t records = Db()->GetNumberFields();
        EXPECT_EQ(Db()->AddDoc(ClDocId()), c.result);
        EXPECT_EQ(ChainCodes(), c.chain);
        CleareError();
        std::vector<ClDocId> expected = c.existing;
        if (c.result == 0) {
            EXPECT_EQ(m_store->GetDocId(), c.created);
            expected.push_back(c.created);
        }
        EXPECT_EQ(Ids(), expected);
        EXPECT_EQ(Db()->GetNumberFields(), records + (c.result == 0 ? 1u : 0u));
        EXPECT_EQ(m_store->DbFlush(), 1);
        Finish();
    }
}

TEST_F(DocBaseTest, AnExistingIdIsFoundNotCreated)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add({{9, 0x00010000}});
    const uint32_t records = Db()->GetNumberFields();
    EXPECT_EQ(Db()->AddDoc(ClDocId(9, 0x00010000)), 1);
    EXPECT_EQ(Db()->GetNumberFields(), records);
    EXPECT_EQ(m_store->GetDocId(), ClDocId(9, 0x00010000));
    EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
}

struct KindCase {
    const char* name;
    ClDocId id;
    int kind;
    std::vector<ClDocId> found;  // the matches FindFirstDoc, then FindNextDoc, give
    ClDocId standing;            // the index's key after the answer 1
};

TEST_F(DocBaseTest, FindingByDocumentFieldNumberAndFieldId)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add({{6, 0x00050000}, {7, 0x00020005}, {7, 0x0002FFFF}, {7, 0x00030000}, {8, 0}});
    const KindCase cases[] = {
        {"document", {7, 0}, 4, {{7, 0x00020005}, {7, 0x0002FFFF}, {7, 0x00030000}}, {8, 0}},
        {"field number", {7, 0x00020000}, 5, {{7, 0x00020005}, {7, 0x0002FFFF}}, {7, 0x00030000}},
        {"field id", {7, 0x00020005}, 6, {{7, 0x00020005}}, {7, 0x0002FFFF}},
        {"no such field", {7, 0x00040000}, 5, {}, {8, 0}},
        {"no such document", {9, 0}, 4, {}, {8, 0}},  // the index stays where it was
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_store->SetCurrentDoc(m_store->GetHandlDoc(ClDocId(6, 0x00050000))));
        std::vector<ClDocId> found;
        int answer = Db()->FindFirstDoc(c.id, c.kind);
        while (answer == 0) {
            found.push_back(m_store->GetDocId());
            answer = Db()->FindNextDoc(c.id, c.kind);
        }
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(found, c.found);
        ClDocId key;
        EXPECT_EQ(Db()->GetDocIndex()->GetKey(key), !c.standing.IsUndef());
        if (!c.standing.IsUndef()) {
            EXPECT_EQ(key, c.standing);
        }
        EXPECT_EQ(ERRORS::GetLastErrors(), nullptr);
    }
    // A bad kind never matches and says so.
    EXPECT_EQ(Db()->FindFirstDoc(ClDocId(7, 0), 3), 1);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{4215}));
    // Closing with an error pending would throw the records away.
    CleareError();
}

TEST_F(DocBaseTest, OpeningChecksANonZeroProject)
{
    Make();
    Open(ACC_OPEN_EDIT);
    SBaseParam param{};
    ASSERT_TRUE(m_store->GetBaseParam(&param));
    param.m_projectId = 13;
    ASSERT_TRUE(m_store->SetBaseParam(&param));
    ASSERT_EQ(m_store->DbFlush(), 1);
    Close();

    for (uint16_t project : {0, 13})
        Open(ACC_OPEN_READ, project);
    Close();
    Open(ACC_OPEN_READ);
    EXPECT_EQ(Db()->OpenBase(12), -1);
    EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{4201, 4210}));
    CleareError();
    Close();

    // A store that fails to open is closed, and the cause stays on the
    // chain beneath what closing the half-opened database adds.
    enginetest::ClTestStore* other = new enginetest::ClTestStore("RefBook", 8, 12);
    EXPECT_FALSE(other->_OpenDb(Folder().c_str(), ACC_OPEN_READ, 0));
    const std::vector<uint16_t> chain = ChainCodes();
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(std::vector<uint16_t>(chain.begin(), chain.begin() + 2), (std::vector<uint16_t>{4201, 4210}));
    EXPECT_FALSE(other->IsDbOpen(nullptr, ACC_OPEN_DEFAULT));
    other->Release();
}

TEST_F(DocBaseTest, ParametersRoundTripWithTheStoresOwnCounts)
{
    Make();
    Open(ACC_OPEN_EDIT);
    Add({{1, 0}, {1, 0x00010000}, {2, 0}});
    SBaseParam in{};
    in.m_first = 0x5A5A;
    in.m_projectId = 77;
    std::strcpy(in.m_projectName, "Справочник");
    in.m_numberArt = 1000;
    in.m_numberFields = 2000;
    in.m_version = 3;
    in.m_verPrivate = 4;
    in.m_typeDb = 5;
    ASSERT_TRUE(m_store->SetBaseParam(&in));
    ASSERT_EQ(m_store->DbFlush(), 1);
    Close();
    Open(ACC_OPEN_READ);
    SBaseParam out{};
    out.m_first = 0x1234;
    ASSERT_TRUE(m_store->GetBaseParam(&out));
    EXPECT_EQ(out.m_first, 0x1234);  // never touched
    EXPECT_EQ(out.m_projectId, 77);
    EXPECT_STREQ(out.m_projectName, "Справочник");
    EXPECT_EQ(out.m_numberArt, 0u);  // the store's, not the caller's
    EXPECT_EQ(out.m_numberFields, 3u);
    EXPECT_EQ(out.m_version, 3u);
    EXPECT_EQ(out.m_verPrivate, 4u);
    EXPECT_EQ(out.m_typeDb, 5);
    EXPECT_EQ(m_store->GetTypeDB(), 5);
}

// The stored name may be longer than the 99 characters the member holds:
// it is cut there and terminated, and nothing after the member changes.
TEST_F(DocBaseTest, AnOverlongProjectNameIsCutToTheMember)
{
    Make();
    Open(ACC_OPEN_EDIT);
    const std::string longName(120, 'N');
    Db()->GetSystemRecord()->m_projectName.AssignField(longName.c_str(), 120);
    Db()->GetSystemRecord()->m_version.SetValue(9);
    SBaseParam out;
    std::memset(&out, 0xEE, sizeof out);
    ASSERT_TRUE(m_store->GetBaseParam(&out));
    EXPECT_EQ(std::string(out.m_projectName), std::string(99, 'N'));
    EXPECT_EQ(out.m_version, 9u);

    // A full member without a terminator stores its 100 characters.
    std::memset(out.m_projectName, 'M', sizeof out.m_projectName);
    ASSERT_TRUE(m_store->SetBaseParam(&out));
    SBaseParam back{};
    ASSERT_TRUE(m_store->GetBaseParam(&back));
    EXPECT_EQ(std::string(back.m_projectName), std::string(99, 'M'));
    EXPECT_EQ(m_store->DbFlush(), 1);
}

TEST_F(DocBaseTest, FlushAnswersOneOrMinusOne)
{
    // A compound file commits through the OS seam's writes and syncs.
    m_folder = std::make_unique<containertest::TempFolder>();
    ASSERT_EQ(enginetest::MakeStore("refbook", Folder(), "RefBook", ClBaseForm::kCompoundFile), "");
    m_name = "RefBook";
    m_files = 8;
    ClTestEnv env;
    // The store's files move into the test environment under the same paths.
    for (const char* file : {"REFBOOK.DBS", "REFBOOK.DBV", "REFBOOK.STG"}) {
        const containertest::Bytes bytes = containertest::ReadHostFile(Folder() + file);
        ASSERT_TRUE(env.PutFile(Folder() + file, std::string(bytes.begin(), bytes.end())));
    }
    {
        ClTestEnvScope scope(&env);
        Open(ACC_OPEN_EDIT);
        Add({{1, 0}});
        EXPECT_EQ(Db()->DbFlush(), 1);
        Add({{2, 0}});
        env.FailCall(kTestOpWrite | kTestOpSync, 1, 5 /* EIO */, true);
        EXPECT_EQ(m_store->DbFlush(), -1);  // the store passes it on; callers test for 1
        EXPECT_NE(ERRORS::GetLastErrors(), nullptr);
        CleareError();
        EXPECT_EQ(Db()->DbFlush(), -1);
        CleareError();
        env.ClearFault();
        Close();
    }
    m_name.clear();  // the host files were never written
}

TEST(NameField, NormalisesAndCompares)
{
    const struct {
        const char* in;
        unsigned int max;
        const char* out;
    } cases[] = {
        {"  два   слова ", 128, "два слова"},
        {"один", 128, "один"},
        {"   ", 128, ""},
        {"abcdef", 4, "abc"},
        {"ab  cdef", 5, "ab c"},
        {"ab cd", 4, "ab"},  // cut to "ab ", then the trailing space goes
        {nullptr, 10, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DB_NAME_FIELD::Normalise(c.in, c.max), c.out) << (c.in ? c.in : "null");
}

TEST_F(DocBaseTest, NameFieldStoresAndComparesNormalisedNames)
{
    Make();
    Open(ACC_OPEN_EDIT);
    DB_NAME_FIELD name("FolderName");
    DB_RECORD folder(Db(), "Folder");
    ASSERT_EQ(folder.AddFields({&name}), 0);
    ASSERT_EQ(folder.CreateRecord(), 0);
    name.AssignField("  Два   Слова ", 0);
    ASSERT_EQ(folder.WriteRecord(0), 0);
    ASSERT_EQ(folder.ReadRecord(1), 0);
    EXPECT_STREQ(static_cast<const char*>(name.GetField()), "Два Слова");
    EXPECT_EQ(name.Compare(" два  слова", true), 0);
    EXPECT_NE(name.Compare(" два  слова", false), 0);
    EXPECT_EQ(name.Compare("Два Слова ", false), 0);
    EXPECT_LT(name.Compare("Два Слова и", false), 0);
    ASSERT_EQ(folder.DeleteRecord(1), 0);
    EXPECT_EQ(m_store->DbFlush(), 1);
}

TEST(DocStatus, OrderAndComparison)
{
    const std::pair<uint32_t, int> orders[] = {{2, 1}, {4, 2}, {32, 3}, {8, 4}, {16, 5}, {1, 6}, {64, 6}, {0, 6}};
    for (const auto& [status, order] : orders)
        EXPECT_EQ(GetOrderDocStatus(status), order) << status;
    EXPECT_GT(CompareDocStatus(16, 2), 0);
    EXPECT_LT(CompareDocStatus(32, 8), 0);
    EXPECT_EQ(CompareDocStatus(1, 64), 0);
}

}  // namespace
