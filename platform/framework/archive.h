// CArchive: a buffered, one-direction byte archive over a CFile.
//
// Numbers are written little-endian at their own width (1, 2, 4 or 8
// bytes; float and double as their IEEE bytes). A CString is written as
// its byte length followed by its bytes, the length in the shortest of
// three forms:
//
//   length < 0xFF          1 byte: the length
//   length < 0xFFFE        0xFF, then 2 bytes: the length
//   otherwise              0xFF, 0xFFFF, then 4 bytes: the length
//
// (the 2-byte values 0xFFFE and 0xFFFF are markers, never lengths). The
// reader refuses a text marked as UTF-16 and the 8-byte length form, which
// this system never writes.
//
// WriteString writes the text's bytes as they are (no length, no
// terminator); ReadString reads a line up to LF, drops the LF and a CR
// before it, and answers FALSE only at the end of the data.
//
// No exceptions: the first failure (a read past the end, a failed write,
// a refused length) sticks. After it reads give zeros and empty texts,
// writes are dropped, and IsFailed() answers TRUE; callers check it at the
// end of a load or store. A storing archive flushes its buffer on Close
// and in its destructor (unless made with bNoFlushOnDelete).
#pragma once

#include <vector>

#include "platform/framework/cfile.h"
#include "platform/framework/cstring.h"

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_mode & load) != 0; }
    BOOL IsStoring() const { return (m_mode & load) == 0; }
    CFile* GetFile() const { return m_file; }
    BOOL IsFailed() const { return m_failed; }

    // Reads up to count bytes; fewer only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* data, UINT count);
    // Writes the buffered bytes to the file (storing) or drops the read-ahead
    // and puts the file at the archive's position (loading).
    BOOL Flush();
    // Flushes and detaches from the file; the archive is unusable after it.
    void Close();
    // Detaches without writing the buffer.
    void Abort();

    void WriteString(LPCTSTR text);
    BOOL ReadString(CString& text);

    CArchive& operator<<(uint8_t v) { return Put(v); }
    CArchive& operator<<(int8_t v) { return Put(static_cast<uint8_t>(v)); }
    CArchive& operator<<(char v) { return Put(static_cast<uint8_t>(v)); }
    CArchive& operator<<(bool v) { return Put(static_cast<uint8_t>(v ? 1 : 0)); }
    CArchive& operator<<(uint16_t v) { return Put(v); }
    CArchive& operator<<(int16_t v) { return Put(static_cast<uint16_t>(v)); }
    CArchive& operator<<(uint32_t v) { return Put(v); }
    CArchive& operator<<(int32_t v) { return Put(static_cast<uint32_t>(v)); }
    CArchive& operator<<(uint64_t v) { return Put(v); }
    CArchive& operator<<(int64_t v) { return Put(static_cast<uint64_t>(v)); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& text);

    CArchive& operator>>(uint8_t& v) { return Get(v); }
    CArchive& operator>>(int8_t& v);
    CArchive& operator>>(char& v);
    CArchive& operator>>(bool& v);
    CArchive& operator>>(uint16_t& v) { return Get(v); }
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint32_t& v) { return Get(v); }
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint64_t& v) { return Get(v); }
    CArchive& operator>>(int64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& text);

private:
    template <class T>
    CArchive& Put(T v)
    {
        uint8_t bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
        Write(bytes, sizeof(T));
        return *this;
    }
    template <class T>
    CArchive& Get(T& v)
    {
        uint8_t bytes[sizeof(T)] = {};
        if (Read(bytes, sizeof(T)) != sizeof(T))
            Fail();
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        v = static_cast<T>(value);
        return *this;
    }
    void Fail() { m_failed = TRUE; }
    // Refills the read buffer; FALSE at the end of the data.
    BOOL Fill();

    CFile* m_file;
    UINT m_mode;
    std::vector<uint8_t> m_buffer;
    size_t m_next = 0;  // loading: next unread byte; storing: bytes waiting
    size_t m_end = 0;   // loading: end of the read-ahead
    BOOL m_failed = FALSE;
};
