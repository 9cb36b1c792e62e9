// ClStreamFile: a readable and writable IStream over a file.
//
// Open takes the file's name (a Windows path) and an STGM mode: the access
// bits (read, write, read-write), exactly one of the four share modes, and
// STGM_CREATE to create or truncate the file (its missing folders are made
// first). The stream keeps its own 64-bit position, the three file times
// taken at Open and the mode masked with 0x1073 for Stat. Failures of the
// file functions come back as HRESULT_FROM_WIN32 of the thread's last error.
// CopyTo, Commit, Revert, the region locks and Clone give E_NOTIMPL.
//
// The stream owns its handle and its copy of the name and closes and frees
// them in the destructor, so it cannot be copied: a copy would close the
// handle and free the name a second time.
#pragma once

#include "base/streamshared.h"

class ClStreamFile : public ClStreamShared {
public:
    ClStreamFile() = default;
    ClStreamFile(const ClStreamFile&) = delete;
    ClStreamFile& operator=(const ClStreamFile&) = delete;
    ~ClStreamFile() override;

    STDMETHOD(Read)(void* buffer, ULONG wanted, ULONG* count) override;
    STDMETHOD(Write)(const void* buffer, ULONG length, ULONG* count) override;
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override;

    // Opens name with the STGM mode; releases a file opened before. S_OK,
    // STG_E_INVALIDFLAG for a mode without a valid access or share mode or
    // for STGM_READ with STGM_CREATE, STG_E_INVALIDPOINTER for a null name,
    // else the failure of the file functions.
    virtual HRESULT Open(const char* name, ULONG mode);

private:
    void CloseFile();
    // Puts the file pointer at position; FALSE with the last error set.
    BOOL MoveTo(ULONGLONG position);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    char* m_name = nullptr;  // heap copy from Open
    DWORD m_mode = 0;        // Open's mode & kModeMask
    FILETIME m_lastWrite{};
    FILETIME m_creation{};
    FILETIME m_lastAccess{};
    ULARGE_INTEGER m_position{};

    static constexpr DWORD kModeMask = 0x1073;  // access, sharing and create bits
};
