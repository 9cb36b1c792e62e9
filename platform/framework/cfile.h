// CFile: the class library's file, and the base of the memory file.
//
// A file has a position of its own; Read and Write move it. Nothing here
// throws: Open answers FALSE, Read answers the bytes it read (0 at the end
// and on failure), Write and the others answer FALSE, and a failure also
// sets the thread's last error (platform/win/hresult.h). Seek answers the
// new position, or kSeekFailed for a position before the start.
//
// The disk file is a handle of the Windows-style file functions
// (platform/win/fileapi.h): names are Windows paths in Windows-1251, and the
// share modes are those functions' share modes (shareCompat, like
// shareExclusive, shares nothing). modeCreate creates or truncates;
// with modeNoTruncate an existing file keeps its bytes.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,      // create, or truncate an existing file
        modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file's bytes
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr ULONGLONG kSeekFailed = ~0ull;

    CFile();
    ~CFile() override;

    // Opens a disk file; a file already open is closed first.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags);
    virtual UINT Read(void* buffer, UINT count);
    virtual BOOL Write(const void* data, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG newLength);
    virtual BOOL Flush();
    virtual void Close();
    virtual BOOL IsOpen() const;

    virtual ULONGLONG GetPosition() const;
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    const CString& GetFilePath() const { return m_path; }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

private:
    CString m_path;
};
