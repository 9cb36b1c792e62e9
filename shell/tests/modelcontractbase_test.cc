// What the shell and its windows use of the common model's storage
// master, base entries, parameters, inquiries and queries, called as they
// call them, on a base the base maker compiles at test time and the real
// storage server serves: the master's look-ups of a base, the base
// entry's values and storage, a document's parameter bound from its
// address and written back, its contents attribute and its stream, a file
// of the base by its plain path, the GUI objects of a configured section,
// an inquiry stored as a query-history folder and restored from it, an
// outside XML query restored, stored and read back, and queries over the
// base's text combined and searched by the find object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "classlib/services/sfcxml.h"
#include "classlib/services/srvenum.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/srvguiobj.h"
#include "common/model/coord.h"
#include "common/model/docid.h"
#include "common/model/guiobjenum.h"
#include "common/model/inquirydump.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvdocparam.h"
#include "common/model/query.h"
#include "common/model/storagemaster.h"
#include "common/model/tsinquiry.h"
#include "platform/win/lebytes.h"
#include "common/model/tests/compiledmaster.h"
#include "contracts/tavinterfaces.h"
#include "tools/tests/basemakerun.h"

namespace {

namespace fs = std::filesystem;

using compiledmaster::ReadAll;

class ModelContractBase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fs::temp_directory_path() / ("modelcontract_base_" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        const fs::path pages = s_dir / "pages";
        compiledmaster::WritePage(pages / "a.html", "Альфа");
        compiledmaster::WritePage(pages / "part" / "b.html", "Бета");
        compiledmaster::WritePage(pages / "part" / "c.html", "Вега");
        s_dbid = basemaketest::CompileBase(s_dir, "Help", pages);
        compiledmaster::WriteProgramIni(s_dir, "DBID_ExtReffDB = " + s_dbid + "\nDBID_NotAnId = Help\n");
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    void SetUp() override
    {
        ASSERT_FALSE(s_dbid.empty()) << "the base did not compile: " << s_dir / "Help.log";
        m_scope = std::make_unique<compiledmaster::ClMasterScope>(s_dir);
        m_base = m_scope->Base();
        ASSERT_NE(m_base, nullptr) << "the base is not in the storage master or did not open";
        m_storage = m_base->m_pStorage;
        ASSERT_NE(m_storage, nullptr);
    }
    void TearDown() override { m_scope.reset(); }

    ClNfStorageMaster* Master() const { return m_scope->Master(); }
    // A document parameter bound to the address, as a navigation binds it.
    bool Bind(const std::string& address, ClOrvDocParam* param)
    {
        return param->Parse(address.c_str(), Master()->GetIni(), Master()->GetMainIniSection()) &&
               param->UpdateParam(nullptr, 0xFFFFFFFF);
    }
    // The ids of every document of the base, in order.
    std::vector<ClDocId> AllDocuments(TavFind* find, TavSchSource* text)
    {
        return Found(find, Words(text, "текст"));
    }
    // A query of the word over the text search source.
    static ClQuery Words(TavSchSource* text, const char* word)
    {
        const TAV_TEXT_CONDITION condition = {word, 0, 6};
        IUnknown* object = nullptr;
        EXPECT_EQ(text->CreateSearchObject(&condition, sizeof condition, &object), S_OK) << word;
        ClQuery query(object);
        if (object != nullptr)
            object->Release();
        return query;
    }
    static std::vector<ClDocId> Found(TavFind* find, const ClQuery& query)
    {
        ClDocIdArr* found = nullptr;
        EXPECT_EQ(find->FindAll(&query, &found), S_OK);
        std::vector<ClDocId> ids;
        for (int i = 0; found != nullptr && i < found->GetSize(); ++i)
            ids.push_back(found->GetAt(i));
        delete found;
        return ids;
    }

    static inline fs::path s_dir;
    static inline std::string s_dbid;
    std::unique_ptr<compiledmaster::ClMasterScope> m_scope;
    ClNfDataBase* m_base = nullptr;
    ClNfStorageInfo* m_storage = nullptr;
};

// The master finds its base by id, by id text and by its configuration;
// the entry carries the base's values and opens, hands out and releases
// its storage.
TEST_F(ModelContractBase, TheMasterAndItsBaseEntry)
{
    ASSERT_EQ(Master()->GetStorageNum(), 1);
    EXPECT_EQ(Master()->m_arrStorages.GetAt(0), m_storage);
    ASSERT_EQ(m_storage->m_arrDataBases.GetCount(), 1);
    EXPECT_EQ(Master()->GetDbFromGuid(m_base->m_guidDb), m_base);
    GUID other = m_base->m_guidDb;
    other.Data1 ^= 1;
    EXPECT_EQ(Master()->GetDbFromGuid(other), nullptr);
    EXPECT_EQ(Master()->GetDbFromIni(m_base->GetIni()), m_base);
    EXPECT_EQ(Master()->GetDbFromIni(nullptr), nullptr);
    // By a key of the main section naming the base's id.
    EXPECT_EQ(Master()->GetExtRefDb(FALSE), m_base);
    EXPECT_EQ(Master()->GetCommonDb(FALSE), nullptr) << "no such key";
    EXPECT_EQ(Master()->GetDb("DBID_NotAnId", FALSE), nullptr);
    EXPECT_EQ(Master()->GetDb(s_dbid.c_str(), FALSE), nullptr) << "an id is not a key";
    EXPECT_EQ(Master()->GetConfigPgm(), nullptr);

    EXPECT_STREQ(m_base->GetName(), "Help");
    EXPECT_STREQ(static_cast<LPCSTR>(m_base->m_strCdTitle), "Help");
    EXPECT_STREQ(static_cast<LPCSTR>(m_base->m_strCdLabel), "");
    const std::string source = static_cast<LPCSTR>(m_base->m_strSrcRootDir);
    EXPECT_EQ(source.substr(source.size() - 6), "\\Files") << source;
    EXPECT_EQ(m_base->DbMode(0xFFFFFFFF, 0) & 1u, 0u) << "not in edit mode";
    // One search attribute: the text, typed 1.
    ASSERT_EQ(m_base->m_arrAttribs.GetCount(), 1);
    EXPECT_STREQ(m_base->m_arrAttribs.GetAt(0)->GetName(), "Текст");
    EXPECT_EQ(m_base->m_arrAttribs.GetAt(0)->m_nIdAttrib, 20);

    // The storage: the same object with a reference for each caller, let go
    // with the base's release.
    EXPECT_TRUE(m_base->IsOpenDb());
    TavStorage* first = nullptr;
    TavStorage* second = nullptr;
    ASSERT_EQ(m_storage->GetStorageInterface(reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(m_storage->GetStorageInterface(reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_EQ(first, second);
    first->Release();
    second->Release();
    m_base->ReleaseDb();
    EXPECT_FALSE(m_base->IsOpenDb());
}

// A document's address binds its object (0x10), whose contents attribute
// gives the page's path, whose stream is the page; the parameter writes
// the document's address back. A page's stream also opens by its path.
TEST_F(ModelContractBase, ADocumentParameterBoundFromItsAddress)
{
    ClOrvDocParam param;
    const std::string viewer = "{E6D699A1-0A2B-11D4-9346-00605203251D}";
    ASSERT_TRUE(Bind("OrvP://" + s_dbid + "/" + viewer + "::|0x00000002", &param));
    EXPECT_EQ(param.m_dwParamFlags & (ClOrvParam::kBaseBound | ClOrvDocParam::kCurObjBound),
              ClOrvParam::kBaseBound | ClOrvDocParam::kCurObjBound);
    ClDocId id;
    ASSERT_EQ(param.GetDocID(&id, static_cast<TavCurObj*>(nullptr)), S_OK);
    EXPECT_EQ(id.GetArtId(), 2u);

    TavAttr* contents = nullptr;
    ASSERT_EQ(param.GetDocContentsIAttr(&contents, nullptr, nullptr, nullptr), S_OK);
    ASSERT_NE(contents, nullptr);
    const char* path = contents->GetValueText(';');
    ASSERT_NE(path, nullptr);
    const std::string page = path;
    contents->Release();
    EXPECT_NE(page.find(".html"), std::string::npos) << page;

    IStream* stream = nullptr;
    CString storageName;
    ASSERT_EQ(param.GetStream(&stream, &storageName), 1);
    const std::string text = ReadAll(stream);
    stream->Release();
    EXPECT_NE(text.find("<title>"), std::string::npos);

    // Written back: the base and the document's contents address.
    ClOrvURL back;
    ASSERT_TRUE(param.UpdateUrl(&back, 0xFFFFFFFF));
    CString written;
    back.GetUrl(&written, 0);
    EXPECT_NE(std::string(static_cast<LPCSTR>(written)).find(".html"), std::string::npos)
        << static_cast<LPCSTR>(written);
    GUID base{};
    ASSERT_NE(back.GetDbid(&base), nullptr);
    EXPECT_TRUE(IsEqualGUID(base, m_base->m_guidDb));

    // Not a document: nothing bound, no contents.
    ClOrvDocParam none;
    ASSERT_TRUE(none.Parse(("OrvP://" + s_dbid + "/" + viewer + "::|0x00000999").c_str(), Master()->GetIni(),
                           Master()->GetMainIniSection()));
    none.UpdateParam(nullptr, 0xFFFFFFFF);
    EXPECT_EQ(none.GetDocContentsIAttr(&contents, nullptr, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(contents, nullptr);
}

// A file of the base by its plain path, as a link of a page or a file run
// from the base names it: found in the pages' file storage, which gives
// its name as the stream's name space. A path the base has not goes on to
// the master's file storage, which this configuration lacks.
TEST_F(ModelContractBase, AFileOfTheBaseOpensByItsPlainPath)
{
    TavStorage* storage = nullptr;
    ASSERT_EQ(m_storage->GetStorageInterface(reinterpret_cast<void**>(&storage)), S_OK);
    TavFileStorage* files = nullptr;
    ASSERT_EQ(storage->GetFileStorage(1, &files), S_OK);
    const char* filesName = nullptr;
    files->GetStorageName(&filesName);
    ASSERT_NE(filesName, nullptr);
    const std::string pagesName = filesName;
    files->Release();
    storage->Release();

    struct Case {
        const char* path;
        int result;
        const char* text;  // null: no stream
    };
    const Case cases[] = {
        {"pages/a.html", 1, "Альфа"},
        {"pages/part/c.html", 1, "Вега"},
        {"pages\\part\\b.html", 1, "Бета"},
        {"pages/part/none.html", 0, nullptr},
        {"../Help.ini", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ClOrvParam entry;
        ASSERT_TRUE(entry.Parse(("OrvP://" + s_dbid + "/").c_str(), Master()->GetIni(), Master()->GetMainIniSection()));
        ASSERT_TRUE(entry.UpdateParam(nullptr, ClOrvParam::kAllParts));
        ASSERT_EQ(entry.m_pDb, m_base);
        entry.m_strPath = c.path;
        IStream* stream = nullptr;
        CString name;
        EXPECT_EQ(entry.GetStream(&stream, &name), c.result);
        if (c.text == nullptr) {
            EXPECT_EQ(stream, nullptr);
            continue;
        }
        ASSERT_NE(stream, nullptr);
        EXPECT_NE(ReadAll(stream).find(c.text), std::string::npos);
        stream->Release();
        EXPECT_EQ(static_cast<LPCSTR>(name), pagesName);
    }
}

// The GUI objects of the base window's section, one per tab, each made
// from its "CLSID" with the parameter; a missing section makes none.
TEST_F(ModelContractBase, TheGuiObjectsOfAConfiguredSection)
{
    ISrvIniData* ini = m_base->GetIni();
    IniSectionGuard keep(ini);
    ASSERT_EQ(m_base->SelectOwnSection(), S_OK);
    ClOrvParam param;
    ASSERT_TRUE(param.Parse(("OrvP://" + s_dbid + "/").c_str(), Master()->GetIni(), Master()->GetMainIniSection()));
    param.UpdateParam(nullptr, ClOrvParam::kBaseBound);
    ISrvEnum* objects = nullptr;
    ASSERT_EQ(OvcGetGuiObjEnum(ini, "GuiNavigatObjects", &param, &objects), S_OK);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->GetCount(), 2) << "the classifier and the query history";
    for (int i = 0; i < objects->GetCount(); ++i) {
        IUnknown* item = nullptr;
        ASSERT_EQ(objects->GetItem(i, &item), S_OK);
        ISrvGuiObj* object = nullptr;
        EXPECT_EQ(item->QueryInterface(IID_ISrvGuiObj, reinterpret_cast<void**>(&object)), S_OK);
        if (object != nullptr)
            object->Release();
        item->Release();
    }
    objects->Release();
    objects = reinterpret_cast<ISrvEnum*>(1);
    EXPECT_EQ(OvcGetGuiObjEnum(ini, "NoSuchObjects", &param, &objects), E_FAIL);
    EXPECT_EQ(objects, nullptr);
}

// An inquiry of the storage: its items are the visible search attributes,
// its find object, query history and name attribute come from the base's
// "FindAttributes"; stored with the found documents as a query-history
// folder, and restored from that folder.
TEST_F(ModelContractBase, AnInquiryStoredAndRestored)
{
    TSInquiry inquiry(m_storage);
    ASSERT_EQ(inquiry.GetItemCount(), 1);
    EXPECT_EQ(inquiry.GetAttrInquiryItem("Текст", 0, 0), inquiry.GetItem(0));
    EXPECT_EQ(inquiry.GetAttrInquiryItem(nullptr, 20, 0), inquiry.GetItem(0));
    EXPECT_EQ(inquiry.GetAttrInquiryItem(nullptr, 0, 1), inquiry.GetItem(0));
    EXPECT_EQ(inquiry.GetAttrInquiryItem("Нет", 20, 1), nullptr) << "a name decides alone";
    ASSERT_EQ(inquiry.InitIFind(), 1);
    EXPECT_FALSE(inquiry.IsFilled());

    ClDocIdArr found;
    found.Add(ClDocId(2, 0));
    const ULONG folder = inquiry.AddNewInq(&found);
    ASSERT_NE(folder, 0u);
    DBA_ARRAY stored;
    ASSERT_EQ(inquiry.m_pView->GetSubFolders(inquiry.m_pView->GetRootFolder(), &stored, 0), S_OK);
    EXPECT_NE(stored.FindElement(folder), -1);

    TSInquiry restored(m_storage);
    ASSERT_EQ(restored.InitIFind(), 1);
    EXPECT_EQ(restored.RestoreQueryFromFolder(folder), S_OK);
    EXPECT_EQ(restored.RestoreQueryFromFolder(0), E_FAIL);
    EXPECT_FALSE(restored.IsFilled()) << "every item back to its default";
}

// An outside query file's element as the search restores it: its name,
// and its text condition taken by the text item with the attribute's id
// and the highlight data of the text's search source (a condition on an
// attribute the base lacks is left out). Stored with the found documents,
// the condition's folder keeps the condition's mini dump, and the folder
// restores the item's dump byte for byte.
TEST_F(ModelContractBase, AnXmlQueryRestoredStoredAndReadBack)
{
    TSInquiry inquiry(m_storage);
    ASSERT_EQ(inquiry.InitIFind(), 1);
    IXMLDOMDocument* document = nullptr;
    ASSERT_EQ(SfcXmlCreateNewDoc(&document, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                            "<QUERY NAME=\"Старое\"><FINDNAME>Бета без веги</FINDNAME>"
                                            "<TEXT NEAR=\"4\"><INCLUDE>бета</INCLUDE><EXCLUDE>вега</EXCLUDE></TEXT>"
                                            "<DICT NAME=\"Рубрики\"><INCLUDE><ITEM ID=\"5\"/></INCLUDE></DICT>"
                                            "</QUERY>"),
              S_OK);
    IXMLDOMElement* query = nullptr;
    document->get_documentElement(&query);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(inquiry.RestoreQueryFromXml(query), S_OK);
    query->Release();
    document->Release();
    EXPECT_STREQ(inquiry.GetName(), "Бета без веги");

    TInquiryItem* text = inquiry.GetAttrInquiryItem("Текст", 0, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsFilled());
    BYTE* bytes = nullptr;
    int length = 0;
    ASSERT_EQ(text->GetDump(&bytes, &length), 1);
    ASSERT_GT(length, 0);
    const std::string dump(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    ClInqDump condition(bytes, static_cast<size_t>(length));
    EXPECT_STREQ(condition.GetName(), "Текст");
    ASSERT_EQ(condition.GetSubCount(), 2);
    EXPECT_STREQ(condition.GetSubItemName(0), "бета");
    EXPECT_STREQ(condition.GetSubItemName(1), "И КРОМЕ вега");
    const BYTE* binary = nullptr;
    ASSERT_GE(condition.GetBinPart(&binary), 4u);
    EXPECT_EQ(LeLoad32(binary), 20u) << "the attribute's IdAttrib";
    TavSchSource* source = nullptr;
    ASSERT_EQ(m_base->m_arrAttribs.GetAt(0)->GetInterface(IID_TavSchSource, reinterpret_cast<void**>(&source),
                                                          nullptr, nullptr),
              S_OK);
    EXPECT_EQ(condition.GetHilightData()->GetId(), source->GetTypeId());
    source->Release();

    ClDocIdArr found;
    found.Add(ClDocId(2, 0));
    const ULONG folder = inquiry.AddNewInq(&found);
    ASSERT_NE(folder, 0u);
    DBA_ARRAY conditions;
    ASSERT_EQ(inquiry.m_pView->GetSubFolders(folder, &conditions, 1), S_OK);
    ASSERT_EQ(conditions.GetSize(), 1);
    void* data = nullptr;
    unsigned size = 0;
    ASSERT_EQ(inquiry.m_pView->GetUserData(conditions[0], &data, &size), S_OK);
    BYTE* mini = nullptr;
    const int miniLength = condition.GetMiniDump(&mini);
    ASSERT_GT(miniLength, 0);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size),
              std::string(reinterpret_cast<const char*>(mini), static_cast<size_t>(miniLength)));

    TSInquiry restored(m_storage);
    ASSERT_EQ(restored.InitIFind(), 1);
    ASSERT_EQ(restored.RestoreQueryFromFolder(folder), S_OK);
    TInquiryItem* back = restored.GetAttrInquiryItem("Текст", 0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsFilled());
    ASSERT_EQ(back->GetDump(&bytes, &length), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)), dump);
}

// Queries over the base's text: a word's documents, combined by and, or
// and subtraction of a search object, found by the find object.
TEST_F(ModelContractBase, QueriesCombinedAndSearched)
{
    TSInquiry inquiry(m_storage);
    ASSERT_EQ(inquiry.InitIFind(), 1);
    TavSchSource* text = nullptr;
    ASSERT_EQ(m_base->m_arrAttribs.GetAt(0)->GetInterface(IID_TavSchSource, reinterpret_cast<void**>(&text), nullptr,
                                                          nullptr),
              S_OK);
    const std::vector<ClDocId> all = AllDocuments(inquiry.m_pFind, text);
    ASSERT_EQ(all.size(), 3u);
    const std::vector<ClDocId> beta = Found(inquiry.m_pFind, Words(text, "бета"));
    ASSERT_EQ(beta.size(), 1u);

    ClQuery query = Words(text, "текст");
    query &= Words(text, "бета");
    EXPECT_EQ(Found(inquiry.m_pFind, query), beta);
    ClQuery either = Words(text, "бета") | Words(text, "вега");
    EXPECT_EQ(Found(inquiry.m_pFind, either).size(), 2u);

    const TAV_TEXT_CONDITION condition = {"бета", 0, 6};
    IUnknown* object = nullptr;
    ASSERT_EQ(text->CreateSearchObject(&condition, sizeof condition, &object), S_OK);
    ClQuery rest = Words(text, "текст");
    rest -= object;
    object->Release();
    std::vector<ClDocId> expected = all;
    expected.erase(std::find(expected.begin(), expected.end(), beta[0]));
    EXPECT_EQ(Found(inquiry.m_pFind, rest), expected);
    text->Release();
}

}  // namespace
