// The attribute kinds over the engine's fixture base: the named-folder
// base's names, the clone type's marker on a document list's owner row
// (and its refusal of anything else), the contents attribute opening its
// value as a stream of its file storage (the storage prefix skipped, the
// mode by access, another value type refused), and the reference list's
// anchor and type columns with their shared value record. Lists,
// reference items and file storages are small doubles that record what
// they are asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/srvname.h"
#include "common/model/docid.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "storage/objects/tavclontype.h"
#include "storage/objects/tavdoccontents.h"
#include "storage/objects/tavname.h"
#include "storage/objects/tavrefattr.h"
#include "storage/objects/tavstorage.h"
#include "storage/tests/tavattribkit.h"

namespace attribtest {
namespace {

// A document list's current row: a document of the list, whose owner is
// ownerNumber.
class ClListDouble : public TavCurObj, public TavDList {
public:
    // Only the two numbers vary between tests. m_id stays at its default, so GetDocId never tells
    // which row is current; the row's number is to be had from CopyDocId alone.
    ClListDouble(uint32_t ownerNumber, uint32_t rowNumber) : m_owner(ownerNumber), m_row(rowNumber) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        // Both bases carry their own vtable, so each answer needs its static_cast to the right
        // base subobject. IUnknown goes through TavCurObj every time, which keeps the COM identity
        // pointer the same for all callers.
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_TavCurObj))
            *out = static_cast<TavCurObj*>(this);
        else if (IsEqualGUID(iid, IID_TavDList))
            *out = static_cast<TavDList*>(this);
        else
            return (*out = nullptr), E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    // Counts only and never deletes: the doubles are locals or fixture members. The count starts
    // at 1 for that owner, so a test finds 1 again once the attribute has returned all it took.
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD_(BOOL, IsFolder)() override { return FALSE; }
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return nullptr; }
    STDMETHOD_(const ClDocId*, GetDocId)() override { return &m_id; }
    STDMETHOD(Clone)(void**) override { return E_NOTIMPL; }
    // The id is written even when the call fails: row 0 leaves an id built from 0 in out together
    // with E_FAIL, so a caller has to go by the result and not by the id.
    STDMETHOD(CopyDocId)(ClDocId* out) override
    {
        *out = ClDocId(m_row, 0);
        return m_row ? S_OK : E_FAIL;
    }
    STDMETHOD_(const CString*, GetFileName)() override { return nullptr; }
    STDMETHOD_(BOOL, IsBaseDocument)() override { return TRUE; }
    STDMETHOD(AddToBase)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(DeleteFromBase)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetCount)() override { return 1; }
    STDMETHOD(Sort)(TavAttr*, int, int) override { return E_NOTIMPL; }
    STDMETHOD(SetCurrent)(int) override { return S_OK; }
    STDMETHOD_(int, GetCurrent)() override { return 0; }
    STDMETHOD(SetMark)(int) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetMark)() override { return -1; }
    STDMETHOD_(int, GetItemKey)(int) override { return 0; }
    STDMETHOD(SetMarkKey)(int) override { return E_NOTIMPL; }
    STDMETHOD_(int, CanEdit)() override { return 0; }
    STDMETHOD_(int, IsCurrentSelected)() override { return 0; }
    STDMETHOD(GetSortState)(int*, int*) override { return E_NOTIMPL; }
    STDMETHOD(GetOrderState)(int*, int*, int*) override { return E_NOTIMPL; }
    STDMETHOD(SwapOrder)(int, int) override { return E_NOTIMPL; }
    // The clone type's marker depends on this number and the row's id: owner 7 on row 7 is marked,
    // owner 7 on row 8 is not.
    STDMETHOD_(int, GetOwnerDocNumber)() override { return static_cast<int>(m_owner); }

    ULONG m_refs = 1;
    uint32_t m_owner;
    uint32_t m_row;  // 0: the row's id cannot be copied

private:
    ClDocId m_id;
};

// A reference list standing on one reference.
class ClRefItemDouble : public TavCurObj, public TavRefItem {
public:
    ClRefItemDouble(DWORD type, const char* position) : m_type(type), m_position(position) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        // As in the list double, two interface bases mean two different pointers, and IUnknown is
        // answered through TavCurObj for a single identity.
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_TavCurObj))
            *out = static_cast<TavCurObj*>(this);
        else if (IsEqualGUID(iid, IID_TavRefItem))
            *out = static_cast<TavRefItem*>(this);
        else
            return (*out = nullptr), E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD_(BOOL, IsFolder)() override { return TRUE; }
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return nullptr; }
    // No document id, attribute source or file name is offered here, so the reference columns can
    // take their values only from GetRefType and GetRefPosition.
    STDMETHOD_(const ClDocId*, GetDocId)() override { return nullptr; }
    STDMETHOD(Clone)(void**) override { return E_NOTIMPL; }
    STDMETHOD(CopyDocId)(ClDocId*) override { return E_NOTIMPL; }
    STDMETHOD_(const CString*, GetFileName)() override { return nullptr; }
    STDMETHOD_(BOOL, IsBaseDocument)() override { return FALSE; }
    STDMETHOD(AddToBase)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(DeleteFromBase)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD_(DWORD, GetRefType)() override { return m_type; }
    STDMETHOD_(const char*, GetRefPosition)() override { return m_position; }

    ULONG m_refs = 1;
    DWORD m_type;
    // Borrowed, not copied: the text must outlive the double. The tests pass string literals.
    const char* m_position;
};

// A file storage that records the streams asked of it and answers m_hr.
class ClFileStorageDouble : public TavFileStorage {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        // With a single interface base, this serves both ids without a cast per interface.
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_TavFileStorage))
            return (*out = nullptr), E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(OpenStream)(const char* name, unsigned long mode, IStream** out) override
    {
        // The name is copied into a std::string, so the record stays valid after the caller's
        // buffer is gone. The name must not be null.
        m_opened.emplace_back(name, mode);
        *out = nullptr;
        // Even S_OK comes with a null stream. Tests therefore check the result, the recorded name
        // and mode, and that the null reached the caller, but never read from a stream.
        return m_hr;
    }
    STDMETHOD(GetStorageName)(const char** out) override { return (*out = nullptr), E_FAIL; }
    STDMETHOD(FindFirst)(const char*, const char**, void**) override { return E_NOTIMPL; }
    STDMETHOD(FindNext)(void*, const char**) override { return E_NOTIMPL; }
    STDMETHOD(FindClose)(void*) override { return E_NOTIMPL; }

    ULONG m_refs = 1;
    HRESULT m_hr = S_OK;
    std::vector<std::pair<std::string, unsigned long>> m_opened;
};

// The 4-byte value of a one-value record.
uint32_t RecordValue(const void* record)
{
    const auto* bytes = static_cast<const uint8_t*>(record);
    // The length word does not count itself: 4 bytes of count and 4 of value make 8. These are
    // EXPECTs, so a mismatch is reported and the value is still read.
    EXPECT_EQ(AttrListLength(bytes), 8u);
    EXPECT_EQ(AttrListCount(bytes), 1u);
    return LeLoad32(bytes + kAttrValueHeader);
}

// Builds a folder through the attribute's reference book, then reads its name back through
// ISrvName after making it the current folder of the same object.
TEST_F(TavAttribTest, NamesAreTheCurrentFoldersName)
{
    AddAttr("Rubric", "TypeId = 13");
    Open(true);
    auto* object = new ClTavName;
    auto* attr = static_cast<TavAttr*>(object->GetInterface(&IID_TavAttr));
    m_objects.push_back(attr);
    ASSERT_EQ(InitOn(attr, "Rubric"), S_OK);
    // 13 is the TypeId given to "Rubric" above; the two have to change together.
    ACCESS_FOLDER* book = Base()->pGetAttrib(13)->GetAccRefBook();
    const uint32_t folder = book->CreateFolder("Законы", REF_BOOK_ID());
    ASSERT_NE(folder, 0u);
    // The folder hangs directly under the root, and the root adds nothing to the full name. That
    // is why the full, short and plain names below are all the same text.
    ASSERT_TRUE(book->AttachSubFolder(book->GetRootFolder(), folder));
    ISrvName* names = nullptr;
    ASSERT_EQ(attr->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&names)), S_OK);
    EXPECT_EQ(object->GetCurrentFolder(), 0u);
    EXPECT_EQ(object->SetCurrentFolder(folder), S_OK);
    EXPECT_EQ(object->GetCurrentFolder(), folder);
    EXPECT_STREQ(names->GetName(), "Законы");
    EXPECT_STREQ(names->GetFullName(), "Законы");
    EXPECT_STREQ(names->GetShortName(), "Законы");
    names->Release();
}

TEST_F(TavAttribTest, CloneTypeMarksTheOwnersRowOfADocumentList)
{
    AddAttr("Clone", "TypeId = 10");
    Open();
    // The owner is 7 in each case. Row 7 equals it and gives the text, value 1 and image 0. Row 8
    // differs, and row 0 fails in CopyDocId; both give an empty text, value 0 and image 1, so a
    // failed copy counts as "not the owner" and is no error.
    struct Case {
        uint32_t m_row;  // 0: the row's id cannot be copied
        const char* m_text;
        uint32_t m_value;
        int m_image;
    } const cases[] = {{7, "Текущий документ", 1, 0}, {8, "", 0, 1}, {0, "", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_row);
        // A new list and attribute for each case keep one row's result from carrying over into the
        // next.
        ClListDouble list(7, c.m_row);
        HRESULT hr = E_FAIL;
        TavAttr* attr = NewAttr("Clone", &hr, RUNTIME_CLASS(ClTavClonType));
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(attr->SetCurObj(&list), S_OK);
        EXPECT_STREQ(attr->GetValueText(';'), c.m_text);
        const void* value = nullptr;
        ASSERT_EQ(attr->GetValue(&value), S_OK);
        EXPECT_EQ(RecordValue(value), c.m_value);
        EXPECT_EQ(attr->GetImageIndex(), c.m_image);
        // Anything but a document list is refused and the list stays current.
        TavCurObj* doc = Doc(1);
        EXPECT_EQ(attr->SetCurObj(doc), E_FAIL);
        doc->Release();
        EXPECT_EQ(attr->SetCurObj(nullptr), E_FAIL);
        EXPECT_STREQ(attr->GetValueText(';'), c.m_text);
        Drop(attr);
        // Dropping the attribute must give back its reference to the list, which is a local and
        // goes away at the end of this pass.
        EXPECT_EQ(list.m_refs, 1u);
    }
}

class TavDocContentsTest : public TavAttribTest {
protected:
    void SetUp() override
    {
        TavAttribTest::SetUp();
        // The section has to be in place before a test calls Open. StorageId 7 is the number under
        // which Contents registers m_files, and TypeId 30 is the one SetTexts writes to.
        MoreDefinitions("[Global\\Attributes\\Contents]\nTypeId = 30\nType = 5\nValueStg = 1\n"
                        "Storage = TextStg\nStorageId = 7\n");
        AddAttr("Contents", "TypeId = 30");
        AddAttr("Author", "TypeId = 10");
    }
    // The contents attribute on document 1, whose value is text (null:
    // left as it is).
    TavAttr* Contents(const char* text)
    {
        // Registered before the attribute is made, because Init fails when no file storage has the
        // attribute's id.
        m_storage->TestAddFileStorage(7, &m_files);
        if (text)
            SetTexts(1, 30, {text});
        HRESULT hr = E_FAIL;
        TavAttr* attr = NewAttr("Contents", &hr, RUNTIME_CLASS(ClTavDocContents));
        EXPECT_EQ(hr, S_OK);
        TavCurObj* doc = Doc(1);
        EXPECT_EQ(attr->SetCurObj(doc), S_OK);
        // Gives back only the reference taken by Doc; the attribute goes on using the document as
        // its current object.
        doc->Release();
        return attr;
    }

    ClFileStorageDouble m_files;
};

TEST_F(TavDocContentsTest, OpensTheValueAsAStreamWithoutTheStoragePrefix)
{
    Open(true);
    // The prefix is matched without regard to case and ends with the bar after "::". In the last
    // case the bar is missing, so nothing is cut and the whole value is asked for as the stream
    // name.
    const struct {
        const char* m_value;
        const char* m_stream;
    } cases[] = {
        {"docs\\0001.htm", "docs\\0001.htm"},
        {"/<extid>/<storagepath>::|docs\\0001.htm", "docs\\0001.htm"},
        {"/<EXTID>/<StoragePath>::|a.htm", "a.htm"},
        {"/<extid>/<storagepath>::", "/<extid>/<storagepath>::"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_value);
        // Without this, the records of earlier cases would add up and the size check below would
        // fail from the second case on.
        m_files.m_opened.clear();
        TavAttr* attr = Contents(c.m_value);
        // Starts non-null so that the check for null shows the out pointer was really overwritten.
        IUnknown* stream = &m_files;
        EXPECT_EQ(attr->GetValueObject(&stream), S_OK);
        EXPECT_EQ(stream, nullptr);
        ASSERT_EQ(m_files.m_opened.size(), 1u);
        EXPECT_EQ(m_files.m_opened[0].first, c.m_stream);
        // 18 is 2 (STGM_READWRITE) plus 16 (STGM_SHARE_EXCLUSIVE).
        EXPECT_EQ(m_files.m_opened[0].second, 18u);  // read-write, exclusive
    }
    m_files.m_hr = STG_E_FILENOTFOUND;
    IUnknown* stream = nullptr;
    // The storage's own error code comes through unchanged and is not turned into a general
    // E_FAIL.
    EXPECT_EQ(Contents("gone.htm")->GetValueObject(&stream), STG_E_FILENOTFOUND);
}

TEST_F(TavDocContentsTest, AReadOnlyBaseOpensForReadingOnly)
{
    Open(false);
    IUnknown* stream = nullptr;
    // Null leaves the document's stored value alone, since this base is not open for editing.
    EXPECT_EQ(Contents(nullptr)->GetValueObject(&stream), S_OK);
    ASSERT_EQ(m_files.m_opened.size(), 1u);
    // 32 is STGM_SHARE_DENY_WRITE; STGM_READ is 0 and adds nothing to it.
    EXPECT_EQ(m_files.m_opened[0].second, 32u);  // read, writers kept out
}

TEST_F(TavDocContentsTest, AnotherValueTypeHoldsNoStorage)
{
    Open(true);
    m_storage->TestAddFileStorage(7, &m_files);
    HRESULT hr = E_FAIL;
    TavAttr* attr = NewAttr("Author", &hr, RUNTIME_CLASS(ClTavDocContents));
    // S_FALSE passes a SUCCEEDED test, so a caller who needs the storage must compare with S_OK.
    // The attribute still accepts a current object; only GetValueObject fails.
    EXPECT_EQ(hr, S_FALSE);
    TavCurObj* doc = Doc(1);
    ASSERT_EQ(attr->SetCurObj(doc), S_OK);
    doc->Release();
    IUnknown* stream = &m_files;
    EXPECT_EQ(attr->GetValueObject(&stream), E_FAIL);
    EXPECT_EQ(stream, nullptr);
    EXPECT_TRUE(m_files.m_opened.empty());
    // No file storage of the attribute's id: Init fails.
    m_storage->UnregisterFileStorages();
    // The checked result is InitOn's; what NewAttr left in hr is not looked at.
    EXPECT_EQ(InitOn(NewAttr("Contents", &hr, RUNTIME_CLASS(ClTavDocContents)), "Contents"), E_FAIL);
    // The "Author" attribute has not been dropped yet, so a count of 1 shows that neither it nor
    // the failed "Contents" holds the storage.
    EXPECT_EQ(m_files.m_refs, 1u);
}

TEST_F(TavAttribTest, ReferenceTypeAndAnchorOfTheCurrentReference)
{
    // Reference columns need no attribute of the base.
    AddAttr("Type", "TypeId = 999");
    AddAttr("Anchor", "");
    Open();
    // The type is a set of bits reduced to one text and image. 2 | 8 = 10 shows the cancelling
    // text and 4 | 8 = 12 the partly cancelling one, so 2 and 4 both win over 8. 16 alone reads
    // the same as 2.
    const struct {
        DWORD m_bits;
        const char* m_text;
        int m_image;
    } cases[] = {
        {2 | 8, "Отменяющая ссылка", 0},           {16, "Отменяющая ссылка", 0},
        {4 | 8, "Частично отменяющая ссылка", 1}, {32, "Изменяющая ссылка", 2},
        {1, "Информационная ссылка", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_bits);
        ClRefItemDouble item(c.m_bits, "п. 3");
        HRESULT hr = E_FAIL;
        TavAttr* type = NewAttr("Type", &hr, RUNTIME_CLASS(ClTavRefType));
        ASSERT_EQ(hr, S_OK);
        TavAttr* anchor = NewAttr("Anchor", &hr, RUNTIME_CLASS(ClTavRefAnchor));
        ASSERT_EQ(hr, S_OK);
        // S_FALSE is the answer "no" here, not a failure.
        EXPECT_EQ(type->IsComputed(), S_FALSE);
        const void* value = nullptr;
        EXPECT_EQ(type->GetValue(&value), E_FAIL);  // no reference yet
        ASSERT_EQ(type->SetCurObj(&item), S_OK);
        ASSERT_EQ(anchor->SetCurObj(&item), S_OK);
        EXPECT_STREQ(type->GetValueText(0), c.m_text);
        EXPECT_EQ(type->GetImageIndex(), c.m_image);
        ASSERT_EQ(type->GetValue(&value), S_OK);
        // The record keeps all the bits: for 2 | 8 it holds 10, though text and image show only
        // the winning kind.
        EXPECT_EQ(RecordValue(value), c.m_bits);
        EXPECT_STREQ(anchor->GetValueText(0), "п. 3");
        // A current object that is no reference is refused; the reference stays.
        TavCurObj* doc = Doc(1);
        EXPECT_EQ(type->SetCurObj(doc), E_FAIL);
        doc->Release();
        EXPECT_STREQ(type->GetValueText(0), c.m_text);
        Drop(type);
        Drop(anchor);
        // Both columns stood on this one item, so both must have let go of it before the count is
        // 1 again.
        EXPECT_EQ(item.m_refs, 1u);
    }
}

// The pointer from GetValue is good only until another reference type column is asked for its
// value; a caller who needs the number longer has to copy it first.
TEST_F(TavAttribTest, ReferenceTypesShareOneValueRecord)
{
    AddAttr("Type", "");
    Open();
    ClRefItemDouble cancelling(2, "");
    ClRefItemDouble changing(8, "");
    HRESULT hr = E_FAIL;
    TavAttr* first = NewAttr("Type", &hr, RUNTIME_CLASS(ClTavRefType));
    TavAttr* second = NewAttr("Type", &hr, RUNTIME_CLASS(ClTavRefType));
    ASSERT_EQ(first->SetCurObj(&cancelling), S_OK);
    ASSERT_EQ(second->SetCurObj(&changing), S_OK);
    const void* firstValue = nullptr;
    const void* secondValue = nullptr;
    ASSERT_EQ(first->GetValue(&firstValue), S_OK);
    // Has to be read before the second GetValue, which overwrites the same record: 2 now, 8
    // afterwards through the same firstValue pointer.
    EXPECT_EQ(RecordValue(firstValue), 2u);
    ASSERT_EQ(second->GetValue(&secondValue), S_OK);
    EXPECT_EQ(firstValue, secondValue);
    EXPECT_EQ(RecordValue(firstValue), 8u);
    Drop(first);
    Drop(second);
}

}  // namespace
}  // namespace attribtest
