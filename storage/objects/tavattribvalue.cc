// The value of the attribute object as a value record (the layout of
// engine/attrib/attrvaluelist.h), its folders in the attribute's reference book,
// and its writes, which keep the document filed under the book's folders
// that stand for its values. Like the engine's own entry points, each
// operation starts from an empty error chain: the stores it calls count an
// error left by an earlier step as their own failure.
#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcdate.h"
#include "common/model/coord.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/attrvaluelist.h"
#include "storage/objects/tavattrib.h"

namespace {

// The length of one value of the attribute's records: 4 for the id kinds,
// the fixed length for values stored as such (0: a byte count and the
// bytes); -1 for any other kind.
int ElementLength(const ClAttribBase* attrib)
{
    switch (attrib->GetDirStg()) {
    case DIR_STG_ID16:
    case DIR_STG_ID32:
        return 4;
    case DIR_STG_VAL:
        return attrib->GetAttribFixLen();
    default:
        return -1;
    }
}

// The name of the book's folder that stands for a value stored as such:
// a date's sortable text (year first, no separator), else the value's
// bytes as a text, cut at its length.
std::string FolderName(const ClAttribBase* attrib, const uint8_t* value, size_t length)
{
    if (attrib->GetType() == ATTR_TYPE_DATE && length >= 4) {
        char buffer[32];
        return clDATE(LeLoad32(value)).strGetDate("", buffer, TRUE);
    }
    return std::string(reinterpret_cast<const char*>(value), strnlen(reinterpret_cast<const char*>(value), length));
}

// A value record being built.
class ClValueRecord {
public:
    explicit ClValueRecord(size_t reserve)
    {
        m_bytes.reserve(reserve);
        m_bytes.resize(kAttrValueHeader);
    }
    void AddU32(uint32_t value)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + 4);
        LeStore32(&m_bytes[at], value);
        ++m_count;
    }
    // The text with its NUL after its 16-bit byte count; false when the
    // count does not fit in 16 bits.
    bool AddText(const char* text)
    {
        const size_t length = std::strlen(text) + 1;
        if (length > 0xFFFF)
            return false;
        const size_t at = m_bytes.size();
        m_bytes.resize(at + 2 + length);
        LeStore16(&m_bytes[at], static_cast<uint16_t>(length));
        std::memcpy(&m_bytes[at + 2], text, length);
        ++m_count;
        return true;
    }
    const uint8_t* Finish()
    {
        LeStore32(&m_bytes[0], static_cast<uint32_t>(m_bytes.size() - 4));
        LeStore32(&m_bytes[4], m_count);
        return m_bytes.data();
    }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_count = 0;
};

// The values of a record split by the element length, each checked to lie
// inside the record's own length (and a text to end with its NUL); false
// when the record holds fewer whole values than its count says.
bool SplitRecord(const void* record, int elementLength, std::vector<const uint8_t*>* values,
                 std::vector<size_t>* lengths)
{
    const uint32_t count = AttrListCount(static_cast<const uint8_t*>(record));
    ClAttrValueListReader reader(record, static_cast<size_t>(elementLength));
    const uint8_t* value = nullptr;
    size_t length = 0;
    while (reader.Next(&value, &length)) {
        if (elementLength == 0 && (length == 0 || value[length - 1] != 0))
            return false;
        values->push_back(value);
        lengths->push_back(length);
    }
    return values->size() == count;
}

// Files the document (its whole field: the sub-position cleared) under the
// book's folders of the values, anew: a value stored as such names its
// folder, made under the root when missing; an id names an existing one.
// False when the document cannot be made in the book.
bool FileInBook(ClAttribBase* attrib, ACCESS_FOLDER* book, ClDocId id, const std::vector<const uint8_t*>& values,
                const std::vector<size_t>& lengths)
{
    // The book's own handling would file the document again for every
    // folder it is attached to: it is off while the document is re-filed.
    attrib->EnableOnAttachDoc(0);
    attrib->EnableOnDetachDoc(0);
    id.RefineFieldId();
    book->DeleteDoc(id);
    const uint32_t document = book->CreateDoc(id);
    for (size_t i = 0; document && i < values.size(); ++i) {
        uint32_t folder = 0;
        if (attrib->GetDirStg() == DIR_STG_VAL) {
            const std::string name = FolderName(attrib, values[i], lengths[i]);
            folder = book->FindFolderByName(name.c_str(), 1);
            if (!folder) {
                folder = book->CreateFolder(name.c_str(), REF_BOOK_ID());
                if (folder && !book->AttachSubFolder(book->GetRootFolder(), folder))
                    folder = 0;
            }
        } else {
            REF_BOOK_ID folderId;
            folderId.SetId(LeLoad32(values[i]));
            folder = book->FindFolderById(folderId);
        }
        // A value whose folder cannot be found, made or attached is skipped.
        if (folder)
            book->AttachDoc(folder, document);
    }
    attrib->EnableOnAttachDoc(1);
    attrib->EnableOnDetachDoc(1);
    return document != 0;
}

}  // namespace

HRESULT ClTavAttrib::GetValue(const void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const ClDocId* id = CurrentId();
    if (!id || CurrentIsItem() || !m_pAccMultyDB || !m_pAttrib)
        return E_FAIL;
    ClDocId docId = *id;
    *out = m_pAccMultyDB->GetAttribValueByDocId(m_pAttrib->GetTypeId(), docId);
    return *out ? S_OK : E_FAIL;
}

HRESULT ClTavAttrib::GetValueFolders(DBA_ARRAY* out, int withParts)
{
    CleareError();
    if (!out)
        return E_POINTER;
    out->RemoveAll();
    ACCESS_FOLDER* book = m_pAttrib ? m_pAttrib->GetAccRefBook() : nullptr;
    if (!book || !m_pAccMultyDB)
        return E_FAIL;
    const ClDocId* id = CurrentId();
    if (!id)
        return E_FAIL;
    if (CurrentIsItem()) {
        const auto item = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id));
        return book->GetAllParents(item, out, 0) ? S_OK : E_FAIL;
    }
    std::vector<ClDocId> ids{*id};
    if (withParts) {
        ACCESS_DOC_ATTRIBUTES* store = m_pAttrib->pGetAccAttribDb();
        if (!store)
            return E_FAIL;
        DBA_ARRAY records;
        if (!store->GetAllHandlDocs(ClDocId(id->GetArtId(), 0), &records))
            return E_FAIL;
        ids.clear();
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            ids.push_back(store->GetDocId(records[i]));
    }
    const int elementLength = ElementLength(m_pAttrib);
    const int typeId = m_pAttrib->GetTypeId();
    for (ClDocId part : ids) {
        const uint8_t* record = m_pAccMultyDB->GetAttribValueByDocId(typeId, part);
        // Folders already found for earlier parts stay in out.
        if (!record || elementLength < 0)
            return E_FAIL;
        ClAttrValueListReader reader(record, static_cast<size_t>(elementLength));
        const uint8_t* value = nullptr;
        size_t length = 0;
        while (reader.Next(&value, &length)) {
            uint32_t folder = 0;
            if (m_pAttrib->GetDirStg() == DIR_STG_VAL) {
                folder = book->FindFolderByName(FolderName(m_pAttrib, value, length).c_str(), 1);
            } else if (length >= 4) {
                REF_BOOK_ID folderId;
                folderId.SetId(LeLoad32(value));
                folder = book->FindFolderById(folderId);
            }
            if (folder)
                out->Add(folder);
        }
    }
    return S_OK;
}

HRESULT ClTavAttrib::SetValueFolders(DBA_ARRAY* folders)
{
    CleareError();
    if (!folders)
        return E_POINTER;
    ACCESS_FOLDER* book = m_pAttrib ? m_pAttrib->GetAccRefBook() : nullptr;
    if (!book || CurrentIsItem())
        return E_FAIL;
    const bool byValue = m_pAttrib->GetDirStg() == DIR_STG_VAL;
    // A number or a date cannot be named by a folder.
    if (byValue && m_pAttrib->GetAttribFixLen() != 0)
        return E_FAIL;
    ClValueRecord record(byValue ? 1024 : 4 * static_cast<size_t>(folders->GetSize()) + kAttrValueHeader);
    for (INT_PTR i = 0; i < folders->GetSize(); ++i) {
        const uint32_t folder = (*folders)[i];
        const REF_BOOK_ID folderId = book->GetFolderId(folder);
        if (folderId.IsEmpty())
            continue;
        if (!byValue) {
            record.AddU32(folderId.GetLowId());
            continue;
        }
        const char* name = book->GetFldrText(folder, FLDR_ATTR_NAME);
        if (!record.AddText(name ? name : ""))
            return E_FAIL;
    }
    return SetValue(record.Finish());
}

HRESULT ClTavAttrib::SetValueText(const char* text)
{
    CleareError();
    if (!text)
        return E_POINTER;
    const ClDocId* id = CurrentId();
    if (CurrentIsItem()) {
        if (!id)
            return E_UNEXPECTED;
        auto* source = dynamic_cast<ACCESS_FOLDER*>(m_pCurObj->GetAttrSource());
        const auto item = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id));
        return source && source->SetAttrValue(item, GetTypeId(), text) ? S_OK : E_FAIL;
    }
    ClValueRecord record(std::strlen(text) + 11);
    if (!record.AddText(text))
        return E_FAIL;
    return SetValue(record.Finish());
}

HRESULT ClTavAttrib::SetValue(const void* value)
{
    CleareError();
    const ClDocId* id = CurrentId();
    if (!id)
        return E_UNEXPECTED;
    if (!value)
        return E_POINTER;
    if (!m_pAttrib)
        return E_FAIL;
    const int elementLength = ElementLength(m_pAttrib);
    std::vector<const uint8_t*> values;
    std::vector<size_t> lengths;
    const bool whole = elementLength >= 0 && SplitRecord(value, elementLength, &values, &lengths);
    if (CurrentIsItem()) {
        // An item's one value goes to its source, whatever the access.
        if (AttrListCount(static_cast<const uint8_t*>(value)) != 1)
            return E_INVALIDARG;
        auto* source = dynamic_cast<ACCESS_FOLDER*>(m_pCurObj->GetAttrSource());
        const auto item = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id));
        return whole && source && source->SetAttrValue(item, GetTypeId(), values[0]) ? S_OK : E_FAIL;
    }
    if (GetAccess() != 3)
        return E_FAIL;
    ACCESS_DOC_ATTRIBUTES* store = m_pAttrib->pGetAccAttribDb();
    if (!store || !store->FindArticle(*id) || elementLength < 0)
        return E_FAIL;
    ACCESS_FOLDER* book = m_pAttrib->GetAccRefBook();
    switch (m_pAttrib->GetType()) {
    case ATTR_TYPE_TEXT:
    case ATTR_TYPE_DATE:
    case ATTR_TYPE_FILE:
        break;
    case ATTR_TYPE_INT:
    case ATTR_TYPE_UINT:
    case ATTR_TYPE_STRING:
        if (book)
            return E_FAIL;
        break;
    default:
        return E_FAIL;
    }
    if (!whole)
        return E_INVALIDARG;
    const int count = static_cast<int>(values.size());
    ClDocId docId = *id;
    if (count < store->_GetDocAttribNum(docId, m_pAttrib, 1) && !store->CleareDocAttrib(*id, m_pAttrib, -1))
        return E_FAIL;
    if (!store->FindArticle(*id))
        return E_FAIL;
    for (int i = 0; i < count; ++i) {
        if (!store->SetDocAttrib(values[i], m_pAttrib, i))
            return E_FAIL;
    }
    if (!book)
        return S_OK;
    return FileInBook(m_pAttrib, book, *id, values, lengths) ? S_OK : E_FAIL;
}
