/*
 * Records links between documents and reads them back. CreateReference checks its pointers and
 * leaves the steps to AddReference, which finds or makes the source's folder, adds a record for
 * the target and fills its type and position. The getters move the store to the record asked for,
 * while the two setters write to whichever record is current, so a SetCurrentDoc must come before
 * them.
 */
#include "engine/folders/dbreference.h"

#include <cstdio>
#include <cstring>

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrCreateReference = 7054;
// Keeps the upper 16 bits of a field id and clears the lower 16: 0x00050003 becomes 0x00050000.
constexpr uint32_t kFieldNumberMask = 0xFFFF0000u;

const struct {
    const char* keyword;
    uint32_t bit;
} kReferenceTypes[] = {
    {"NONE", REF_TYPE_NONE},           {"AVOID", REF_TYPE_AVOID},         {"PAVOID", REF_TYPE_PAVOID},
    {"CHANGE", REF_TYPE_CHANGE},       {"NOTACTUAL", REF_TYPE_NOTACTUAL}, {"OLDVERSION", REF_TYPE_OLDVERSION},
};

}  // namespace

const char* DB_REFERENCE::GetDefaultTitle()
{
    return "Документы";
}

int DB_REFERENCE::CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param)
{
    return AdoptDataBase(new REFERENCE_DATA_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param));
}

uint32_t DB_REFERENCE::CreateReference(const ClDocId* from, const ClDocId* to, const char* position,
                                       const char* type)
{
    // A null document counts as a failure like any other, so it too ends in 7054 and 0.
    const uint32_t record = from && to ? AddReference(*from, *to, position, type) : 0;
    if (!record)
        FldrSetErrorCode(kFldrCreateReference, nullptr);
    return record;
}

uint32_t DB_REFERENCE::AddReference(const ClDocId& from, const ClDocId& to, const char* position,
                                    const char* type)
{
    const REF_BOOK_ID id(&from);
    // 0 stands both for no such folder and for a failed search; only the error chain tells them
    // apart, and a folder may be made only in the first case.
    uint32_t folder = FindFolderById(id);
    if (IsError())
        return 0;
    // The field id is taken before anything is made, so that a document
    // without one left leaves the store as it was.
    const uint32_t field = GetNewUniqueField(ClDocId(to.GetArtId(), to.GetFieldId() & kFieldNumberMask));
    if (IsError())
        return 0;
    if (!folder) {
        char name[32];
        // Two 32-bit numbers take at most 10 digits each, so with the dot and the end byte 22 of
        // the 32 bytes are enough.
        std::snprintf(name, sizeof name, "%u.%u", static_cast<unsigned>(id.GetLowId()),
                      static_cast<unsigned>(id.GetHightId()));
        folder = CreateFolder(name, id);
        if (!folder || !AttachSubFolder(GetRootFolder(), folder))
            return 0;
    }
    // The record is keyed by the target's document number and the new field id, not by the field
    // id passed in to.
    const uint32_t record = CreateDoc(ClDocId(to.GetArtId(), field));
    // The record must be current before the setters below run, since they take no handle.
    if (!record || !AttachDoc(folder, record) || !SetCurrentDoc(record))
        return 0;
    SetReferenceType(RefTypStr2Dig(type));
    SetRefPosition(position);
    // The setters' answers are not looked at; an error on the chain is what turns the result into
    // 0.
    return IsError() ? 0 : record;
}

int DB_REFERENCE::OpenTarget(const ClDocId* id)
{
    // A null id and a document without a folder both give 0 here, and OpenFolder is then not
    // called.
    const uint32_t folder = id ? FindFolderById(REF_BOOK_ID(id)) : 0;
    return folder && OpenFolder(folder) ? 1 : 0;
}

const char* DB_REFERENCE::GetRefPosition(uint32_t record)
{
    if (!SetCurrentDoc(record) || !Record()->HasPosition())
        return nullptr;
    // The text belongs to the shared reference record, so copy it before moving to another record.
    return static_cast<const char*>(Record()->m_refPosition.GetField());
}

uint32_t DB_REFERENCE::GetReferenceType(uint32_t record)
{
    if (!SetCurrentDoc(record))
        return 0;
    return DOC_SYSTEM_RECORD::ReadU32(Record()->m_typeRef);
}

int DB_REFERENCE::SetReferenceType(uint32_t bits)
{
    // A record whose GetDba is 0 stands on nothing, so there is nothing to write to.
    REFERENCE_RECORD* record = Record();
    if (!record || !record->GetDba())
        return false;
    record->m_typeRef.SetValue(bits);
    return !IsError() && pGetDb()->WriteCurrentDoc();
}

int DB_REFERENCE::SetRefPosition(const char* text)
{
    REFERENCE_RECORD* record = Record();
    if (!record || !record->GetDba())
        return false;
    if (!record->HasPosition())
        return true;
    // A null text is stored as an empty one.
    record->m_refPosition.AssignField(text ? text : "", 0);
    return !IsError() && pGetDb()->WriteCurrentDoc();
}

uint32_t DB_REFERENCE::RefTypStr2Dig(const char* keyword)
{
    // An unknown or null keyword gives 0, while "NONE" gives 1; GetReferenceTypeText shows both
    // with the same caption.
    for (const auto& type : kReferenceTypes)
        if (keyword && std::strcmp(keyword, type.keyword) == 0)
            return type.bit;
    return 0;
}

const char* DB_REFERENCE::GetReferenceTypeText(uint32_t bits)
{
    // The tests run in order and the first hit decides: bits 2 and 8 together (10) get the caption
    // of 2, and 4 with 8 (12) that of 4.
    if (bits & (REF_TYPE_AVOID | REF_TYPE_NOTACTUAL))
        return "Отменяющая ссылка";
    if (bits & REF_TYPE_PAVOID)
        return "Частично отменяющая ссылка";
    if (bits & (REF_TYPE_CHANGE | REF_TYPE_OLDVERSION))
        return "Изменяющая ссылка";
    return "Информационная ссылка";
}

int DB_REFERENCE::ConvertToBookmark(uint32_t handle, uint32_t flags, ClDocId* id, const char** name,
                                    const void** data, uint32_t* length)
{
    if (!(flags & kBookmarkFolder))
        return DB_REF_BOOK::ConvertToBookmark(handle, flags, id, name, data, length);
    // A folder has no record to take a document id from, so one is built from the folder's own id.
    return BookmarkOf(ClDocId(GetFolderId(handle)), id, name, data, length);
}
