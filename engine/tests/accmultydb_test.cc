// The access operations of an opened base: the stores handed out with a
// reference, attribute values, documents made from source paths on a
// writable base only; what they answer with no base open; which of them
// clear the error chain. Bases opened for editing without their stores
// work on copies of the empty templates, each in a private folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "classlib/services/errchain.h"
#include "classlib/services/srvinidata.h"
#include "classlib/services/tests/boxdouble.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/tests/basekit.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"
#include "platform/win/winpath.h"

namespace {

using basetest::ClTestBase;

class AccMultyDbTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_db->Release();
        CleareError();
    }
    bool Open(ClTestBase& base, uint32_t flags = ACC_MULTY_NO_MORPH)
    {
        return m_db->Open(base.Ini(), flags) == S_OK;
    }

    ClScriptedBoxes m_boxes{IDCANCEL};
    CAccMultyDB* m_db = CAccMultyDB::CreateInstance();
};

// The host folder of a store's working path.
std::string HostFolder(const char* path)
{
    std::string host;
    EXPECT_EQ(WinResolvePath(path, &host), 0u) << path;
    return std::filesystem::path(host).lexically_normal().string();
}

TEST_F(AccMultyDbTest, NothingOpenAnswersFailureNoneOrTheEmptyId)
{
    ClDocId id(1, 0);
    ACCESS_DOC_ATTRIBUTES* attrib = reinterpret_cast<ACCESS_DOC_ATTRIBUTES*>(1);
    ACCESS_FOLDER* folder = reinterpret_cast<ACCESS_FOLDER*>(1);
    EXPECT_EQ(m_db->DbFlush(), E_FAIL);
    EXPECT_EQ(m_db->DbUndo(), E_FAIL);
    EXPECT_EQ(m_db->hGetAccAttr(&attrib), E_FAIL);
    EXPECT_EQ(attrib, nullptr);
    EXPECT_EQ(m_db->hGetAccFldr(13, &folder), E_FAIL);
    EXPECT_EQ(folder, nullptr);
    EXPECT_EQ(m_db->pGetAccAttr(), nullptr);
    EXPECT_EQ(m_db->pGetAttrib(1), nullptr);
    EXPECT_EQ(m_db->GetAttribTextByDocId(1, id, 0), nullptr);
    EXPECT_EQ(m_db->GetAttribValueByDocId(1, id), nullptr);
    EXPECT_TRUE(m_db->CreateDoc("C:\\docs\\a.htm").IsEmpty());
    EXPECT_EQ(m_db->DeleteDoc(&id), 0);
    EXPECT_EQ(m_db->GetAnchorAttrId(), 0);
}

TEST_F(AccMultyDbTest, OperationsClearTheErrorChainFirst)
{
    ClTestBase base;
    ASSERT_TRUE(Open(base));
    ClDocId id(1, 0);
    const struct {
        const char* m_name;
        std::function<void()> m_call;
        bool m_clears;
    } cases[] = {
        {"DbFlush", [&] { (void)m_db->DbFlush(); }, true},
        {"hGetAccAttr",
         [&] {
             ACCESS_DOC_ATTRIBUTES* store = nullptr;
             if (m_db->hGetAccAttr(&store) == S_OK)
                 store->Release();
         },
         true},
        {"pGetAttrib", [&] { (void)m_db->pGetAttrib(10); }, true},
        {"GetAttribTextByDocId", [&] { (void)m_db->GetAttribTextByDocId(10, id, 0); }, true},
        {"Init", [&] { (void)m_db->Init(nullptr); }, false},
        {"pGetAccAttr", [&] { (void)m_db->pGetAccAttr(); }, false},
        {"GetAnchorAttrId", [&] { (void)m_db->GetAnchorAttrId(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        SetError(1, 1, static_cast<ERROR_LEVEL>(3), nullptr);
        c.m_call();
        EXPECT_EQ(IsError(), !c.m_clears);
        CleareError();
    }
    // Close does not clear it, and a pending error makes it fail.
    SetError(1, 1, static_cast<ERROR_LEVEL>(3), nullptr);
    EXPECT_EQ(m_db->Close(base.Ini()), E_FAIL);
    EXPECT_EQ(m_db->pGetAccAttr(), nullptr);
}

TEST_F(AccMultyDbTest, StoresValuesAndDocumentsOfTheCurrentBase)
{
    ClTestBase base;
    ASSERT_TRUE(Open(base));
    ACCESS_DOC_ATTRIBUTES* attrib = nullptr;
    ASSERT_EQ(m_db->hGetAccAttr(&attrib), S_OK);
    EXPECT_EQ(attrib, m_db->pGetAccAttr());
    EXPECT_EQ(attrib->AddRef(), 2);  // the list's and the caller's
    attrib->Release();
    attrib->Release();

    ACCESS_FOLDER* classifier = nullptr;
    ASSERT_EQ(m_db->hGetAccFldr(13, &classifier), S_OK);
    EXPECT_STREQ(classifier->GetDbName(), "RefBook");
    classifier->Release();
    ACCESS_FOLDER* none = nullptr;
    EXPECT_EQ(m_db->hGetAccFldr(10, &none), E_FAIL);  // no reference book
    EXPECT_EQ(m_db->hGetAccFldr(99, &none), E_FAIL);  // not defined
    EXPECT_EQ(m_db->hGetAccFldr(20, &none), E_FAIL);  // the word index was not opened
    EXPECT_EQ(none, nullptr);

    ASSERT_NE(m_db->pGetAttrib(11), nullptr);
    EXPECT_EQ(m_db->pGetAttrib(11)->GetType(), ATTR_TYPE_INT);
    ClDocId first(1, 0);
    EXPECT_STREQ(m_db->GetAttribTextByDocId(10, first, 0), "Иванов");
    const uint8_t* list = m_db->GetAttribValueByDocId(11, first);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(LeLoad32(list + 4), 1u);
    EXPECT_EQ(LeLoad32(list + 8), 30u);
    EXPECT_EQ(m_db->DbFlush(), S_OK);

    // Read only: nothing is made, nothing deleted.
    EXPECT_TRUE(m_db->CreateDoc("C:\\docs\\new.htm").IsEmpty());
    EXPECT_EQ(m_db->DeleteDoc(&first), 0);
    EXPECT_STREQ(m_db->GetAttribTextByDocId(10, first, 0), "Иванов");
}

TEST_F(AccMultyDbTest, CreateDocOnAWritableBaseKeepsThePath)
{
    ClTestBase base;
    base.Set("OrvDbEditMode", "1");
    ASSERT_TRUE(Open(base)) << ::testing::PrintToString(enginetest::ChainCodes());
    const ClDocId made = m_db->CreateDoc("C:\\docs\\New.htm");
    ASSERT_FALSE(made.IsEmpty()) << ::testing::PrintToString(enginetest::ChainCodes());
    EXPECT_EQ(made.GetArtId(), 5u);  // after the fixture's four
    ClDocId id = made;
    EXPECT_EQ(m_db->pGetAccAttr()->FileName2Id("C:\\docs\\New.htm"), made);
    // The same path (in another case) names the same document.
    EXPECT_EQ(m_db->CreateDoc("c:/docs/new.htm"), made);
    EXPECT_EQ(m_db->DeleteDoc(&id), 1);
    EXPECT_TRUE(m_db->GetAttribTextByDocId(ATTR_ID_PATH, id, 0) == nullptr ||
                *m_db->GetAttribTextByDocId(ATTR_ID_PATH, id, 0) == 0);
    EXPECT_EQ(m_db->DbFlush(), S_OK);
}

// The definition without its sorted attributes: an empty template has no
// sort files, and the store does not open without them.
void DropSortFiles(const ClTestBase& base)
{
    const std::string path = base.Dir() + "Base.def";
    std::ifstream in(path, std::ios::binary);
    std::string text, line;
    while (std::getline(in, line))
        if (line.rfind("SortType", 0) != 0 && line.rfind("FileSort", 0) != 0)
            text += line + "\n";
    in.close();
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(AccMultyDbTest, WorkingCopiesOfTwoBasesGoToFoldersOfTheirOwn)
{
    ClTestBase first;
    ClTestBase second("{5E1D0C3A-2B47-4F6E-9A10-3C2B1D0E4F02}");
    for (ClTestBase* base : {&first, &second}) {
        base->Remove("Attrib");
        base->Remove("Portf");
        base->Set("OrvDbEditMode", "1");
        DropSortFiles(*base);
        // Both bases of the run share its temporary folder.
        base->Set("TmpDir", first.WinTmpDir());
    }
    std::set<std::string> folders;
    std::vector<ACCESS_DOC_ATTRIBUTES*> stores;
    for (ClTestBase* base : {&first, &second}) {
        ASSERT_TRUE(Open(*base)) << ::testing::PrintToString(enginetest::ChainCodes());
        stores.push_back(m_db->pGetAccAttr());
        folders.insert(HostFolder(m_db->pGetAccAttr()->GetDbPath()));
        ACCESS_FOLDER* binders = nullptr;
        ASSERT_EQ(m_db->hGetAccFldr(14, &binders), S_OK);
        folders.insert(HostFolder(binders->GetDbPath()));
        EXPECT_TRUE(binders->IsAvailable(DB_PROPERTY_WRITE));
        binders->Release();
        // The classifier exists and is opened in place.
        ACCESS_FOLDER* classifier = nullptr;
        ASSERT_EQ(m_db->hGetAccFldr(13, &classifier), S_OK);
        EXPECT_EQ(HostFolder(classifier->GetDbPath()), HostFolder((base->WinDir() + "\\Rub").c_str()));
        classifier->Release();
    }
    ASSERT_EQ(folders.size(), 4u);
    std::multiset<std::string> prefixes;
    for (const std::string& folder : folders) {
        const std::filesystem::path path(folder);
        EXPECT_EQ(path.parent_path().string() + "/", first.TmpDir());
        const std::string name = path.filename().string();
        prefixes.insert(name.substr(0, name.rfind("Path") != std::string::npos ? name.rfind("Path") + 4 : 6));
        struct stat info{};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_EQ(prefixes, (std::multiset<std::string>{"Attrib", "Attrib", "PortfPath", "PortfPath"}));
    // The second copy did not take the first one's place.
    EXPECT_TRUE(stores[0]->IsDbOpen(nullptr, ACC_OPEN_EDIT));
    EXPECT_TRUE(stores[1]->IsDbOpen(nullptr, ACC_OPEN_EDIT));
    EXPECT_NE(stores[0], stores[1]);
}

}  // namespace
