// FOLDER_DATA_BASE: opening, flushing and undoing, new ids, and the
// folder lookups of the whole store.
#include "engine/folders/folderdb.h"

#include <new>

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrByNameInit = 7002;
constexpr uint16_t kFldrByIdInit = 7011;
constexpr uint16_t kFldrInitDb = 7300;
constexpr uint16_t kFldrRename = 7301;
constexpr uint16_t kFldrSetTitle = 7302;
constexpr uint16_t kFldrEmptyTest = 7303;
constexpr uint16_t kFldrIdTaken = 7352;
constexpr uint16_t kFldrRecordObject = 7400;
constexpr uint16_t kFldrFieldObject = 7101;

// Opens an index at the system record unless it is open.
int EnsureOpen(DB_INDEX* index, uint32_t system)
{
    return index->IsOpen() ? 0 : index->OpenIndex(system);
}

}  // namespace

FOLDER_DATA_BASE::FOLDER_DATA_BASE(const char* path, DB_OPEN_FLAG flag, int32_t param) : DOC_BASE(path, flag, param)
{
}

FOLDER_DATA_BASE::~FOLDER_DATA_BASE()
{
    // Does nothing further when DeleteObjects has already run, since each pointer is nulled once
    // its object is gone.
    DeleteFolderObjects();
}

void FOLDER_DATA_BASE::DeleteFolderObjects()
{
    // The Folder record takes its numbers from the system record, which
    // the document store deletes after these.
    delete m_folder;
    m_folder = nullptr;
    delete m_invertField;
    m_invertField = nullptr;
    delete m_byName;
    m_byName = nullptr;
    delete m_byId;
    m_byId = nullptr;
    // Only forgotten here, not deleted: the document store owns the system record and deletes it.
    m_folderSystem = nullptr;
}

void FOLDER_DATA_BASE::DeleteObjects()
{
    DeleteFolderObjects();
    DOC_BASE::DeleteObjects();
}

DOC_SYSTEM_RECORD* FOLDER_DATA_BASE::NewSystemRecord()
{
    // The same object is kept under its own type for the folder calls and handed to the document
    // store as its system record.
    m_folderSystem = new FOLDER_SYSTEM_RECORD();
    return m_folderSystem;
}

DOC_RECORD* FOLDER_DATA_BASE::NewDocRecord()
{
    auto* record = new (std::nothrow) DOC_RECORD(GetSystemRecord());
    if (!record)
        FldrSetErrorCode(kFldrFieldObject, nullptr);
    return record;
}

FOLDER_RECORD* FOLDER_DATA_BASE::NewFolderRecord()
{
    return new FOLDER_RECORD(m_folderSystem);
}

int FOLDER_DATA_BASE::OpenBase(uint16_t project)
{
    bool ok = DOC_BASE::OpenBase(project) == 0 && OpenSystemIndexes() == 0;
    if (ok) {
        m_invertField = new INVERT_FOLDER_FIELD();
        if (m_invertField->Create(this) != 0) {
            // The link is optional: the store goes on without it.
            delete m_invertField;
            m_invertField = nullptr;
            CleareError();
        }
        m_folder = NewFolderRecord();
        if (!m_folder)
            FldrSetErrorCode(kFldrRecordObject, nullptr);
        ok = m_folder && m_folder->InitObject(this, nullptr) == 0;
    }
    if (!ok) {
        FldrSetErrorCode(kFldrInitDb, nullptr);
        return 1;
    }
    return 0;
}

int FOLDER_DATA_BASE::OpenSystemIndexes()
{
    // Also serves as the reopen after CloseSystemIndexes: the index objects are made once, and
    // Bind returns 0 at once for a bound index, so a later call only opens.
    if (!m_byName)
        m_byName = new SYS_FOLDER_NAME();
    if (m_byName->Bind(this) != 0 || m_byName->OpenIndex(GetSystemDba()) != 0) {
        FldrSetErrorCode(kFldrByNameInit, nullptr);
        return -1;
    }
    if (!m_byId)
        m_byId = new SYS_FOLDER_ID();
    if (m_byId->Bind(this) != 0 || m_byId->OpenIndex(GetSystemDba()) != 0) {
        FldrSetErrorCode(kFldrByIdInit, nullptr);
        return -1;
    }
    return 0;
}

void FOLDER_DATA_BASE::CloseSystemIndexes()
{
    if (m_byName)
        m_byName->CloseIndex();
    if (m_byId)
        m_byId->CloseIndex();
}

int FOLDER_DATA_BASE::DbFlush()
{
    // The record is written back first so that the flush covers it. The flush runs even when that
    // failed, but the answer is 1 only when both succeeded.
    const int frozen = m_folder ? m_folder->Freez() : 0;
    const int flushed = DOC_BASE::DbFlush();
    return frozen == 0 && flushed == 1 ? 1 : -1;
}

int FOLDER_DATA_BASE::DbUndo()
{
    // The order matters: unwritten values are dropped first so they cannot be written over the
    // undone state, and both indexes are frozen before the undo and melted after it.
    if (m_folder)
        m_folder->ResetRecord();
    if (m_byName)
        m_byName->Freez();
    if (m_byId)
        m_byId->Freez();
    const int undone = DOC_BASE::DbUndo();
    // The single | makes both melts run; with || a failure of the first would leave the second
    // index frozen.
    const int melted = (m_byName ? m_byName->Melt() : 0) | (m_byId ? m_byId->Melt() : 0);
    return undone && melted == 0;
}

REF_BOOK_ID FOLDER_DATA_BASE::NewFolderId()
{
    // Nothing is reserved here: "Reserved" rises only once CreateFolderRecord succeeds in indexing
    // the folder, so two calls with no creation between them give the same id. With a low part of
    // 41 stored, the answer has 42.
    REF_BOOK_ID last = m_folderSystem ? m_folderSystem->GetReservedId() : REF_BOOK_ID();
    if (last.IsEmpty() && m_byId && EnsureOpen(m_byId, GetSystemDba()) == 0) {
        // The largest whole key below the root's; a short stored key is
        // no id and is stepped over.
        REF_BOOK_ID below(sBOOK_ID{0xFFFF, 0xFFFFFFFEu});
        int found = m_byId->FindId(below, kFldrFindLastNotAbove);
        // Steps down past short keys. The loop ends with found at 0 on a whole key, or non-zero
        // when the keys run out or a read fails; then last is emptied and the new id counts from
        // the empty one.
        while (found == 0 && !m_byId->GetCurrentId(&last))
            found = m_byId->GetRec(kFldrStepPrev, DB_STEP_RECORD);
        if (found != 0)
            last.EmptyId();
    }
    last += 1;
    return last;
}

int FOLDER_DATA_BASE::RaiseReserved(const REF_BOOK_ID& id)
{
    if (!m_folderSystem || id == ROOT_BOOK_ID)
        return 0;
    // "Reserved" only moves up, so ids already handed out are not offered again: with 10 stored, a
    // folder created with 7 leaves it at 10, and one created with 12 sets it to 12.
    const REF_BOOK_ID stored = m_folderSystem->GetReservedId();
    if (id.Compare(&stored) <= 0)
        return 0;
    return m_folderSystem->SetReservedId(id);
}

uint32_t FOLDER_DATA_BASE::CreateFolderRecord(const char* name, const REF_BOOK_ID& id)
{
    if (!m_folder || !m_byName || !m_byId || IsError())
        return 0;
    // A taken id is refused before anything is written.
    if (FindFolderById(id) != 0) {
        FldrSetErrorCode(kFldrIdTaken, nullptr);
        return 0;
    }
    // FindFolderById answers 0 both for a free id and for a failed lookup; the chain tells them
    // apart, so it is tested before anything is created.
    if (IsError() || !m_folder->Create(name, id))
        return 0;
    const uint32_t address = m_folder->GetDba();
    // The indexes may have been left closed by CloseSystemIndexes, so each is opened on demand.
    // The chain stops at the first failure, and whichever step that was, the record is dropped
    // again.
    if (EnsureOpen(m_byName, GetSystemDba()) != 0 || m_byName->InsertRecord(address, 0) != 0 ||
        EnsureOpen(m_byId, GetSystemDba()) != 0 || m_byId->InsertRecord(address, 0) != 0 ||
        RaiseReserved(id) != 0 || IsError()) {
        // No half-made folder: a record the indexes do not know would
        // never be found again, yet hold its name and id.
        DropFolder(address);
        return 0;
    }
    return address;
}

void FOLDER_DATA_BASE::DropFolder(uint32_t address)
{
    // The chain holds the failure; taking the record out again needs the
    // permission to write despite it. The record leaves the system indexes
    // with its links, which must be closed for that.
    SetIgnorError();
    CloseSystemIndexes();
    m_folder->Delete(address);
    // The answer is not needed, since the chain already holds a failure. The reopening still
    // happens while errors are ignored, so that later lookups find the indexes open.
    OpenSystemIndexes();
    ResetIgnorError();
}

int FOLDER_DATA_BASE::CompareFolderId(uint32_t address, const REF_BOOK_ID& id)
{
    // Answers 1 for equal and 0 for different, unlike the three-way result of Compare.
    const REF_BOOK_ID stored = GetFolderId(address);
    return stored.Compare(&id) == 0;
}

int FOLDER_DATA_BASE::RenameFolder(uint32_t address, const char* name)
{
    bool ok = m_folder && m_byName && m_folder->SetDba(address) == 0 && m_folder->ReadRecord(0) == 0;
    if (ok) {
        // The name is the key of this index, so it is closed while the record is rewritten. The id
        // index stays open because its key does not change.
        m_byName->CloseIndex();
        m_folder->NameField().AssignField(name ? name : "", 0);
        ok = m_folder->WriteRecord(0) == 0;
        // OpenIndex stands before && ok so that the index is reopened even when the write failed.
        ok = m_byName->OpenIndex(GetSystemDba()) == 0 && ok;
    }
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrRename, nullptr);
        return 0;
    }
    return 1;
}

bool FOLDER_DATA_BASE::IsStoreEmpty()
{
    // Three results are kept apart: 0 means a first folder was found, a positive value that there
    // is none, and a negative one that the index could not be opened or read.
    const int first = m_byName && EnsureOpen(m_byName, GetSystemDba()) == 0
                          ? m_byName->GetRec(kFldrStepFirst, DB_STEP_RECORD)
                          : -1;
    if (first < 0) {
        FldrSetErrorCode(kFldrEmptyTest, nullptr);
        return false;
    }
    return first > 0;
}

const char* FOLDER_DATA_BASE::GetTitle()
{
    return m_folderSystem ? m_folderSystem->GetTitle() : nullptr;
}

bool FOLDER_DATA_BASE::SetTitle(const char* title)
{
    if (!m_folderSystem || m_folderSystem->SetTitle(title) != 0) {
        FldrSetErrorCode(kFldrSetTitle, nullptr);
        return false;
    }
    return true;
}

REF_BOOK_ID FOLDER_DATA_BASE::GetFolderId(uint32_t address)
{
    return m_folder ? m_folder->GetFolderId(address) : REF_BOOK_ID();
}

uint32_t FOLDER_DATA_BASE::FindFolderById(const REF_BOOK_ID& id)
{
    if (!m_byId || EnsureOpen(m_byId, GetSystemDba()) != 0)
        return 0;
    // A missing folder and a failed search both give 0, so a caller that must know the difference
    // tests the error chain.
    return m_byId->FindId(id, kFldrFindExact) == 0 ? m_byId->GetCurrentDba() : 0;
}

uint32_t FOLDER_DATA_BASE::FindFolderByName(const char* name, bool exact)
{
    if (!m_byName || EnsureOpen(m_byName, GetSystemDba()) != 0)
        return 0;
    return m_byName->FindName(name, exact ? kFldrFindExact : kFldrFindFirstNotBelow) == 0 ? m_byName->GetCurrentDba()
                                                                                          : 0;
}
