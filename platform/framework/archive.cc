/*
 * Moves bytes between a CFile and one buffer, in the single direction set by the mode. The typed
 * operators reduce their values to unsigned integers or raw bytes, which then pass through Read or
 * Write. While loading, the bytes from m_next to m_end are the unread ones; while storing, m_next
 * counts the bytes still waiting and m_end stays 0. Nothing here clears m_failed, so callers can
 * run a whole sequence and test it once.
 */
#include "platform/framework/archive.h"

#include <cstring>

// The floor of 512 also covers a size of 0, with which Write would loop forever, copying nothing.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_mode(mode), m_buffer(static_cast<size_t>(bufferSize < 512 ? 512 : bufferSize))
{
    if (!file)
        m_failed = TRUE;
}

CArchive::~CArchive()
{
    // After Close or Abort m_file is null, so nothing is written twice. Otherwise a storing
    // archive still uses the file here, so the file must outlive it.
    if (m_file && IsStoring() && !(m_mode & bNoFlushOnDelete))
        Flush();
}

BOOL CArchive::Fill()
{
    m_next = m_end = 0;
    if (!m_file)
        return FALSE;
    m_end = m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    return m_end > 0;
}

UINT CArchive::Read(void* buffer, UINT count)
{
    // A short count does not set m_failed by itself: Get and the CString reader turn it into a
    // failure, while ReadString takes it as the end.
    if (!IsLoading() || m_failed || !m_file)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_next == m_end && !Fill())
            break;
        size_t n = std::min<size_t>(count - done, m_end - m_next);
        std::memcpy(out + done, m_buffer.data() + m_next, n);
        m_next += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CArchive::Write(const void* data, UINT count)
{
    if (!IsStoring() || m_failed || !m_file) {
        // Writing to a loading or detached archive counts as a failure, whereas a read in the
        // wrong direction just gives 0 bytes.
        Fail();
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (count > 0 && !m_failed) {
        // A buffer that is exactly full waits until another byte arrives or Flush is called.
        if (m_next == m_buffer.size() && !Flush())
            return;
        size_t n = std::min<size_t>(count, m_buffer.size() - m_next);
        std::memcpy(m_buffer.data() + m_next, in, n);
        m_next += n;
        in += n;
        count -= static_cast<UINT>(n);
    }
}

BOOL CArchive::Flush()
{
    if (!m_file)
        return FALSE;
    // With m_end at 4096 and m_next at 100, the file moves back 3996 bytes.
    if (IsLoading()) {
        // Give back the read-ahead so the file stands where the archive does.
        if (m_end > m_next)
            m_file->Seek(-static_cast<LONGLONG>(m_end - m_next), CFile::current);
        m_next = m_end = 0;
        return !m_failed;
    }
    if (m_next > 0 && !m_failed && !m_file->Write(m_buffer.data(), static_cast<UINT>(m_next)))
        Fail();
    m_next = 0;
    return !m_failed;
}

void CArchive::Close()
{
    // The outcome of this last flush shows only in IsFailed().
    Flush();
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_next = m_end = 0;
    m_file = nullptr;
}

void CArchive::WriteString(LPCTSTR text)
{
    if (text)
        Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CArchive::ReadString(CString& text)
{
    text.Empty();
    std::string line;
    BOOL any = FALSE;
    char ch;
    // An empty line still answers TRUE, as does a last line without LF.
    while (Read(&ch, 1) == 1) {
        any = TRUE;
        if (ch == '\n')
            break;
        line += ch;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    text = CString(line.c_str());
    return any;
}

CArchive& CArchive::operator<<(float v)
{
    // Copying the bits into an integer lets Put fix the byte order whatever the host's is.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Put(bits);
}

CArchive& CArchive::operator<<(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Put(bits);
}

CArchive& CArchive::operator<<(const CString& text)
{
    uint32_t length = static_cast<uint32_t>(text.GetLength());
    // Length 254 gives FE; 300 gives FF 2C 01; 65534 gives FF FF FF FE FF 00 00.
    if (length < 0xFF) {
        Put(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        Put(static_cast<uint8_t>(0xFF));
        Put(static_cast<uint16_t>(length));
    } else {
        Put(static_cast<uint8_t>(0xFF));
        Put(static_cast<uint16_t>(0xFFFF));
        Put(length);
    }
    Write(static_cast<LPCTSTR>(text), length);
    return *this;
}

CArchive& CArchive::operator>>(int8_t& v)
{
    // Get assigns u even when the read fails, so it needs no initial value.
    uint8_t u;
    Get(u);
    v = static_cast<int8_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(char& v)
{
    uint8_t u;
    Get(u);
    v = static_cast<char>(u);
    return *this;
}

CArchive& CArchive::operator>>(bool& v)
{
    uint8_t u;
    Get(u);
    v = u != 0;
    return *this;
}

CArchive& CArchive::operator>>(int16_t& v)
{
    uint16_t u;
    Get(u);
    v = static_cast<int16_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(int32_t& v)
{
    uint32_t u;
    Get(u);
    v = static_cast<int32_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(int64_t& v)
{
    uint64_t u;
    Get(u);
    v = static_cast<int64_t>(u);
    return *this;
}

CArchive& CArchive::operator>>(float& v)
{
    uint32_t bits;
    Get(bits);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    uint64_t bits;
    Get(bits);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(CString& text)
{
    text.Empty();
    uint8_t shortLength = 0;
    Get(shortLength);
    uint32_t length = shortLength;
    if (shortLength == 0xFF) {
        uint16_t wordLength = 0;
        Get(wordLength);
        length = wordLength;
        if (wordLength == 0xFFFE) {
            Fail();  // a UTF-16 text: never written by this system
        } else if (wordLength == 0xFFFF) {
            Get(length);
            if (length == 0xFFFFFFFF)
                Fail();  // the 8-byte length form
        }
    }
    // Also catches a length cut short by the end of the data; text is already empty.
    if (m_failed)
        return *this;
    // Read in pieces, so that a hostile length allocates only as much as
    // the data really holds.
    std::string bytes;
    char chunk[4096];
    while (length > 0) {
        // A length of 10000 is read as 4096, 4096 and 1808 bytes. Since text is set only after the
        // last piece, a truncated one leaves it empty.
        UINT want = std::min<uint32_t>(length, sizeof chunk);
        if (Read(chunk, want) != want) {
            Fail();
            return *this;
        }
        bytes.append(chunk, want);
        length -= want;
    }
    text = CString(bytes.c_str());
    return *this;
}
