// The file, format and favourite attributes over the engine's fixture
// base, and the document-name rule: names of files (file lists' rows as
// ClTavFile objects) with and without folders, paths joined with one "\",
// the shared text buffer's bound; a template over inserted attribute
// objects (made by class id from their sections, as the configuration
// makes them), its folder attribute and its refusals; a favourite's text
// with no base entry, with its disc usable or missing (the device
// monitor's volume table as a double), and the disc request's cut rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "classlib/services/tests/sfcdevicedoubles.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/com/serverfile.h"
#include "storage/objects/tavdocname.h"
#include "storage/objects/tavfavdbattr.h"
#include "storage/objects/tavfile.h"
#include "storage/objects/tavfileattr.h"
#include "storage/objects/tavfmtattr.h"
#include "storage/tests/tavattribkit.h"
#include "storage/tests/tavobjectkit.h"

namespace attribtest {
namespace {

TEST(BuildDocName, TextFilesKeepTheirNames)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"doc.htm", "doc.htm"},
        {"dir\\notes.txt", "dir\\notes.txt"},
        {"style.CSS", "style.CSS"},
        {"data.xml", "data.xml"},
        {"pic.pdf", "/<ExtId>/<StoragePath>::|pic.pdf"},
        {"a\\pic.png", "/<ExtId>/<StoragePath>::|a\\pic.png"},
        {"dir.htm\\noextension", "/<ExtId>/<StoragePath>::|dir.htm\\noextension"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(BuildDocName(c.name), c.expected) << c.name;
    EXPECT_STREQ(BuildDocName(nullptr), "");
}

// The storage's new documents are named by the rule unless their name is
// to be taken as it is.
class TavNewDocumentTest : public TavAttribTest {};

TEST_F(TavNewDocumentTest, NamedByTheRuleUnlessAsIs)
{
    Open(true);
    struct Case {
        const char* name;
        int asIs;
        const char* stored;
    };
    const Case cases[] = {
        {"new.htm", 0, "new.htm"},
        {"pic.pdf", 0, "/<ExtId>/<StoragePath>::|pic.pdf"},
        {"raw.pdf", 1, "raw.pdf"},
    };
    for (const Case& c : cases) {
        TavCurObj* made = nullptr;
        ASSERT_EQ(m_pStorage->CreateDocument(c.name, c.asIs, "", &made), S_OK) << c.name;
        m_objects.push_back(made);
        const ClDocId id = Base()->pGetAccAttr()->FileName2Id(c.stored);
        EXPECT_FALSE(id.IsEmpty()) << c.name;
        EXPECT_EQ(id.GetArtId(), made->GetDocId()->GetArtId()) << c.name;
    }
}

class TavFileAttrTest : public TavAttribTest {
protected:
    // A file of a file list: folder path and file name, a document of the
    // base when number is not 0.
    TavCurObj* File(const char* folder, const char* name, uint32_t number = 0)
    {
        auto* file = tavtest::NewObject<TavCurObj>(RUNTIME_CLASS(ClTavFile), IID_TavCurObj);
        m_objects.push_back(file);
        const CString names[2] = {folder, name};
        const TAV_FILE_INIT record{ClDocId(number, 0), nullptr, names};
        EXPECT_EQ(tavtest::InitWith(file, &record, sizeof record), S_OK);
        return file;
    }
    // The attribute's text of object.
    static std::string Text(TavAttr* attr, TavCurObj* object)
    {
        EXPECT_EQ(attr->SetCurObj(object), S_OK);
        const char* text = attr->GetValueText(0);
        return text ? text : "(null)";
    }
};

TEST_F(TavFileAttrTest, NamesAndPathsOfFiles)
{
    AddAttr("Name", "TypeId = 77\nFormat = <%1>");
    AddAttr("Path", "TypeId = 10\nFormat = <%1>");
    Open(true);
    HRESULT hr = E_FAIL;
    TavAttr* name = NewAttr("Name", &hr, RUNTIME_CLASS(ClTavFName));
    ASSERT_EQ(hr, S_OK);
    TavAttr* path = NewAttr("Path", &hr, RUNTIME_CLASS(ClTavFPath));
    ASSERT_EQ(hr, S_OK);
    // Its own TypeId, whether or not the base defines it.
    EXPECT_EQ(name->GetTypeId(), 77);
    EXPECT_EQ(path->GetTypeId(), 10);

    struct Case {
        const char* folder;
        const char* file;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\x", "dir\\f.txt", "f.txt", "C:\\x\\dir\\f.txt"},
        {"C:\\x", "f.txt", "f.txt", "C:\\x\\f.txt"},
        {"C:\\x\\", "f", "f", "C:\\x\\f"},
        {"", "f", "f", "f"},
        {"C:\\x", "", "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        TavCurObj* file = File(c.folder, c.file);
        EXPECT_EQ(Text(name, file), c.name) << c.folder << " " << c.file;
        EXPECT_EQ(Text(path, file), c.path) << c.folder << " " << c.file;
    }
    // A base document shows the attribute's own text, without the format
    // (which the file kinds do not read).
    SetTexts(1, 10, {"Автор"});
    EXPECT_EQ(Text(path, File("C:\\x", "f.htm", 1)), "Автор");
    // The read-only attribute.
    const void* value = nullptr;
    EXPECT_EQ(path->GetValue(&value), E_NOTIMPL);
    EXPECT_EQ(path->SetValueText("x"), E_NOTIMPL);
    EXPECT_EQ(path->SetValue(nullptr), E_NOTIMPL);
    EXPECT_EQ(tavtest::InitWith(name, nullptr, 0), E_FAIL);
}

TEST_F(TavFileAttrTest, ALongNameIsCutAtTheSharedBuffer)
{
    AddAttr("Name", "");
    Open();
    HRESULT hr = E_FAIL;
    TavAttr* name = NewAttr("Name", &hr, RUNTIME_CLASS(ClTavFName));
    TavAttr* path = NewAttr("Name", &hr, RUNTIME_CLASS(ClTavFPath));
    const std::string file(300, 'n');
    const std::string cut(ClTavFileAttrib::kTextSize - 1, 'n');
    EXPECT_EQ(Text(name, File("C:\\x", ("d\\" + file).c_str())), cut);
    EXPECT_EQ(Text(path, File("C:\\x", file.c_str())), ("C:\\x\\" + file).substr(0, cut.size()));
}

// Inserted attributes are the fake server file's: each shows its
// section's "FakeText" once it has a current object.
class TavFmtAttrTest : public TavFileAttrTest {
protected:
    void SetUp() override
    {
        TavFileAttrTest::SetUp();
        CoSetComponentFolders({FakeServerDir()});
    }
    void TearDown() override
    {
        TavFileAttrTest::TearDown();
        CoSetComponentFolders({});
    }
    static std::string FakeServerDir()
    {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fakestorage").string();
    }
    void AddInsert(const std::string& name, const std::string& body)
    {
        AddAttr(name, "CLSID = {3C5D2A43-7E0B-4F19-A6C2-5B8E1D04F7A3}," + FakeServerDir() + "/OrvStore.dll\n" + body);
    }
    TavAttr* Fmt(const std::string& name)
    {
        HRESULT hr = E_FAIL;
        TavAttr* attr = NewAttr(name, &hr, RUNTIME_CLASS(ClTavFmtAttr));
        EXPECT_EQ(hr, S_OK) << name;
        return attr;
    }
};

TEST_F(TavFmtAttrTest, TheTemplateTakesTheInsertsInTheirOrder)
{
    AddInsert("A", "FakeText = A");
    AddInsert("B", "FakeText = 12");
    AddInsert("Empty", "");
    AddInsert("Folder", "FakeText = папка");
    AddInsert("Refusing", "FakeText = R\nFakeCurObj = fail");
    AddAttr("Broken", "CLSID = {00000000-0000-0000-0000-000000000001}");
    AddAttr("AB", "Format = %1 - %2\nIns_A = [Bases\\Attrs\\A]\nIns_B = [Bases\\Attrs\\B]\n"
                  "FolderAttr = [Bases\\Attrs\\Folder]");
    AddAttr("BA", "Format = %2/%1\nIns_B = [Bases\\Attrs\\B]\nIns_A = [Bases\\Attrs\\A]");
    AddAttr("Missing", "Format = [%1|%2|%3]\nIns_A = [Bases\\Attrs\\A]\nIns_X = [Bases\\Attrs\\Broken]\n"
                       "Ins_E = [Bases\\Attrs\\Empty]");
    AddAttr("Refused", "Format = %1%2\nIns_R = [Bases\\Attrs\\Refusing]\nIns_A = [Bases\\Attrs\\A]");
    AddAttr("NoInserts", "Format = %1\nTypeId = 10");
    AddAttr("TooFew", "Format = %1%3\nIns_A = [Bases\\Attrs\\A]\nIns_B = [Bases\\Attrs\\B]");
    Open();
    TavCurObj* doc = Doc(1);
    m_objects.push_back(doc);
    TavAttr* ab = Fmt("AB");
    EXPECT_EQ(Text(ab, doc), "A - 12");
    EXPECT_EQ(ab->IsComputed(), S_FALSE);
    EXPECT_EQ(Text(Fmt("BA"), doc), "A/12");  // %1 is B, listed first
    // An attribute that cannot be made and one without a text are empty
    // inserts.
    EXPECT_EQ(Text(Fmt("Missing"), doc), "[A||]");
    // A template naming an insert beyond the list cannot be formatted.
    EXPECT_EQ(Text(Fmt("TooFew"), doc), "");
    // The first refusal of a current object is the answer, and the
    // attributes after it keep none.
    TavAttr* refused = Fmt("Refused");
    EXPECT_EQ(refused->SetCurObj(doc), E_FAIL);
    EXPECT_STREQ(refused->GetValueText(0), "");
    // Without any "Ins_" key there is nothing to compose.
    HRESULT hr = S_OK;
    NewAttr("NoInserts", &hr, RUNTIME_CLASS(ClTavFmtAttr));
    EXPECT_EQ(hr, E_FAIL);
    // A folder object shows the folder attribute's text; without one, none.
    ACCESS_FOLDER* store = nullptr;
    ASSERT_EQ(Base()->hGetAccFldr(13, &store), S_OK);
    TavCurObj* item = Item(store, store->GetRootFolder());
    EXPECT_EQ(Text(ab, item), "папка");
    EXPECT_EQ(Text(Fmt("BA"), item), "(null)");
    store->Release();
}

TEST_F(TavFmtAttrTest, AnExpansionThatDoesNotFitIsEmpty)
{
    const std::string half(ClTavFmtAttr::kTextSize / 2 - 1, 'a');
    AddInsert("Fits", "FakeText = " + half);
    AddInsert("Over", "FakeText = " + half + "a");
    AddAttr("Fits2", "Format = %1%1\nIns_A = [Bases\\Attrs\\Fits]");
    AddAttr("Over2", "Format = %1%1\nIns_A = [Bases\\Attrs\\Over]");
    Open();
    TavCurObj* doc = Doc(1);
    m_objects.push_back(doc);
    EXPECT_EQ(Text(Fmt("Fits2"), doc), half + half);  // 510 characters fit
    EXPECT_EQ(Text(Fmt("Over2"), doc), "");          // 512 do not
}

TEST(TavFavDbDiscText, TheRequestAndItsCuts)
{
    const std::string request = "\r*** Требуется CD «Диск» *** ";
    char out[ClTavFavDbAttr::kTextSize];
    EXPECT_EQ(std::string(TavFavDbDiscText("База", "Диск", out)), "База" + request);
    // A title that makes the request alone too long: its first 252 bytes.
    const std::string title(300, 't');
    const std::string longRequest = "\r*** Требуется CD «" + title + "» *** ";
    EXPECT_EQ(std::string(TavFavDbDiscText("База", title.c_str(), out)), longRequest.substr(0, 252) + "...");
    // A name that makes both too long: cut so that all is 255.
    const std::string name(300, 'n');
    const std::string text = TavFavDbDiscText(name.c_str(), "Диск", out);
    EXPECT_EQ(text, name.substr(0, 252 - request.size()) + "..." + request);
    EXPECT_EQ(text.size(), 255u);
    // Exactly at the edge: 255 characters are kept whole.
    const std::string edge(255 - request.size(), 'e');
    EXPECT_EQ(std::string(TavFavDbDiscText(edge.c_str(), "Диск", out)), edge + request);
}

class TavFavDbAttrTest : public TavFileAttrTest {
protected:
    void SetUp() override
    {
        TavFileAttrTest::SetUp();
        SfcGetDeviceMonitor()->TestReset();
        m_volumes.m_labels = {{"C:\\", "SYSTEM"}};
        auto* storage = new ClNfStorageInfo;
        m_entry = new ClNfDataBase;
        m_entry->m_guidDb = kFavourite;
        m_entry->m_strCdTitle = "Диск";
        storage->m_arrDataBases.Add(m_entry);
        m_master.m_arrStorages.Add(storage);
    }
    void TearDown() override
    {
        ClOrvParam::SetSMaster(nullptr);
        TavFileAttrTest::TearDown();
        SfcGetDeviceMonitor()->TestReset();
    }

    static constexpr GUID kFavourite = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    ClTableVolumes m_volumes;
    ClNfStorageMaster m_master;
    ClNfDataBase* m_entry = nullptr;  // the master's
};

TEST_F(TavFavDbAttrTest, NameWithItsDiscAndImage)
{
    AddAttr("Fav", "TypeId = 10");
    Open(true);
    SetTexts(1, 10, {"Orvp://{12345678-1234-5678-0102-030405060708}/"});
    SetTexts(2, 10, {"Orvp://{99999999-1234-5678-0102-030405060708}/"});
    TavCurObj* favourite = Doc(1);
    TavCurObj* unknown = Doc(2);
    m_objects.push_back(favourite);
    m_objects.push_back(unknown);
    HRESULT hr = E_FAIL;
    TavAttr* fav = NewAttr("Fav", &hr, RUNTIME_CLASS(ClTavFavDbAttr));
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(fav->IsComputed(), S_FALSE);
    const std::string notInstalled = "*** База документов не установлена *** ";
    // Without the storage master nothing is installed.
    EXPECT_EQ(Text(fav, favourite), notInstalled);
    EXPECT_EQ(fav->GetImageIndex(), 0);
    ClOrvParam::SetSMaster(&m_master);
    EXPECT_EQ(Text(fav, unknown), notInstalled);
    EXPECT_EQ(fav->GetImageIndex(), 0);

    struct Case {
        const char* root;
        std::string name;
        std::string expected;
        int image;
    };
    const std::string request = "\r*** Требуется CD «Диск» *** ";
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"C:\\Base", "База", "База", 2},
        {"C:\\Base", longName, longName.substr(0, ClTavFavDbAttr::kTextSize - 1), 2},
        {"Q:\\Base", "База", "База" + request, 1},
        {"Q:\\Base", longName, longName.substr(0, 252 - request.size()) + "..." + request, 1},
    };
    for (const Case& c : cases) {
        m_entry->m_strSrcRootDir = c.root;
        m_entry->SetNewName(c.name.c_str());
        EXPECT_EQ(Text(fav, favourite), c.expected) << c.root << " " << c.name.size();
        EXPECT_EQ(fav->GetImageIndex(), c.image) << c.root;
    }
}

}  // namespace
}  // namespace attribtest
