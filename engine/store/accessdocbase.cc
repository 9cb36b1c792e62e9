// ACCESS_DOC_BASE: reference counting, opening and closing, names,
// parameters and the page-cache statics.
#include "engine/store/accessdocbase.h"

#include <cstring>

#include "base/texthelp.h"
#include "classlib/services/errchain.h"
#include "engine/store/docerror.h"
#include "recdb/dbdatabasemm.h"
#include "recdb/dbopen.h"

DB_OPEN_FLAG AccToDbOpenFlag(ACC_OPEN_FLAG mode)
{
    if (mode == ACC_OPEN_DEFAULT)
        return DB_OPEN_KEEP;
    return mode == ACC_OPEN_EDIT ? DB_OPEN_WRITE : DB_OPEN_READ;
}

namespace {

// The reverse of AccToDbOpenFlag: any flag other than write or keep becomes read.
ACC_OPEN_FLAG DbToAccOpenFlag(DB_OPEN_FLAG flag)
{
    return flag == DB_OPEN_WRITE ? ACC_OPEN_EDIT : flag == DB_OPEN_KEEP ? ACC_OPEN_DEFAULT : ACC_OPEN_READ;
}

}  // namespace

ACCESS_DOC_BASE::ACCESS_DOC_BASE() = default;

ACCESS_DOC_BASE::~ACCESS_DOC_BASE() = default;

int32_t ACCESS_DOC_BASE::Release()
{
    // The count is kept in a local because FinalRelease deletes the object, after which m_refCount
    // can't be read.
    const int32_t count = --m_refCount;
    if (count <= 0)
        FinalRelease();
    return count;
}

void ACCESS_DOC_BASE::FinalRelease()
{
    // Closing comes before the delete because CloseDb is virtual: called from the base destructor,
    // it would no longer reach a derived store's override.
    if (m_pDb)
        CloseDb();
    delete this;
}

int ACCESS_DOC_BASE::_OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    return OpenDb(path, mode, param);
}

int ACCESS_DOC_BASE::MeltDb(ACC_OPEN_FLAG mode, int32_t param)
{
    // Relies on CloseDb, and so FreezDb, leaving m_dbPath in place.
    return OpenDb(m_dbPath.c_str(), mode, param);
}

int ACCESS_DOC_BASE::ReOpenDb()
{
    // SaveOpenParm must have run before; until then the saved path is empty.
    return OpenDb(m_reopenPath, m_saveOpenFlag, 0);
}

int ACCESS_DOC_BASE::CloseDb()
{
    if (m_pDb) {
        DOC_BASE* db = m_pDb;
        // The member is cleared before Destroy, so the store already counts as closed while the
        // database is being torn down.
        m_pDb = nullptr;
        db->Destroy();
    }
    // This reflects the whole error chain, so an error recorded earlier gives false even when
    // there was nothing to close.
    return !IsError();
}

int ACCESS_DOC_BASE::FreezDb()
{
    return CloseDb();
}

int ACCESS_DOC_BASE::IsDbOpen(const char* path, ACC_OPEN_FLAG mode) const
{
    if (!m_pDb || !m_pDb->IsOpen())
        return false;
    // ACC_OPEN_DEFAULT and a null path match any open database.
    if (mode != ACC_OPEN_DEFAULT && m_pDb->GetOpenMode() != AccToDbOpenFlag(mode))
        return false;
    if (path && StrCmpIC(path, m_dbPath.c_str()) != 0)
        return false;
    return true;
}

void ACCESS_DOC_BASE::SaveOpenParm()
{
    if (!IsDbOpen(nullptr, ACC_OPEN_DEFAULT)) {
        CDocSetErrorCode(kDocNotOpen);
        return;
    }
    std::strncpy(m_reopenPath, m_dbPath.c_str(), sizeof m_reopenPath - 1);
    // strncpy writes no terminator when the path has 259 characters or more, so the last byte is
    // set here.
    m_reopenPath[sizeof m_reopenPath - 1] = 0;
    // Saves the mode the database reports, not the one the caller asked for when opening.
    m_saveOpenFlag = DbToAccOpenFlag(m_pDb->GetOpenMode());
}

int ACCESS_DOC_BASE::IsAvailable(DB_PROPERTY property)
{
    if (property != DB_PROPERTY_WRITE)
        return false;
    // LetWrite is reached only when the database is open, so m_pDb is not null there. DbFlush and
    // DbUndo rely on the same test before using m_pDb.
    const int available = IsDbOpen(nullptr, ACC_OPEN_DEFAULT) && m_pDb->LetWrite();
    CDocCleareError(m_pDb);
    return available;
}

int ACCESS_DOC_BASE::DbFlush()
{
    return IsAvailable(DB_PROPERTY_WRITE) ? m_pDb->DbFlush() : 1;
}

int ACCESS_DOC_BASE::DbUndo()
{
    return IsAvailable(DB_PROPERTY_WRITE) ? m_pDb->DbUndo() : 1;
}

SEARCH_CON* ACCESS_DOC_BASE::CreateSearchCon(const REF_BOOK_ID&, void*)
{
    // SEARCH_CONECTION::CreateCon turns this null into its answer 0, so a store that can be
    // searched must override it.
    return nullptr;
}

int ACCESS_DOC_BASE::CheckId(const REF_BOOK_ID&)
{
    // Unless a store overrides this, SRCH_INPT_CHAIN::AddNewElement refuses all its ids when check
    // is set.
    return 0;
}

const char* ACCESS_DOC_BASE::GetFullDBName(const char* name)
{
    static std::string full;
    full = m_dbPath;
    // The empty test must come first, since back() on an empty string is undefined. Folder
    // "C:\base" and name "x" give "C:\base\x"; a folder already ending in a backslash gets no
    // second one.
    if (full.empty() || full.back() != '\\')
        full += '\\';
    full += name ? name : GetDbName();
    return full.c_str();
}

bool ACCESS_DOC_BASE::GetBaseParam(SBaseParam* param)
{
    return m_pDb && m_pDb->GetBaseParam(param);
}

bool ACCESS_DOC_BASE::SetBaseParam(const SBaseParam* param)
{
    return m_pDb && m_pDb->SetBaseParam(param);
}

uint16_t ACCESS_DOC_BASE::GetTypeDB()
{
    return m_pDb ? m_pDb->GetTypeDB() : 0xFFFF;
}

int ACCESS_DOC_BASE::SetSizeCache(uint16_t pages)
{
    return MM::SetSizeCache(pages);
}

void ACCESS_DOC_BASE::SetRecoveryLock(const char* lockPath)
{
    DbSetRecoveryLock(lockPath ? lockPath : "");
}

void ACCESS_DOC_BASE::MmSetErrorHook(int (*hook)(uint32_t handle))
{
    MM::MmSetErrorHook(hook);
}

const char* ACCESS_DOC_BASE::MmErrorHookGetFileName(uint32_t handle)
{
    return MM::MmErrorHookGetFileName(handle);
}

int32_t ACCESS_DOC_BASE::MmErrorHookGetParam(uint32_t handle)
{
    return MM::MmErrorHookGetParam(handle);
}
