// DB_DATA_BASE: construction, open and close, flush and undo, the error
// chain and the name vocabularies.
#include "recdb/dbdatabase.h"

#include <cstring>
#include <string>

#include "classlib/services/errchain.h"
#include "platform/win/fileapi.h"
#include "platform/win/winpath.h"

namespace {

// The vocabulary readers' reports go straight onto the error chain.
class ChainSink : public DbvErrorSink {
public:
    void Report(int code) override
    {
        _db_error = 0;
        SetError(static_cast<WORD>(code), kDbcModule, ERROR_LEVEL_ERROR, nullptr);
    }
    bool HasErrors() const override { return IsError(); }
};

}  // namespace

DB_DATA_BASE::DB_DATA_BASE(const char* path, DB_OPEN_FLAG flag, int32_t param)
{
    std::string full;
    if (!path || WinFullPath(path, &full) != 0 || full.size() >= sizeof(m_path)) {
        ReportDirect(kDbcBadPath);
        return;
    }
    std::memcpy(m_path, full.c_str(), full.size() + 1);
    if (Melt(flag, param) != 0)
        return;
    ReadVocabularies();
}

DB_DATA_BASE::~DB_DATA_BASE()
{
    m_recordVoc.reset();
    m_indexVoc.reset();
    m_linkVoc.reset();
    // A closed database has nothing to close; reporting it would leave an
    // entry that makes the next Freez of another database undo its changes.
    if (!IsOpen() || Freez() == 0)
        return;
    ReportDirect(kDbcCloseFailed);
    // Freez keeps the database open after undoing for a pending error; the
    // object goes away, so its context must be closed all the same, without
    // writing: a container that could not undo still holds the changes the
    // error left half made, and its journal rolls them back at the next open.
    if (IsOpen()) {
        SetCurrent();
        DbAbandonDatabase();
        m_context = nullptr;
    }
}

void DB_DATA_BASE::ReportDirect(uint16_t code)
{
    _db_error = 0;
    SetError(code, kDbcModule, ERROR_LEVEL_ERROR, nullptr);
}

bool DB_DATA_BASE::ReadVocabularies()
{
    ChainSink sink;
    SetCurrent();
    using Reader = bool (*)(DBV_VOC_LIST*, DbvErrorSink*);
    const struct {
        std::unique_ptr<DBV_VOC_LIST>* list;
        Reader read;
    } steps[] = {{&m_recordVoc, DbvReadRecordVoc}, {&m_indexVoc, DbvReadIndexVoc}, {&m_linkVoc, DbvReadLinkVoc}};
    for (const auto& step : steps) {
        *step.list = std::make_unique<DBV_VOC_LIST>();
        const bool read = step.read(step.list->get(), &sink);
        if (!read || IsError()) {
            ReportDirect(kDbcVocabulary);
            return false;
        }
    }
    return true;
}

int DB_DATA_BASE::Release()
{
    const int count = --m_refCount;
    if (count <= 0)
        delete this;
    return count;
}

bool DB_DATA_BASE::AnyStoreAccessible(bool write) const
{
    const DWORD access = write ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    for (const char* ext : {".dat", ".stg", ".cbs"}) {
        const std::string name = std::string(m_path) + ext;
        HANDLE file = CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
    }
    return false;
}

int DB_DATA_BASE::Melt(DB_OPEN_FLAG flag, int32_t param)
{
    if (flag != DB_OPEN_KEEP)
        m_openFlag = flag;
    const std::string failure = std::string("Err on open DB ") + m_path;
    if (m_openFlag < DB_OPEN_KEEP || m_openFlag > DB_OPEN_WRITE) {
        DbSetError(kDbcBadFlagOrKind, failure.c_str());
        return 1;
    }
    // Opening over an open context would lose it; the stores always close first.
    if (IsOpen()) {
        DbSetError(kDbcOpenFailed, failure.c_str());
        return 1;
    }
    const bool write = m_openFlag == DB_OPEN_WRITE;
    uint16_t code = kDbcNoDatabase;
    std::string refusal;
    if (AnyStoreAccessible(write)) {
        m_context = DbOpenDatabase(m_path, write ? kDbOpenWrite : kDbOpenRead, static_cast<uint32_t>(param));
        const uint16_t engine = _db_error;
        if (DbSetError(engine, nullptr) == 0 && m_context)
            return 0;
        code = engine == kDbErrOpenFiles ? kDbcNoDatabase : kDbcOpenFailed;
        // A base that exists but whose journal stands in the way says why.
        refusal = DbOpenRefusal();
        if (!refusal.empty())
            code = kDbcOpenFailed;
    }
    DbSetError(code, refusal.empty() ? failure.c_str() : (failure + ": " + refusal).c_str());
    return 1;
}

int DB_DATA_BASE::Freez()
{
    if (!IsOpen()) {
        DbSetError(kDbcFreez, nullptr);
        return -1;
    }
    SetCurrent();
    if (IsError()) {
        // Callers rely on the rollback: a pending error throws the changes away.
        DbUndo();
        DbSetError(kDbcFreez, nullptr);
        return -1;
    }
    const bool closed = DbCloseDatabase();
    m_context = nullptr;
    if (DbSetError(_db_error, nullptr) != 0 || !closed) {
        DbSetError(kDbcFreez, nullptr);
        return -1;
    }
    return 0;
}

int DB_DATA_BASE::DbFlush()
{
    SetCurrent();
    if (!m_context || !DbFlushDatabase()) {
        DbSetError(kDbcFlushFailed, nullptr);
        return 0;
    }
    return 1;
}

int DB_DATA_BASE::DbUndo()
{
    CleareError();
    SetCurrent();
    if (!m_context || !DbUndoDatabase()) {
        DbSetError(kDbcUndoFailed, nullptr);
        return 0;
    }
    return 1;
}

uint16_t DB_DATA_BASE::DbSetError(uint16_t code, const char* text)
{
    _db_error = 0;
    return SetError(code, kDbcModule, ERROR_LEVEL_ERROR, text);
}

int DB_DATA_BASE::LetRead()
{
    if (IsOpen())
        return 1;
    DbSetError(kDbcNotOpen, nullptr);
    return 0;
}

int DB_DATA_BASE::LetWrite()
{
    return LetRead() && m_openFlag == DB_OPEN_WRITE && (!IsError() || m_ignoreErrors) ? 1 : 0;
}

DBV_VOC_LIST* DB_DATA_BASE::GetObjectVoc(DB_TYPE_OBJECT kind)
{
    switch (kind) {
    case DB_OBJECT_RECORD:
        return m_recordVoc.get();
    case DB_OBJECT_INDEX:
        return m_indexVoc.get();
    case DB_OBJECT_LINK:
    case DB_OBJECT_LINK_BACK:
    case DB_OBJECT_SET:
        return m_linkVoc.get();
    }
    DbSetError(kDbcBadFlagOrKind, nullptr);
    return nullptr;
}

int DB_DATA_BASE::IsObjectIssue(DB_TYPE_OBJECT kind, const char* name)
{
    DBV_VOC_LIST* voc = GetObjectVoc(kind);
    if (!voc) {
        DbSetError(kDbcNoVocabulary, nullptr);
        return 0;
    }
    return name && DbvFindName(*voc, name) ? 1 : 0;
}

uint16_t DB_DATA_BASE::GetDB_ERROR() const { return _GetError(); }

void DB_DATA_BASE::DbCleareLastErr() { ERRORS::CleareLastErrors(); }

void DB_DATA_BASE::DbCleareErrorChain() { CleareError(); }
