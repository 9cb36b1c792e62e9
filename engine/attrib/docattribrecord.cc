/*
 * Stores a document's attribute values in separate attribute records, one per type, reached
 * through an index that belongs to the document record, while the source path is a field of the
 * document record with its own index. FindAttr puts m_attr on the record of a type; the value
 * readers decode its bytes, and SetRecValue rebuilds them whole and writes them back. m_lastType
 * remembers the type m_attr stands on, so code that deletes that record or fails halfway must
 * reset it to -1.
 */
#include "engine/attrib/docattribrecord.h"

#include <cstring>
#include <vector>

#include "base/texthelp.h"
#include "classlib/services/errchain.h"
#include "engine/store/attrerror.h"
#include "engine/attrib/attrfield.h"
#include "engine/attrib/attribbase.h"
#include "recdb/dbr.h"

namespace {

constexpr uint16_t kAttrFindRecord = 8200;
constexpr uint16_t kAttrDeleteRecord = 8206;
constexpr uint16_t kAttrAttachPath = 8301;
constexpr uint16_t kAttrAssignPath = 8410;
constexpr uint16_t kAttrFindAttr = 8550;
constexpr uint16_t kAttrInitAttr = 8560;
constexpr uint16_t kAttrCreateAttr = 8562;
constexpr uint16_t kAttrFieldSize = 8563;
constexpr int16_t kFindExact = 7;
constexpr int16_t kStepFirst = 3;
constexpr int16_t kStepNext = 1;

}  // namespace

std::string AttrStoredPath(const char* path)
{
    // Paths are written and searched in this one form, so "Docs\A.TXT" and "docs/a.txt" name the
    // same document. Null becomes the empty path.
    std::string text = path ? path : "";
    StrLower(text.data());
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

int REC_ATTR_FIELD::InitObject(DB_DATA_BASE* database, const char* name)
{
    if (DB_RECORD::InitObject(database, name ? name : "RecAttrField") != 0 ||
        AddFields({&m_typeId, &m_attrField}) != 0) {
        AttrSetErrorCode(kAttrInitAttr, nullptr);
        return -1;
    }
    return 0;
}

int DOC2ATTR_INDEX::Bind(DB_DATA_BASE* database)
{
    if (!database || InitObject(database, nullptr, nullptr, nullptr) != 0 || AddKeyField(&m_keyTypeId) != 0)
        return -1;
    return 0;
}

int SYS_FIELD_PATH::Init(DB_DATA_BASE* database)
{
    if (!database || InitObject(database, nullptr, nullptr, nullptr) != 0 || AddKeyField(&m_keyPath) != 0 ||
        OpenIndex(database->GetSystemDba()) != 0)
        return -1;
    return 0;
}

int SYS_FIELD_PATH::FindPath(const char* path)
{
    // WritePath and the database's delete and undo close this index, so a search must be ready to
    // open it again.
    if (!IsOpen() && OpenIndex(GetDb() ? GetDb()->GetSystemDba() : 0) != 0)
        return -1;
    m_keyPath.AssignField(path ? path : "", 0);
    if (IsError() || CreateKey() == 0)
        return -1;
    // The result is 0 when the path exists, positive when it does not; negative means failure, as
    // with the returns above.
    return FindKey(kFindExact);
}

DOC_ATTRIB_RECORD::~DOC_ATTRIB_RECORD()
{
    delete m_doc2Attr;
    delete m_attr;
}

int DOC_ATTRIB_RECORD::AddOwnFields()
{
    if (DOC_RECORD::AddOwnFields() != 0)
        return -1;
    return AddFields({&m_sourcePath});
}

int DOC_ATTRIB_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    if (DOC_RECORD::InitObject(database, name) != 0)
        return -1;
    // A repeated call replaces both objects. The index is bound to the new m_attr below, so the
    // two have to be renewed together.
    delete m_doc2Attr;
    delete m_attr;
    m_attr = new REC_ATTR_FIELD;
    m_doc2Attr = new DOC2ATTR_INDEX;
    m_lastType = -1;
    if (m_attr->InitObject(database, nullptr) != 0 || m_doc2Attr->Bind(database) != 0 ||
        m_doc2Attr->AttachTargetRecord(m_attr) != 0) {
        AttrSetErrorCode(kAttrFindRecord, nullptr);
        return -1;
    }
    return 0;
}

int DOC_ATTRIB_RECORD::FindAttr(int t)
{
    const uint32_t dba = GetDba();
    // Skips the search when m_attr still stands on this type. The type alone is not enough: the
    // index must be open for this same document and m_attr must hold a record, since another
    // document may have become current.
    if (dba && m_lastType == t && m_doc2Attr->IsOpen() && m_doc2Attr->GetDbaSource() == dba &&
        m_attr->GetDba() != 0)
        return 1;
    // Reset before the search, so that a failure or a miss on the way out cannot leave a stale
    // match for the next call.
    m_lastType = -1;
    if (!dba || m_doc2Attr->OpenIndex(dba) != 0) {
        AttrSetErrorCode(kAttrFindAttr, nullptr);
        return -1;
    }
    m_doc2Attr->m_keyTypeId.SetValue(static_cast<uint16_t>(t));
    if (IsError() || m_doc2Attr->CreateKey() == 0) {
        AttrSetErrorCode(kAttrFindAttr, nullptr);
        return -1;
    }
    const int found = m_doc2Attr->FindKey(kFindExact);
    if (found < 0) {
        AttrSetErrorCode(kAttrFindAttr, nullptr);
        return -1;
    }
    // A positive result means the document has no record for this type, which is an ordinary
    // answer and not an error.
    if (found > 0)
        return 0;
    m_lastType = t;
    return 1;
}

int DOC_ATTRIB_RECORD::GetRecValueNum(ClAttribBase* attrib)
{
    const int found = attrib ? FindAttr(attrib->GetTypeId()) : -1;
    if (found < 0)
        return -1;
    // A path without an attribute record lives in the document record and counts as one value,
    // even when it is empty.
    if (found == 0)
        return attrib->GetTypeId() == ATTR_ID_PATH ? 1 : 0;
    const auto* bytes = static_cast<const uint8_t*>(m_attr->m_attrField.GetField());
    const int fixed = attrib->GetDirStg() == DIR_STG_FOLDERS ? 0 : attrib->GetAttribFixLen();
    if (!bytes || fixed < 0)
        return -1;
    return AttrFieldCount(bytes, m_attr->m_attrField.GetLength(), static_cast<size_t>(fixed));
}

const void* DOC_ATTRIB_RECORD::GetRecValue(ClAttribBase* attrib, int i)
{
    const int found = attrib ? FindAttr(attrib->GetTypeId()) : -1;
    if (found < 0)
        return nullptr;
    if (found == 0)
        return attrib->GetTypeId() == ATTR_ID_PATH && i == 0 ? GetSourcePath() : nullptr;
    const int fixed = attrib->GetAttribFixLen();
    const auto* bytes = static_cast<const uint8_t*>(m_attr->m_attrField.GetField());
    if (fixed < 0 || !bytes)
        return nullptr;
    return AttrFieldValue(bytes, m_attr->m_attrField.GetLength(), static_cast<size_t>(fixed), i);
}

bool DOC_ATTRIB_RECORD::AssignSourcePath(const char* path)
{
    const std::string stored = AttrStoredPath(path);
    // The closing zero needs room as well: a field of 100 bytes takes a path of at most 99
    // characters.
    if (stored.size() + 1 > m_sourcePath.GetMaxLength()) {
        AttrSetErrorCode(kAttrAssignPath, nullptr);
        return false;
    }
    m_sourcePath.AssignField(stored.c_str(), 0);
    return !IsError();
}

const char* DOC_ATTRIB_RECORD::GetSourcePath()
{
    return static_cast<const char*>(m_sourcePath.GetField());
}

int DOC_ATTRIB_RECORD::WritePath(const char* path)
{
    const uint32_t dba = GetDba();
    // The length is tested before the index is touched, so a path that is too long leaves both the
    // record and its index entry as they were.
    bool ok = dba && m_pathIndex && AttrStoredPath(path).size() < m_sourcePath.GetMaxLength();
    if (dba && m_pathIndex && !ok)
        AttrSetErrorCode(kAttrAssignPath, nullptr);
    if (ok) {
        // The key changes with the record: the index lets go of it first.
        m_pathIndex->CloseIndex();
        ok = AssignSourcePath(path) && WriteRecord(0) == 0;
        // The index is opened again even when the write failed; "&& ok" comes last so that the
        // earlier failure is not lost.
        ok = m_pathIndex->OpenIndex(GetDb()->GetSystemDba()) == 0 && ok;
        const int present = ok ? m_pathIndex->GetRecByDba(dba) : -1;
        // 0 means the index already lists this record, 1 that it does not, and an entry is added
        // just in that case. Any other result counts as failure.
        ok = present == 0 || (present == 1 && m_pathIndex->InsertRecord(dba, 0) == 0);
    }
    if (!ok || IsError()) {
        AttrSetErrorCode(kAttrAttachPath, nullptr);
        return 0;
    }
    return 1;
}

int DOC_ATTRIB_RECORD::SetRecValue(const void* value, ClAttribBase* attrib, int i)
{
    if (!attrib || !value || i < 0)
        return 0;
    const int t = attrib->GetTypeId();
    if (t == ATTR_ID_PATH)
        return WritePath(static_cast<const char*>(value));
    // From here on found decides between changing an existing record (1) and creating one (0); -1
    // ends in the fixed < 0 return.
    const int found = FindAttr(t);
    const int fixed = found < 0 ? -1 : attrib->GetAttribFixLen();
    if (fixed < 0)
        return 0;
    ClAttrFieldValues values;
    if (found > 0) {
        const auto* bytes = static_cast<const uint8_t*>(m_attr->m_attrField.GetField());
        if (!bytes)
            return 0;
        // The existing values are loaded first because the field is written back whole; without
        // them, setting one value would lose the others.
        values.Load(bytes, m_attr->m_attrField.GetLength(), static_cast<size_t>(fixed));
    } else {
        values.m_fixed = static_cast<size_t>(fixed);
    }
    values.Set(i, value);
    std::vector<uint8_t> content;
    // Checked before anything is written, so the old values stay whole.
    if (!values.Store(m_attr->m_attrField.GetMaxLength(), &content)) {
        AttrSetErrorCode(kAttrFieldSize, nullptr);
        return 0;
    }
    if (found == 0 && m_attr->CreateRecord() != 0) {
        AttrSetErrorCode(kAttrCreateAttr, nullptr);
        return 0;
    }
    m_attr->m_typeId.SetValue(static_cast<uint16_t>(t));
    m_attr->m_attrField.AssignField(content.data(), static_cast<unsigned>(content.size()));
    if (IsError() || m_attr->WriteRecord(0) != 0) {
        // After a failed write the fields of m_attr may differ from the stored record, so the next
        // FindAttr has to search again.
        m_lastType = -1;
        return 0;
    }
    if (found == 0) {
        // The new record enters the document's index after its type and content are written, since
        // the index is keyed by the type. Until then no search by type finds it.
        if (m_doc2Attr->InsertRecord(m_attr->GetDba(), 0) != 0) {
            m_lastType = -1;
            return 0;
        }
        m_lastType = t;
    }
    return 1;
}

int DOC_ATTRIB_RECORD::ClearRecValue(ClAttribBase* attrib, int i)
{
    if (!attrib)
        return false;
    const int t = attrib->GetTypeId();
    // The path is emptied in the document record first; the steps below then deal with an
    // attribute record of that type, if there is one.
    if (t == ATTR_ID_PATH && !WritePath(""))
        return false;
    const int found = FindAttr(t);
    // Nothing stored counts as cleared, so 0 gives true and -1 gives false.
    if (found <= 0)
        return found == 0;
    const int count = GetRecValueNum(attrib);
    // A negative i clears the whole attribute. Removing the sole value does the same, so no record
    // stays behind for it.
    if (i < 0 || (i == 0 && count == 1)) {
        m_lastType = -1;
        // The index lets go of the record before it goes.
        m_doc2Attr->CloseIndex();
        if (m_attr->DeleteRecord(kDbrDisconnect) != 0) {
            AttrSetErrorCode(kAttrDeleteRecord, nullptr);
            return false;
        }
        return true;
    }
    if (i >= count)
        return true;
    const uint32_t zero = 0;
    // A single value among several is blanked, not taken out, so later values keep their index:
    // clearing 1 of 0, 1 and 2 leaves the last one at 2.
    return SetRecValue(attrib->GetAttribFixLen() ? static_cast<const void*>(&zero) : "", attrib, i);
}

int DOC_ATTRIB_RECORD::DeleteRecord(uint16_t mode)
{
    const uint32_t dba = GetDba();
    // The addresses are collected first because the index hangs on the document record and cannot
    // be walked once that is gone.
    std::vector<uint32_t> attrs;
    bool ok = dba && m_doc2Attr->OpenIndex(dba) == 0;
    int step = ok ? m_doc2Attr->GetRec(kStepFirst, DB_STEP_RECORD) : -1;
    while (step == 0 && !IsError()) {
        attrs.push_back(m_doc2Attr->GetCurrentDba());
        step = m_doc2Attr->GetRec(kStepNext, DB_STEP_RECORD);
    }
    // The walk has to end with a positive step, meaning no more entries. A document without
    // attributes gets there at once and passes with an empty list; an error stops the deletion
    // before anything is removed.
    ok = ok && step > 0 && !IsError();
    m_doc2Attr->CloseIndex();
    m_lastType = -1;
    // The document record goes first: if that fails, the attribute records are left alone and the
    // document keeps its values.
    ok = ok && DOC_RECORD::DeleteRecord(mode) == 0;
    for (size_t k = 0; ok && k < attrs.size(); ++k)
        ok = m_attr->SetDba(attrs[k]) == 0 && m_attr->DeleteRecord(kDbrDisconnect) == 0;
    if (!ok) {
        AttrSetErrorCode(kAttrDeleteRecord, nullptr);
        return -1;
    }
    return 0;
}
