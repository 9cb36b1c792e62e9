// Containers of a record database's data files, and the data files in them.
//
// A data file is an array of 4096-byte pages (page n at byte n * 4096). Where
// the bytes live is the container's business: a folder of plain files
// (DB_DIR_CONTAINER), the streams of NAME.STG (DB_STG_CONTAINER), or the
// blocks of a read-only cabinet described by NAME.CBS (DB_CAB_CONTAINER).
// Nothing but database open, the page cache and the file-set protocol
// (recdb/containerset.h) sees these classes.
//
// Modes are OLE storage flag values: the database opens its container with
// STGM_TRANSACTED | STGM_READWRITE (0x10002) for writing and 0 for reading.
// Paths and names are Windows paths in Windows-1251; all OS access goes
// through the OS seam (platform/win/osenv.h).
//
// Ownership: a data file belongs to the code that made it with NewFile and
// must be destroyed before its container. Containers and data files report
// failure by their truth value only; the caller turns it into an engine
// code. A data file also latches the first engine error of a failed write or
// sync (NoteError): once failed it stays failed until it is closed, and the
// close reports that first error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"

constexpr uint32_t kDbPageSize = 4096;
// The failure value of DB_DATA_FILE::Seek and GetSize.
constexpr uint64_t kDbBadPosition = ~uint64_t{0};

// Open modes the database uses.
constexpr DWORD kDbModeWrite = 0x10002;  // STGM_TRANSACTED | STGM_READWRITE
constexpr DWORD kDbModeRead = 0;         // STGM_READ, direct

class DB_CONTAINER;

class DB_DATA_FILE {
public:
    DB_DATA_FILE(DB_CONTAINER* container, uint32_t param) : m_param(param), m_container(container) {}
    virtual ~DB_DATA_FILE() = default;
    DB_DATA_FILE(const DB_DATA_FILE&) = delete;
    DB_DATA_FILE& operator=(const DB_DATA_FILE&) = delete;

    // Opens the data file of that name in the container (closing first).
    virtual bool Open(const char* name) = 0;
    // Releases the handle; also clears the latched error.
    virtual bool Close() = 0;
    // Size in bytes, or kDbBadPosition.
    virtual uint64_t GetSize() = 0;
    // Sets the position from the start; the new position, or kDbBadPosition.
    virtual uint64_t Seek(uint64_t offset) = 0;
    virtual bool SetSize(uint64_t size) = 0;
    // From the position, which advances; *done (may be null) counts the bytes
    // moved. A read at the end of the file succeeds with fewer bytes.
    virtual bool Read(void* buffer, uint32_t count, uint32_t* done) = 0;
    virtual bool Write(const void* buffer, uint32_t count, uint32_t* done) = 0;
    // Makes the file's writes durable.
    virtual bool Flush() = 0;
    // Throws away the file's changes since the last commit.
    virtual bool Revert() = 0;
    // Told the pages a flush is about to write back, before the first of
    // them is written, so that a journal can take their old bytes in one
    // go. False when they cannot be written safely.
    virtual bool WillWritePages(const std::vector<uint32_t>& pages)
    {
        (void)pages;
        return true;
    }

    uint32_t GetParam() const { return m_param; }
    // Null while the file has no name.
    const char* GetName() const { return m_hasName ? m_name.c_str() : nullptr; }
    DWORD GetMode() const { return m_mode; }
    DB_CONTAINER* GetContainer() const { return m_container; }

    // Page helpers over Seek/Read/Write/SetSize. ReadPage fills all 4096
    // bytes: what lies past the end of the file reads as zeros, so no
    // earlier content of the buffer survives.
    enum class PageIo { kOk, kSeekFailed, kIoFailed };
    [[nodiscard]] PageIo ReadPage(uint32_t page, uint8_t* buffer);
    [[nodiscard]] PageIo WritePage(uint32_t page, const uint8_t* buffer);
    // Number of whole or partial pages in the file, or kDbBadPosition.
    uint64_t PageCount();
    // Cuts (or extends) the file to exactly pages * 4096 bytes.
    bool SetPageCount(uint64_t pages);

    // The first engine error (503 for a failed write or sync) since open; 0 when none.
    uint16_t GetFirstError() const { return m_firstError; }
    void NoteError(uint16_t code)
    {
        if (m_firstError == 0)
            m_firstError = code;
    }

protected:
    void SetName(const char* name)
    {
        m_hasName = name != nullptr;
        m_name = name ? name : "";
    }
    void ForgetName() { SetName(nullptr); }
    void ClearError() { m_firstError = 0; }

    uint32_t m_param;
    bool m_hasName = false;
    std::string m_name;
    DWORD m_mode = 0;
    DB_CONTAINER* m_container;  // not owned
    uint16_t m_firstError = 0;
};

class DB_CONTAINER {
public:
    DB_CONTAINER() = default;
    virtual ~DB_CONTAINER() = default;
    DB_CONTAINER(const DB_CONTAINER&) = delete;
    DB_CONTAINER& operator=(const DB_CONTAINER&) = delete;

    // Opens the container (closing first); true on success.
    virtual bool Open(const char* path, DWORD mode) = 0;
    // Releases everything Open acquired; true.
    virtual bool Close() = 0;
    // Makes all changes permanent.
    virtual bool Commit() = 0;
    // Throws away all changes since the last commit.
    virtual bool Revert() = 0;
    // Whether Revert can ever succeed here. Undo asks this before it drops
    // or closes anything, so that a container that cannot revert refuses
    // undo with the database untouched.
    virtual bool CanRevert() const = 0;
    // Whether a close that wrote and synced everything without a failure
    // makes the changes permanent, as a commit does. Plain files cannot
    // throw changes away, so for them a clean close commits; a transacted
    // store keeps only what was committed.
    virtual bool CommitsOnClose() const { return false; }
    // Called once every data file is open: brings the files back to their
    // last committed state when an earlier run stopped in the middle of a
    // change. False when the open must be refused; *refusal says why.
    virtual bool Recover(std::string* refusal)
    {
        refusal->clear();
        return true;
    }
    // Whether the last Recover refused only because the container was
    // opened for reading: a writer's open would have put the files back.
    virtual bool LeftMidChange() const { return false; }
    // The stored path, or null.
    const char* GetPath() const { return m_hasPath ? m_path.c_str() : nullptr; }
    DWORD GetMode() const { return m_mode; }
    // The mode the data files of this container are opened with.
    virtual DWORD GetFileMode() const = 0;
    // An unopened data file of this container carrying param; null when
    // memory runs out.
    virtual std::unique_ptr<DB_DATA_FILE> NewFile(uint32_t param) = 0;
    // Creates an empty data file of that name (a writable container only;
    // an existing one is refused). Used by the base maker.
    virtual bool CreateDataFile(const char* name) = 0;

protected:
    void SetPath(const char* path)
    {
        m_hasPath = path != nullptr;
        m_path = path ? path : "";
    }

    bool m_hasPath = false;
    std::string m_path;
    DWORD m_mode = 0;
};

// Mode bits the containers test.
constexpr DWORD kDbWriteBits = 0x3;  // STGM_WRITE | STGM_READWRITE
