// Opening, closing, flushing and undoing a database; the dictionary reads.
#include "recdb/dbopen.h"

#include <memory>

#include "platform/win/fileapi.h"
#include "recdb/dbapage.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dbopenpath.h"
#include "recdb/dictionarynames.h"
#include "recdb/indextree.h"
#include "recdb/pagecache.h"
#include "recdb/spacemap.h"

namespace {

// NAME.DBS is never longer than its fixed part, a 64 KiB dictionary block
// and a 64 KiB name block; NAME.DBV is read whole up to this bound.
constexpr uint64_t kDbsMaxSize = kDbsFixedSize + 0xFFFF + 2 + 0xFFFF;
// 64 MiB, which also keeps the file size within the DWORD that ReadWhole passes to ReadFile.
constexpr uint64_t kDbvMaxSize = 64u << 20;

// Owns one file handle and closes it at the end of the scope, which is what lets DbOpenDatabase
// return early from any step. The empty state is INVALID_HANDLE_VALUE, the value CreateFileA fails
// with, not null.
class ClHandleGuard {
public:
    explicit ClHandleGuard(HANDLE handle) : m_handle(handle) {}
    ~ClHandleGuard() { Close(); }
    ClHandleGuard(const ClHandleGuard&) = delete;
    ClHandleGuard& operator=(const ClHandleGuard&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    HANDLE Release()
    {
        HANDLE h = m_handle;
        // Cleared as the handle is given away, so the destructor does not close it a second time.
        m_handle = INVALID_HANDLE_VALUE;
        return h;
    }
    void Close()
    {
        if (IsOpen())
            CloseHandle(Release());
    }

private:
    HANDLE m_handle;
};

// Reads the whole file (at most limit bytes; a longer one is refused).
bool ReadWhole(HANDLE file, uint64_t limit, std::vector<uint8_t>* bytes)
{
    LARGE_INTEGER size;
    // The limit is checked before the allocation, so an oversized file costs no memory.
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > limit)
        return false;
    bytes->assign(static_cast<size_t>(size.QuadPart), 0);
    DWORD done = 0;
    if (!bytes->empty() && !ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &done, nullptr))
        return false;
    // After a short read the vector shrinks to the bytes that arrived, so the decoders do not take
    // the zero filling for file content.
    bytes->resize(done);
    return true;
}

// The file set hands over a file, while DbpTruncateFile wants its number, so the position is
// looked up in the current database. That database must therefore still be current while files are
// being closed or flushed. A file not found there counts as trimmed.
bool TrimFile(DB_DATA_FILE& file)
{
    for (uint16_t i = 0; i < _db_current->m_fileCount; ++i)
        if (_db_current->File(i) == &file)
            return DbpTruncateFile(i);
    return true;
}

void CloseNameFile(DB_CONTEXT* context)
{
    if (context->m_nameFile != INVALID_HANDLE_VALUE)
        CloseHandle(context->m_nameFile);
    context->m_nameFile = INVALID_HANDLE_VALUE;
}

DB_CONTEXT* FailOpen(uint16_t code)
{
    _db_error = code;
    return nullptr;
}

}  // namespace

namespace {
std::string g_openRefusal;
}  // namespace

const std::string& DbOpenRefusal()
{
    return g_openRefusal;
}

DB_CONTEXT* DbOpenDatabase(const char* path, uint16_t flags, uint32_t param)
{
    _db_error = 0;
    g_openRefusal.clear();
    DbpDropMapCache();
    // Pages of another base may soon stand where the last one's did.
    IdxNoteChange();
    const DbPathParts parts = DbSplitDatabasePath(path ? path : "");
    const std::string stem = parts.m_folder + parts.m_name;

    // Sharing for reading only keeps NAME.DBS from being opened for writing while it is read; the
    // handle is closed once the file names are decoded.
    ClHandleGuard dictionaryFile(
        CreateFileA((stem + parts.m_ext).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::vector<uint8_t> dbs;
    if (!dictionaryFile.IsOpen() || !ReadWhole(dictionaryFile.Get(), kDbsMaxSize, &dbs))
        return FailOpen(kDbErrDictionary);
    // Held by the smart pointer until the open has gone far enough, so each early return below
    // frees it.
    auto context = std::make_unique<DB_CONTEXT>();
    static uint32_t opens = 0;
    // When the counter wraps, 0 is skipped, as that is the serial of a context not yet numbered.
    // An open that fails later still uses up its number.
    if (++opens == 0)
        opens = 1;
    context->m_serial = opens;
    const uint8_t* namesAt = nullptr;
    if (!DbDecodeDictionary(dbs.data(), dbs.data() + dbs.size(), &context->m_dictionary, &namesAt) ||
        !DbCheckDictionary(context->m_dictionary))
        return nullptr;
    context->m_readOnly = (flags & kDbOpenWrite) ? 0 : 1;

    // This handle stays open as long as the database does, so other processes are left free to
    // read, write or delete the file.
    ClHandleGuard nameFile(CreateFileA((stem + ".DBV").c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
    std::vector<uint8_t> dbv;
    if (!nameFile.IsOpen() || !ReadWhole(nameFile.Get(), kDbvMaxSize, &dbv))
        return FailOpen(kDbErrOpenFiles);
    if (!DbCheckNameFile(dbv.data(), dbv.data() + dbv.size()))
        return nullptr;

    context->m_systemDba = context->m_dictionary.m_systemDba;
    context->m_fileCount = context->m_dictionary.m_fileCount;
    std::vector<std::string> names;
    // namesAt points into the bytes of dbs, which must stay in place and unchanged until the names
    // are decoded.
    if (!DbDecodeFileNames(namesAt, dbs.data() + dbs.size(), context->m_fileCount, &names))
        return nullptr;
    dictionaryFile.Close();
    // A crafted dictionary must not make a writable open write or cut a
    // file outside the database folder.
    if (!context->m_readOnly)
        for (const std::string& name : names)
            if (!DbIsPlainFileName(name))
                return FailOpen(kDbErrOpenFiles);

    const DWORD mode = (flags & kDbOpenWrite) ? kDbModeWrite : kDbModeRead;
    if (!DbOpenFileSet(stem, parts.m_folder, mode, param, names, &context->m_files, &g_openRefusal))
        return FailOpen(kDbErrOpenFiles);
    // From here the context holds the handle. DB_CONTEXT does not close it on destruction, so
    // CloseNameFile has to; until this point the guard did.
    context->m_nameFile = nameFile.Release();

    DB_CONTEXT* opened = context.release();
    // Set before the page layer is started, and the context is now owned through this pointer
    // until CloseCurrent deletes it.
    _db_current = opened;
    DbpMapCacheOn();
    _db_error = 0;
    MmStart();
    return _db_error == 0 ? opened : nullptr;
}

namespace {

bool CloseCurrent(bool write)
{
    _db_error = 0;
    DB_CONTEXT* context = _db_current;
    if (context == nullptr)
        return false;
    // The map-page cache holds a fixed page, so it is dropped while the files it belongs to are
    // still open.
    DbpDropMapCache();
    IdxNoteChange();
    CloseNameFile(context);
    const bool closed = DbCloseFileSet(context->m_files, write, TrimFile);
    // Saved before MmStop and restored at the end, so that the outcome of closing the files is
    // what the caller finds.
    const uint16_t firstError = _db_error;
    MmStop();
    delete context;
    // Cleared only now because TrimFile looks files up through this pointer during the close.
    _db_current = nullptr;
    _db_error = firstError;
    return closed;
}

}  // namespace

bool DbCloseDatabase()
{
    // With no current database this passes false, and CloseCurrent then answers false itself.
    return CloseCurrent(_db_current && _db_current->m_readOnly == 0);
}

bool DbAbandonDatabase()
{
    return CloseCurrent(false);
}

bool DbFlushDatabase()
{
    _db_error = 0;
    if (_db_current == nullptr)
        return false;
    if (_db_current->m_readOnly)
        return true;
    // A page still fixed would stay changed after its write.
    DbpLetGoDataPage();
    return DbFlushFileSet(_db_current->m_files, TrimFile);
}

bool DbUndoDatabase()
{
    _db_error = 0;
    if (_db_current == nullptr)
        return false;
    // The map-page cache holds a fixed page; it goes only when the undo
    // will go ahead (the container can revert).
    if (_db_current->m_files.m_container && _db_current->m_files.m_container->CanRevert()) {
        DbpDropMapCache();
        // Index nodes go back to their last flushed bytes.
        IdxNoteChange();
    }
    // Called even when the container cannot revert: the refusal comes from there, and the caches
    // are then still in place.
    return DbUndoFileSet(_db_current->m_files);
}

bool DbwRecord(uint32_t type, DBW_RECORD* record)
{
    _db_error = 0;
    // The index is tested against the dictionary's count before the read, and on failure the
    // caller's record is left untouched. DbwField and DbwKeyUniq work the same way.
    if (_db_current == nullptr || type >= _db_current->m_dictionary.m_recordCount) {
        _db_error = kDbErrRecordType;
        return false;
    }
    *record = _db_current->m_dictionary.Record(type);
    return true;
}

bool DbwField(uint32_t index, DBW_FIELD* field)
{
    _db_error = 0;
    if (_db_current == nullptr || index >= _db_current->m_dictionary.m_fieldCount) {
        _db_error = kDbErrField;
        return false;
    }
    *field = _db_current->m_dictionary.Field(index);
    return true;
}

bool DbwKeyUniq(uint32_t key, uint16_t* unique)
{
    _db_error = 0;
    if (_db_current == nullptr || key >= _db_current->m_dictionary.m_keyCount) {
        _db_error = kDbErrKey;
        return false;
    }
    *unique = _db_current->m_dictionary.Key(key).Unique();
    return true;
}

uint8_t* MmGetHeaderPage(uint16_t index, uint16_t bits)
{
    // File() gives null for an index past the last file, so a missing database, a bad index and a
    // page that cannot be had all end in the same error code, which replaces any earlier one.
    DB_DATA_FILE* file = _db_current ? _db_current->File(index) : nullptr;
    uint8_t* page = file ? MmGetPage(file, 0, 1, bits) : nullptr;
    if (page == nullptr)
        _db_error = kDbErrPageAccess;
    return page;
}
