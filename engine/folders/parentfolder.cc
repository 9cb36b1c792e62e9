// PARENT_FOLDER: the open folder's sub-folders and documents.
#include "engine/folders/parentfolder.h"

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

// An inner failure records its code first and the calling operation adds its own after it: a
// sub-folder index that will not open during GetAllSubFolder gives 7022, then 7210.
constexpr uint16_t kFldrAttachDoc = 7027;
constexpr uint16_t kFldrSubsCreate = 7021;
constexpr uint16_t kFldrSubsOpen = 7022;
constexpr uint16_t kFldrDocsCreate = 7024;
constexpr uint16_t kFldrDocsOpen = 7025;
constexpr uint16_t kFldrParentInit = 7200;
constexpr uint16_t kFldrNoFolder = 7201;
constexpr uint16_t kFldrAttachSub = 7202;
constexpr uint16_t kFldrOpen = 7203;
constexpr uint16_t kFldrClose = 7204;
constexpr uint16_t kFldrNoFolderOpen = 7205;
constexpr uint16_t kFldrWriteCount = 7206;
constexpr uint16_t kFldrDetachSub = 7207;
constexpr uint16_t kFldrDetachDoc = 7208;
constexpr uint16_t kFldrAllDocs = 7209;
constexpr uint16_t kFldrAllSubs = 7210;

}  // namespace

PARENT_FOLDER::~PARENT_FOLDER()
{
    Free();
}

void PARENT_FOLDER::Free()
{
    // Closing comes first because it still writes through the record and closes the indexes
    // deleted below. The pointers are cleared so that a second call, as from the destructor after
    // an explicit Free, finds nothing to do.
    Close();
    delete m_record;
    m_record = nullptr;
    delete m_docs;
    m_docs = nullptr;
    delete m_subs;
    m_subs = nullptr;
    m_store = nullptr;
}

bool PARENT_FOLDER::CreateFolderField()
{
    // Without the key m_docs stays null and the call still succeeds; the document methods test
    // that pointer to see whether the store keeps documents by folder.
    if (!m_store->IsObjectIssue(DB_OBJECT_INDEX, "FolderField"))
        return true;
    m_docs = new FOLDER_FIELD();
    if (m_docs->Bind(m_store) != 0) {
        FldrSetErrorCode(kFldrDocsCreate, nullptr);
        return false;
    }
    return true;
}

bool PARENT_FOLDER::Init(FOLDER_DATA_BASE* store)
{
    // Objects from an earlier Init are dropped first, even if the new store is then refused.
    Free();
    if (!store || !store->IsOpen()) {
        FldrSetErrorCode(kFldrNotOpenDb, nullptr);
        FldrSetErrorCode(kFldrParentInit, nullptr);
        return false;
    }
    // The store pointer must be set before CreateFolderField runs, since that method reads it.
    // Objects made before a later step fails stay in place until Free deletes them.
    m_store = store;
    m_subs = new FOLDER_FOLDER();
    bool ok = m_subs->Bind(store) == 0;
    if (!ok)
        FldrSetErrorCode(kFldrSubsCreate, nullptr);
    ok = ok && CreateFolderField();
    if (ok) {
        m_record = new FOLDER_RECORD(store->GetFolderSystemRecord());
        ok = m_record->InitObject(store, nullptr) == 0;
    }
    if (!ok) {
        FldrSetErrorCode(kFldrParentInit, nullptr);
        return false;
    }
    return true;
}

bool PARENT_FOLDER::Open(uint32_t folder)
{
    // Opening the folder that is already open also closes it first, so a changed count is written
    // and both indexes lose their position.
    if (m_open && !Close()) {
        FldrSetErrorCode(kFldrOpen, nullptr);
        return false;
    }
    // Reading the record proves the address holds a folder.
    bool ok = m_record && folder != 0 && m_record->SetDba(folder) == 0 && m_record->ReadRecord(0) == 0;
    // Only the document index is opened here; the sub-folder index waits for EnsureSubFolders, so
    // work on documents alone never opens it.
    if (ok && m_docs && m_docs->OpenIndex(folder) != 0) {
        FldrSetErrorCode(kFldrDocsOpen, nullptr);
        ok = false;
    }
    if (!ok || IsError()) {
        m_open = false;
        FldrSetErrorCode(kFldrOpen, nullptr);
        return false;
    }
    m_folder = folder;
    m_open = true;
    return true;
}

bool PARENT_FOLDER::Close()
{
    if (!m_open)
        return true;
    bool written = true;
    // A failed write is remembered but does not stop the closing: the record is still released,
    // the indexes closed and the cursor marked as closed.
    if (m_record->WriteRecord(0) != 0) {
        FldrSetErrorCode(kFldrClose, nullptr);
        written = false;
    }
    m_record->Flush();
    m_subs->CloseIndex();
    if (m_docs)
        m_docs->CloseIndex();
    m_open = false;
    m_folder = 0;
    return written;
}

bool PARENT_FOLDER::Require(uint16_t code)
{
    if (m_open)
        return true;
    FldrSetErrorCode(code, nullptr);
    return false;
}

bool PARENT_FOLDER::EnsureSubFolders()
{
    // Open does not prepare this index, so each method that uses it must come through here first.
    if (m_subs->OpenIndex(m_folder) == 0)
        return true;
    FldrSetErrorCode(kFldrSubsOpen, nullptr);
    return false;
}

uint32_t PARENT_FOLDER::FindSubFolder(const char* name)
{
    if (!Require(kFldrNoFolder) || !EnsureSubFolders())
        return 0;
    return m_subs->FindName(name, kFldrFindExact) == 0 ? m_subs->GetCurrentDba() : 0;
}

uint32_t PARENT_FOLDER::GetSubFolder(int16_t step)
{
    if (!Require(kFldrNoFolder) || !EnsureSubFolders())
        return 0;
    return m_subs->GetRec(step, DB_STEP_RECORD) == 0 ? m_subs->GetCurrentDba() : 0;
}

bool PARENT_FOLDER::SetCurrentSubFolder(uint32_t folder, uint32_t sub)
{
    // A folder that is already open is not opened again, which spares a write and keeps its
    // document index where it stands.
    if ((!m_open || m_folder != folder) && !Open(folder))
        return false;
    return EnsureSubFolders() && m_subs->GetRecByDba(sub) == 0;
}

uint32_t PARENT_FOLDER::GetSubDoc(int16_t step)
{
    // Both cases answer 0, but only the lack of an open folder records a code; a store without the
    // document index is no error.
    if (!Require(kFldrNoFolder) || !m_docs)
        return 0;
    return m_docs->GetRec(step, DB_STEP_RECORD) == 0 ? m_docs->GetCurrentDba() : 0;
}

DBA_ARRAY* PARENT_FOLDER::GetAllSubDoc(uint32_t folder, DBA_ARRAY* addresses, ClDocIdArr* ids)
{
    // made is set only when the array is created here, so the failure path can delete it without
    // touching the caller's array, which keeps whatever was added before the failure.
    DBA_ARRAY* made = addresses ? nullptr : new DBA_ARRAY();
    DBA_ARRAY* out = addresses ? addresses : made;
    bool ok = Open(folder);
    for (int16_t step = kFldrStepFirst; ok && m_docs; step = kFldrStepNext) {
        // Zero is a document found, a positive value the end of the list and a negative one a
        // failure; only the last turns ok false. Without a document index the loop never runs and
        // the array comes back with nothing added.
        const int found = m_docs->GetRec(step, DB_STEP_RECORD);
        if (found != 0) {
            ok = found > 0;
            break;
        }
        out->Add(m_docs->GetCurrentDba());
        ClDocId id;
        // An id that cannot be had is left out while its address stays, so entries of the two
        // arrays need not line up.
        if (ids && m_docs->GetDocId(id))
            ids->Add(id);
    }
    // Close stands first in the condition so that it runs even when the walk failed; placed after
    // ok it would be skipped and the folder left open.
    ok = Close() && ok && !IsError();
    if (!ok) {
        FldrSetErrorCode(kFldrAllDocs, nullptr);
        delete made;
        return nullptr;
    }
    return out;
}

DBA_ARRAY* PARENT_FOLDER::GetAllSubFolder(uint32_t folder, DBA_ARRAY* addresses)
{
    DBA_ARRAY* made = addresses ? nullptr : new DBA_ARRAY();
    DBA_ARRAY* out = addresses ? addresses : made;
    bool ok = Open(folder) && EnsureSubFolders();
    for (int16_t step = kFldrStepFirst; ok; step = kFldrStepNext) {
        const int found = m_subs->GetRec(step, DB_STEP_RECORD);
        if (found != 0) {
            ok = found > 0;
            break;
        }
        // Sub-folders already in the caller's array are passed over: if it holds 12 and the folder
        // has 12 and 30, only 30 is added. This lets one array gather several folders without
        // repeats.
        if (out->FindElement(m_subs->GetCurrentDba()) < 0)
            out->Add(m_subs->GetCurrentDba());
    }
    ok = Close() && ok && !IsError();
    if (!ok) {
        FldrSetErrorCode(kFldrAllSubs, nullptr);
        delete made;
        return nullptr;
    }
    return out;
}

bool PARENT_FOLDER::WriteCount(int delta)
{
    // An unreadable count comes back as all ones, so the error test must precede the sum, or that
    // value would be used as a count.
    const uint32_t count = m_record->GetNumSubFolder();
    if (IsError())
        return false;
    // A delta of -1 becomes all ones and the unsigned sum wraps round, so 3 turns into 2.
    m_record->SetNumSubFolder(count + static_cast<uint32_t>(delta));
    return !IsError();
}

bool PARENT_FOLDER::AttachSubFolder(uint32_t child)
{
    bool ok = Require(kFldrNoFolderOpen) && EnsureSubFolders();
    // Zero means child is already attached, positive that it is not, negative a failure. Only the
    // positive case inserts and counts, so attaching twice leaves the number alone.
    const int held = ok ? m_subs->GetRecByDba(child) : -1;
    ok = ok && held >= 0;
    if (ok && held > 0) {
        // The count rises only after a successful insert. A duplicate key has its error cleared
        // and ends as success; other insert errors stay pending and are caught by the IsError test
        // below.
        if (m_subs->InsertRecord(child, 0) == 0) {
            ok = WriteCount(1);
        } else if (_GetError() == kDuplicateKey) {
            // A unique sub-folder key already taken: nothing changes.
            ERRORS::CleareLastErrors();
        }
    }
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrAttachSub, nullptr);
        return false;
    }
    return true;
}

bool PARENT_FOLDER::AttachSubFolder(uint32_t parent, uint32_t child)
{
    return ChangeSubFolder(parent, child, true);
}

bool PARENT_FOLDER::DettachSubFolder(uint32_t child)
{
    // The order matters: the count goes down only once the index entry has been deleted, so a
    // failed deletion leaves it unchanged.
    const bool ok = Require(kFldrNoFolderOpen) && EnsureSubFolders() && m_subs->DeleteRecord(child) == 0 &&
                    WriteCount(-1);
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrDetachSub, nullptr);
        return false;
    }
    return true;
}

bool PARENT_FOLDER::DettachSubFolder(uint32_t parent, uint32_t child)
{
    return ChangeSubFolder(parent, child, false);
}

bool PARENT_FOLDER::ChangeSubFolder(uint32_t parent, uint32_t child, bool attach)
{
    bool ok = Open(parent) && (attach ? AttachSubFolder(child) : DettachSubFolder(child));
    // The new count is written at once instead of waiting for Close, because parent stays open
    // after the call.
    if (ok && m_record->WriteRecord(0) != 0) {
        FldrSetErrorCode(kFldrWriteCount, nullptr);
        ok = false;
    }
    if (!ok)
        FldrSetErrorCode(attach ? kFldrAttachSub : kFldrDetachSub, nullptr);
    return ok;
}

bool PARENT_FOLDER::AttachDoc(uint32_t folder, uint32_t document)
{
    if (!m_docs)
        return true;
    // A result of 0 or more counts as success, so only a negative one is reported. The folder
    // stays open afterwards.
    if (Open(folder) && m_docs->InsertDoc(document) >= 0)
        return true;
    FldrSetErrorCode(kFldrAttachDoc, nullptr);
    return false;
}

bool PARENT_FOLDER::DettachDoc(uint32_t folder, uint32_t document)
{
    if (!m_docs)
        return true;
    if (Open(folder) && m_docs->DeleteRecord(document) == 0)
        return true;
    FldrSetErrorCode(kFldrDetachDoc, nullptr);
    return false;
}

uint32_t PARENT_FOLDER::FindDoc(uint32_t folder, uint32_t document, uint32_t field)
{
    // A 0 from here records no code of its own; if the folder could not be opened, Open has
    // already recorded one.
    if (!m_docs || !Open(folder))
        return 0;
    return m_docs->Find(document, field, kFldrFindExact) == 0 ? m_docs->GetCurrentDba() : 0;
}

void PARENT_FOLDER::FreezSubFolders()
{
    if (m_subs && m_subs->IsOpen())
        m_subs->Freez();
}

void PARENT_FOLDER::MeltSubFolders()
{
    // Only a frozen index is melted, so the call does nothing when FreezSubFolders found no open
    // index to freeze.
    if (m_subs && m_subs->IsFreez())
        m_subs->Melt();
}
