// CMemFile: a CFile over a block of memory.
//
// An own block grows by growBytes steps (malloc/realloc) as writes pass its
// end. An attached block with growBytes 0 has a fixed size: a write that
// does not fit fails with ERROR_HANDLE_DISK_FULL and writes nothing. An
// attached block with growBytes above 0 must come from malloc; the file may
// reallocate it and frees it unless it is detached. Detach hands the block
// to the caller, who frees it with free().
#pragma once

#include "platform/framework/cfile.h"

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)

public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    BYTE* Detach();

    BOOL Open(LPCTSTR fileName, UINT openFlags) override;  // always FALSE
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* data, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_size; }
    BOOL SetLength(ULONGLONG newLength) override;
    BOOL Flush() override { return TRUE; }
    void Close() override;
    BOOL IsOpen() const override { return TRUE; }
    ULONGLONG GetPosition() const override { return m_position; }

private:
    // Makes room for at least capacity bytes; FALSE when the block is fixed or memory runs out.
    BOOL Reserve(ULONGLONG capacity);

    ULONGLONG m_position = 0;
    BYTE* m_buffer = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    UINT m_growBytes = 1024;
    BOOL m_ownsBuffer = TRUE;
};
