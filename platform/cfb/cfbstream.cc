/*
 * Serves IStream calls by turning each into an operation on a directory entry of the shared
 * ClCfbFile. A call that touches the element first asks m_ref whether it is still there, then
 * passes the entry index and the object's own m_position to ReadStream or WriteStream. The
 * position advances only by what was transferred, and a clone starts from a copy of it. CopyTo is
 * built on Read, so it inherits the same checks and moves the same position. Region locks are
 * refused.
 */
#include "platform/cfb/cfbstream.h"

#include <vector>

#include "platform/cfb/cfbstat.h"

IStream* ClCfbStream::Make(std::shared_ptr<ClCfbFile> file, uint32_t entry, DWORD mode, uint64_t position)
{
    return new ClCfbStream(std::move(file), entry, mode, position);
}

HRESULT ClCfbStream::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ClCfbStream::AddRef() { return ++m_refs; }

// The count is kept in a local because no member may be read once the object has deleted itself.
ULONG ClCfbStream::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

// A vanished element is reported before a missing right. STGM_READ is zero, so write access can
// only be recognised by the presence of one of the two other bits.
HRESULT ClCfbStream::CheckWrite() const
{
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    return (m_mode & (STGM_WRITE | STGM_READWRITE)) ? S_OK : STG_E_ACCESSDENIED;
}

HRESULT ClCfbStream::Read(void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    // STGM_READWRITE is a separate bit from STGM_WRITE, so a read-write stream passes this test.
    if (m_mode & STGM_WRITE)
        return STG_E_ACCESSDENIED;  // write-only
    uint32_t done = 0;
    hr = m_ref.File().ReadStream(m_ref.Index(), m_position, buffer, count, &done);
    // After a failed ReadStream done is 0, so the position stays put. At or past the end the call
    // succeeds with 0 bytes.
    m_position += done;
    if (read)
        *read = done;
    return hr;
}

HRESULT ClCfbStream::Write(const void* buffer, ULONG count, ULONG* written)
{
    if (written)
        *written = 0;
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    HRESULT hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    // Seek may park the position far past the end, so the sum is tested in 64 bits: position
    // 0xFFFFFFF0 takes 15 more bytes, but 16 would make 0x100000000 and is refused before anything
    // is written.
    if (m_position + count > 0xFFFFFFFFull)
        return STG_E_MEDIUMFULL;
    hr = m_ref.File().WriteStream(m_ref.Index(), m_position, buffer, count);
    if (FAILED(hr))
        return hr;
    m_position += count;
    if (written)
        *written = count;
    return S_OK;
}

HRESULT ClCfbStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    int64_t base;
    switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<int64_t>(m_position); break;
    case STREAM_SEEK_END: base = static_cast<int64_t>(m_ref.Entry().m_size); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    const int64_t target = base + move.QuadPart;
    // With a size of 10, moving -4 from the end gives 6; moving -11 gives -1, which is refused
    // with the position unchanged.
    if (target < 0 || (move.QuadPart > 0 && target < base))
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<uint64_t>(target);
    if (newPosition)
        newPosition->QuadPart = m_position;
    return S_OK;
}

HRESULT ClCfbStream::SetSize(ULARGE_INTEGER size)
{
    const HRESULT hr = CheckWrite();
    if (FAILED(hr))
        return hr;
    // The position is not pulled back by a shrink: a later Read then gets 0 bytes, and a later
    // Write grows the stream again.
    return m_ref.File().SetStreamSize(m_ref.Index(), size.QuadPart);
}

HRESULT ClCfbStream::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written)
{
    if (read)
        read->QuadPart = 0;
    if (written)
        written->QuadPart = 0;
    if (!target)
        return STG_E_INVALIDPOINTER;
    std::vector<uint8_t> buffer(64 * 1024);
    uint64_t left = count.QuadPart;
    // Copies from the current position in pieces: 100000 available bytes go as 65536 and then
    // 34464. Running out of source bytes before count is success, and the totals tell the caller
    // how much there was.
    while (left > 0) {
        ULONG got = 0;
        HRESULT hr = Read(buffer.data(), static_cast<ULONG>(std::min<uint64_t>(left, buffer.size())), &got);
        if (FAILED(hr))
            return hr;
        if (got == 0)
            break;
        // Counted before the write, so after a failing target the read total may exceed the
        // written one; the source position has moved on as well.
        if (read)
            read->QuadPart += got;
        ULONG put = 0;
        hr = target->Write(buffer.data(), got, &put);
        if (written)
            written->QuadPart += put;
        if (FAILED(hr))
            return hr;
        if (put != got)
            return STG_E_WRITEFAULT;
        left -= got;
    }
    return S_OK;
}

HRESULT ClCfbStream::Commit(DWORD flags)
{
    const HRESULT hr = m_ref.Check();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT ClCfbStream::Revert()
{
    const HRESULT hr = m_ref.Check();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT ClCfbStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT ClCfbStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT ClCfbStream::Stat(STATSTG* statstg, DWORD flag)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    return CfbFillStat(m_ref.Entry(), m_mode, flag, nullptr, statstg);
}

HRESULT ClCfbStream::Clone(IStream** clone)
{
    if (!clone)
        return STG_E_INVALIDPOINTER;
    *clone = nullptr;
    const HRESULT hr = m_ref.Check();
    if (FAILED(hr))
        return hr;
    *clone = Make(m_ref.FilePtr(), m_ref.Index(), m_mode, m_position);
    return S_OK;
}
