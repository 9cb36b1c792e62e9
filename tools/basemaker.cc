/*
 * Builds a new record database in two stages: plain file calls and a container lay down the schema
 * files and empty data files, then the engine opens them and works through the global _db_current.
 * The helpers report plain success or failure, and ClMakeBase turns a failure into the message.
 * Header pages come before the first record, and the SYSTEM address goes in only after the engine
 * has closed the base. A failed step deletes nothing, so files already made stay on disk.
 */
#include "tools/basemaker.h"

#include <cstring>
#include <memory>

#include "base/texthelp.h"
#include "platform/win/fileapi.h"
#include "platform/win/lebytes.h"
#include "recdb/containerdir.h"
#include "recdb/containerstg.h"
#include "recdb/dbopen.h"
#include "recdb/dbopenpath.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "tools/cabform.h"
#include "tools/schemacompiler.h"
#include "tools/toolfail.h"

namespace {

constexpr char kSystemRecord[] = "SYSTEM";

// Reads _db_error when called, so call it before another engine call can change the code.
bool EngineFail(std::string* error, const std::string& step)
{
    return ToolFail(error, step + " failed with engine error " + std::to_string(_db_error));
}

bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // CREATE_NEW fails on an existing file, so an older base is never overwritten.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                    done == bytes.size() && FlushFileBuffers(file);
    // CloseHandle stands first so that the handle is closed even after a failed write.
    return CloseHandle(file) && ok;
}

bool StoreSystemAddress(const std::string& path, uint32_t address)
{
    // OPEN_EXISTING does not truncate: only the first four bytes change. Address 0x00010203 is
    // stored as 03 02 01 00.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint8_t bytes[4];
    LeStore32(bytes, address);
    DWORD done = 0;
    const bool ok = WriteFile(file, bytes, 4, &done, nullptr) && done == 4 && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

bool CreateDataFiles(const ClBaseRequest& request, const std::string& folder, const std::string& stem,
                     const std::vector<std::string>& names)
{
    std::unique_ptr<DB_CONTAINER> container;
    std::string path;
    if (request.m_form == ClBaseForm::kCompoundFile) {
        path = stem + ".STG";
        if (!DB_STG_CONTAINER::CreateStorageFile(path.c_str()))
            return false;
        container = std::make_unique<DB_STG_CONTAINER>();
    } else {
        path = folder;
        container = std::make_unique<DB_DIR_CONTAINER>();
    }
    if (!container->Open(path.c_str(), kDbModeWrite))
        return false;
    for (const std::string& name : names)
        if (!container->CreateDataFile(name.c_str()))
            return false;
    // The result is kept so that Close still runs when Commit fails.
    const bool committed = container->Commit();
    return container->Close() && committed;
}

// Gives every data file of the current database its header page.
bool WriteHeaderPages()
{
    for (uint16_t i = 0; i < _db_current->m_fileCount; ++i) {
        uint8_t* header = MmGetHeaderPage(i, MM_FIX | MM_CHANGED | MM_EXTEND);
        if (header == nullptr)
            return false;
        // Clearing must precede the map words, or it would wipe them.
        std::memset(header, 0, kDbPageSize);
        for (uint32_t m = 0; m < kDbMapPages; ++m)
            DbSetMapWord(header, m, kDbHeaderEntryEmpty);
        if (MmReleasePage(header, MM_RELEASE_KEEP) == nullptr)
            return false;
    }
    return true;
}

// The index found doubles as the record type number passed to ClCreateEmptyRecord; -1 means the
// schema has no such record.
int SystemType(const ClSchema& schema)
{
    for (size_t t = 0; t < schema.m_records.size(); ++t)
        if (schema.m_records[t].m_name == kSystemRecord)
            return static_cast<int>(t);
    return -1;
}

}  // namespace

std::string ClBaseFileName(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(cp1251CharUpper(static_cast<unsigned char>(c)));
    return upper;
}

bool ClMakeBase(const ClBaseRequest& request, std::string* error)
{
    if (request.m_form == ClBaseForm::kCabinet)
        return ClMakeCabinetBase(request, error);
    ClSchema schema;
    if (!ClParseSchema(request.m_schemaText, &schema, error))
        return false;
    const std::string name = ClBaseFileName(request.m_name);
    if (!DbIsPlainFileName(name))
        return ToolFail(error, "the base name must be a plain file name");
    ClCompiledSchema compiled;
    if (!ClCompileSchema(schema, name, &compiled, error))
        return false;

    std::string folder = request.m_folder;
    // Folder C:\BASES and name demo give the stem C:\BASES\DEMO; an empty folder gets no
    // separator, so the path stays relative.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    const std::string stem = folder + name;
    if (!WriteNewFile(stem + ".DBS", compiled.m_dbs) || !WriteNewFile(stem + ".DBV", compiled.m_dbv))
        return ToolFail(error, "cannot write " + stem + ".DBS and .DBV (do they exist already?)");
    if (!CreateDataFiles(request, folder, stem, compiled.m_fileNames))
        return ToolFail(error, "cannot create the data files");

    // Opening replaces the current database, so the caller's is saved here and put back on both
    // the failure and the normal path.
    DB_CONTEXT* previous = _db_current;
    if (DbOpenDatabase((stem + ".DBS").c_str(), kDbOpenWrite, 0) == nullptr) {
        _db_current = previous;
        return EngineFail(error, "opening the new base");
    }
    // Stays 0 when no SYSTEM record is made, which later skips the address write.
    uint32_t systemAddress = 0;
    const int systemType = SystemType(schema);
    bool ok = WriteHeaderPages() || EngineFail(error, "writing the header pages");
    if (ok && systemType >= 0)
        ok = ClCreateEmptyRecord(static_cast<uint16_t>(systemType), &systemAddress) ||
             EngineFail(error, "creating the SYSTEM record");
    if (ok)
        ok = DbFlushDatabase() || EngineFail(error, "flushing the new base");
    // Closes even after a failed step; that step's message is already set, so a close error is
    // reported only when all else succeeded.
    const bool closed = DbCloseDatabase();
    _db_current = previous;
    if (!ok)
        return false;
    if (!closed)
        return EngineFail(error, "closing the new base");
    if (systemAddress != 0 && !StoreSystemAddress(stem + ".DBS", systemAddress))
        return ToolFail(error, "cannot write the SYSTEM record's address into NAME.DBS");
    return true;
}
