// The folders bound to the current document over the fixture base: the
// folder named by the document's value (a name for a text-stored
// attribute, an id for an id-stored one) offered as a list the document
// owns, none for an empty value or a folder-stored attribute; and the
// back-reference folder of a references store: its lists (owner 0, folded
// or one row per reference) whose rows carry the referred document's
// address as highlight data, completed with the base's id and, per
// reference, the reference's position as anchor; Prepare taking only its
// own attribute's data; and the stream that marks a referring page's
// links to that address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "base/streammem.h"
#include "common/model/hilightdata.h"
#include "common/model/orvdocparam.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/folders/dbreference.h"
#include "engine/store/refbookid.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"
#include "storage/objects/tavbackreffolder.h"
#include "storage/objects/tavdoclistfolder.h"
#include "storage/tests/tavattribkit.h"

namespace attribtest {
namespace {

std::vector<uint8_t> Numbers(uint32_t value)
{
    std::vector<uint8_t> bytes(12);
    LeStore32(&bytes[0], 8);
    LeStore32(&bytes[4], 1);
    LeStore32(&bytes[8], value);
    return bytes;
}

class TavDocBoundTest : public TavAttribTest {
protected:
    void SetUp() override
    {
        TavAttribTest::SetUp();
        AddBook("Ids");
        std::filesystem::create_directories(m_kit.Dir() + "Refs");
        ASSERT_EQ(enginetest::MakeStore("invref", m_kit.Dir() + "Refs/", "InvRef"), "");
        m_kit.Set("RefsPath", "<BaseDir>\\Refs");
        MoreDefinitions("[Global\\RefBooks\\Ids]\nRefBook = IdsPath\nTypeRefBook = 1\n\n"
                        "[Global\\RefBooks\\Refs]\nRefBook = RefsPath\nTypeRefBook = 7\nOpenMode = 2\n\n"
                        "[Global\\Attributes\\Path]\nTypeId = 4\nType = 1\nValueStg = 1\n\n"
                        "[Global\\Attributes\\Topic]\nTypeId = 30\nType = 1\nValueStg = 1\nRefBook = Rub\n\n"
                        "[Global\\Attributes\\TopicId]\nTypeId = 31\nType = 1\nValueStg = 2\nRefBook = Ids\n\n"
                        "[Global\\Attributes\\Refs]\nTypeId = 50\nType = 1\nValueStg = 3\nRefBook = Refs\n");
        AddAttr("Topic", "TypeId = 30");
        AddAttr("TopicId", "TypeId = 31");
        AddAttr("Rubric", "TypeId = 13");
        AddAttr("Back", "TypeId = 50");
        AddAttr("BackAll", "TypeId = 50\nDoNotCompactDocList = 1");
        Open(true);
    }
    // A folder named name with id low under the book's root, holding the
    // document number.
    uint32_t Folder(int typeId, const char* name, uint32_t low, uint32_t number)
    {
        ACCESS_FOLDER* book = Base()->pGetAttrib(typeId)->GetAccRefBook();
        const uint32_t folder = book->CreateFolder(name, REF_BOOK_ID(low));
        EXPECT_NE(folder, 0u);
        EXPECT_TRUE(book->AttachSubFolder(book->GetRootFolder(), folder));
        const uint32_t record = book->CreateDoc(ClDocId(number, 0));
        EXPECT_TRUE(record && book->AttachDoc(folder, record));
        return folder;
    }
    TavAttr* Bound(const CRuntimeClass* kind, const std::string& section)
    {
        HRESULT hr = E_FAIL;
        TavAttr* attr = NewAttr(section, &hr, kind);
        EXPECT_EQ(hr, S_OK) << section;
        return attr;
    }
    TavCurObj* Document(uint32_t number)
    {
        TavCurObj* doc = Doc(number);
        m_objects.push_back(doc);
        return doc;
    }
    // The value object of attr for object, as a list (null when none).
    TavDList* ListOf(TavAttr* attr, TavCurObj* object, HRESULT* hr)
    {
        EXPECT_EQ(attr->SetCurObj(object), S_OK);
        IUnknown* value = nullptr;
        *hr = attr->GetValueObject(&value);
        if (value)
            m_objects.push_back(value);
        return static_cast<TavDList*>(value);
    }
    std::string DbidText()
    {
        char text[39];
        EXPECT_EQ(SrvCLSIDtoChar(Base()->GetDBID(), text, sizeof text), S_OK);
        return text;
    }
};

TEST_F(TavDocBoundTest, TheFolderTheDocumentsValueNames)
{
    Folder(30, "Тема", 7, 3);
    Folder(31, "Тема", 7, 3);
    SetTexts(1, 30, {"Тема"});
    TavAttr* ids = Attr("TopicId");
    TavCurObj* doc = Document(1);
    ASSERT_EQ(ids->SetCurObj(doc), S_OK);
    ASSERT_EQ(ids->SetValue(Numbers(7).data()), S_OK);
    // An id value files the document itself in its folder too.
    struct Case {
        const char* section;
        int rows;
    };
    for (const Case& c : {Case{"Topic", 1}, Case{"TopicId", 2}}) {
        SCOPED_TRACE(c.section);
        TavAttr* folder = Bound(RUNTIME_CLASS(ClTavDocListFolder), c.section);
        HRESULT hr = E_FAIL;
        TavDList* list = ListOf(folder, doc, &hr);
        ASSERT_EQ(hr, S_OK);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetOwnerDocNumber(), 1);
        ASSERT_EQ(list->GetCount(), c.rows);
        TavCurObj* row = nullptr;
        ASSERT_EQ(list->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&row)), S_OK);
        std::vector<uint32_t> numbers;
        for (int i = 0; i < c.rows; ++i) {
            ASSERT_EQ(list->SetCurrent(i), S_OK);
            numbers.push_back(row->GetDocId()->GetArtId());
        }
        row->Release();
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), 3u), numbers.end());
        EXPECT_EQ(folder->HasValueObject(), 1);
        // A document without a value has no folder.
        EXPECT_EQ(ListOf(folder, Document(2), &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(folder->HasValueObject(), 0);
        // A folder object is no document.
        ACCESS_FOLDER* book = Base()->pGetAttrib(30)->GetAccRefBook();
        EXPECT_EQ(ListOf(folder, Item(book, book->GetRootFolder()), &hr), nullptr);
        EXPECT_EQ(hr, E_UNEXPECTED);
        EXPECT_EQ(folder->HasValueObject(), 0);
    }
    // An attribute whose values are folders names none.
    HRESULT hr = S_OK;
    EXPECT_EQ(ListOf(Bound(RUNTIME_CLASS(ClTavDocListFolder), "Rubric"), doc, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

class TavBackRefTest : public TavDocBoundTest {
protected:
    void SetUp() override
    {
        TavDocBoundTest::SetUp();
        auto* refs = dynamic_cast<DB_REFERENCE*>(Base()->pGetAttrib(50)->GetAccRefBook());
        ASSERT_NE(refs, nullptr);
        // Document 2 refers twice to document 1, whose folder holds it.
        const ClDocId referred(1, 0);
        const ClDocId referring(2, 0);
        ASSERT_NE(refs->CreateReference(&referred, &referring, "p1", "CHANGE"), 0u);
        ASSERT_NE(refs->CreateReference(&referred, &referring, "p2", "NOTACTUAL"), 0u);
        SetTexts(1, 4, {"orvp:/V::|x"});
        SetTexts(2, 4, {"orvp://{B}/W::|y"});
    }
    // The highlight data of the list's rows.
    static std::vector<std::string> Highlights(TavDList* list, LONG* id)
    {
        TavItemState* state = nullptr;
        EXPECT_EQ(list->QueryInterface(IID_TavItemState, reinterpret_cast<void**>(&state)), S_OK);
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetCount(); ++row) {
            EXPECT_EQ(list->SetCurrent(row), S_OK);
            ClOrvDocParam record;
            EXPECT_EQ(state->FillItemState(ClOrvDocParam::kHilightHeld, &record), S_OK);
            EXPECT_TRUE(record.m_dwParamFlags & ClOrvDocParam::kHilightHeld);
            const ClHilightData& data = record.m_hilightData;
            *id = data.GetId();
            const std::string text(reinterpret_cast<const char*>(data.GetData()), data.GetDataLength());
            EXPECT_EQ(text.size(), std::strlen(text.c_str()) + 1) << "the text with its zero";
            texts.push_back(text.c_str());
        }
        state->Release();
        return texts;
    }
};

TEST_F(TavBackRefTest, TheReferringDocumentsCarryTheReferredAddress)
{
    // The base keeps addresses in lower case.
    const std::string address = "orvp://" + DbidText() + "/v::|x";
    struct Case {
        const char* section;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"Back", {address}},
        {"BackAll", {address + "#p1", address + "#p2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        TavAttr* back = Bound(RUNTIME_CLASS(ClTavBackRefFolder), c.section);
        HRESULT hr = E_FAIL;
        TavDList* list = ListOf(back, Document(1), &hr);
        ASSERT_EQ(hr, S_OK);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(back->HasValueObject(), 1);
        EXPECT_EQ(list->GetOwnerDocNumber(), 0);
        LONG id = 0;
        std::vector<std::string> texts = Highlights(list, &id);
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(id, 50);
        // A document nobody refers to has no folder here.
        EXPECT_EQ(ListOf(back, Document(2), &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(back->HasValueObject(), 0);
    }
}

TEST_F(TavBackRefTest, PrepareMarksTheReferringPagesLinksToTheTarget)
{
    TavAttr* back = Bound(RUNTIME_CLASS(ClTavBackRefFolder), "Back");
    IPrepLight* light = nullptr;
    ASSERT_EQ(back->QueryInterface(IID_IPrepLight, reinterpret_cast<void**>(&light)), S_OK);
    TavCurObj* referring = Document(2);
    const std::string target = "orvp://" + DbidText() + "/V::|x";
    ClHilightData data;
    ASSERT_TRUE(data.SetData(50, reinterpret_cast<const BYTE*>(target.c_str()), target.size() + 1));
    ClHilightData other;
    ASSERT_TRUE(other.SetData(13, reinterpret_cast<const BYTE*>(target.c_str()), target.size() + 1));
    EXPECT_EQ(light->Prepare(referring, &other), E_FAIL);
    ACCESS_FOLDER* book = Base()->pGetAttrib(50)->GetAccRefBook();
    EXPECT_EQ(light->Prepare(Item(book, book->GetRootFolder()), &data), E_FAIL);
    EXPECT_EQ(light->Prepare(Document(3), &data), E_FAIL);  // it has no address
    ASSERT_EQ(light->Prepare(referring, &data), S_OK);

    std::string html = "<a href=\"orvp://" + DbidText() + "/V::|x\">to</a> <a href=\"other.htm\">no</a>";
    auto* source = new ClStreamMem;
    source->Create(reinterpret_cast<unsigned char*>(html.data()), static_cast<ULONG>(html.size()));
    const char* marks[2] = {"[", "]"};
    IStream* stream = nullptr;
    ASSERT_EQ(light->CreateLightStream(source, marks, &stream), S_OK);
    std::string read;
    char piece[64];
    ULONG got = 0;
    while (stream->Read(piece, sizeof piece, &got) == S_OK && got)
        read.append(piece, got);
    EXPECT_EQ(read, "[<a href=\"orvp://" + DbidText() + "/V::|x\">to</a>] <a href=\"other.htm\">no</a>");
    stream->Release();
    EXPECT_EQ(light->CreateLightStream(nullptr, marks, &stream), E_FAIL);
    EXPECT_EQ(stream, nullptr);
    source->Release();
    light->Release();
}

}  // namespace
}  // namespace attribtest
