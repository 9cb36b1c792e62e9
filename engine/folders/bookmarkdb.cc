// The bookmarks' document record and database: names, positions and
// records made for exactly the id given.
#include "engine/folders/bookmarkdb.h"

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrBookMarkInit = 7102;
constexpr uint16_t kFldrBookMarkCreate = 7360;

}  // namespace

int BOK_MARK_RECORD::AddOwnFields()
{
    if (DOC_RECORD::AddOwnFields() != 0 || AddFields({&m_docName, &m_position}) != 0) {
        FldrSetErrorCode(kFldrBookMarkInit, nullptr);
        return -1;
    }
    return 0;
}

bool BOK_MARK_RECORD::Position(uint32_t address)
{
    return address != 0 && SetDba(address) == 0 && ReadRecord(0) == 0 && !IsError();
}

bool BOK_MARK_RECORD::Write()
{
    return WriteRecord(0) == 0 && !IsError();
}

const char* BOK_MARK_RECORD::GetName(uint32_t address)
{
    if (!Position(address))
        return nullptr;
    const char* name = static_cast<const char*>(m_docName.GetField());
    return IsError() ? nullptr : name;
}

bool BOK_MARK_RECORD::SetName(uint32_t address, const char* name)
{
    if (!Position(address))
        return false;
    m_docName.AssignField(name ? name : "", 0);
    return Write();
}

const void* BOK_MARK_RECORD::GetPosition(uint32_t address, uint32_t* length)
{
    *length = 0;
    if (!Position(address))
        return nullptr;
    const void* bytes = m_position.GetField();
    if (!bytes || IsError())
        return nullptr;
    *length = m_position.GetLength();
    return bytes;
}

bool BOK_MARK_RECORD::SetPosition(uint32_t address, const void* bytes, uint32_t length)
{
    if (!Position(address))
        return false;
    m_position.AssignField(bytes, length);
    return Write();
}

DOC_RECORD* BOK_MARK_DATA_BASE::NewDocRecord()
{
    return new BOK_MARK_RECORD(GetSystemRecord());
}

int BOK_MARK_DATA_BASE::AddDoc(ClDocId id)
{
    DOC_RECORD* doc = GetDocRecord();
    bool created = false;
    bool ok = false;
    if (doc && EnsureIndexOpen() == 0) {
        doc->Stage(id);
        created = doc->CreateRecord() == 0;
        ok = created && GetDocIndex()->InsertRecord(doc, 0) == 0;
    }
    if (ok && !IsError())
        return 0;
    // Recorded in the folder stores' group with its text, where callers
    // look for the folder store's failures.
    FldrSetErrorCode(kFldrBookMarkCreate, nullptr);
    if (created && doc->GetDba() != 0) {
        // The chain holds the failure: deleting the half-made record needs
        // the permission to write despite errors.
        SetIgnorError();
        doc->DeleteRecord(1);
        ResetIgnorError();
    }
    return -1;
}
