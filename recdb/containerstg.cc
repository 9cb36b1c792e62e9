/*
 * Maps a database container onto an OLE compound file and its data files onto streams inside that
 * file. The container has to be opened first: it owns the storage pointer that a stream's Open
 * borrows, and it supplies the access mode the stream uses. Names pass through one conversion and
 * length check before they reach OLE. Failures come back as false or kDbBadPosition, and the
 * HRESULT itself is not kept.
 */
#include "recdb/containerstg.h"

#include "platform/win/codepage.h"

namespace {

// Counted in UTF-16 units after conversion, without the terminator: 260 passes, 261 fails.
constexpr size_t kMaxPathChars = 260;

// The UTF-16 form of a Windows-1251 name, at most 260 characters.
bool WideName(const char* name, std::u16string* wide)
{
    if (!name || !*name)
        return false;
    *wide = AnsiToUtf16(name);
    return wide->size() <= kMaxPathChars;
}

}  // namespace

bool DB_STG_CONTAINER::Open(const char* path, DWORD mode)
{
    // Releases the previous storage first, so a failed Open leaves the container closed rather
    // than on its old file.
    Close();
    SetPath(path);
    // STGM_READWRITE | STGM_TRANSACTED, 0x10002, becomes 0x10012; a plain read mode of 0 becomes
    // 0x20.
    m_mode = mode | ((mode & STGM_READWRITE) ? STGM_SHARE_EXCLUSIVE : STGM_SHARE_DENY_WRITE);
    std::u16string wide;
    if (!WideName(path, &wide))
        return false;
    IStorage* storage = nullptr;
    HRESULT hr = StgOpenStorage(reinterpret_cast<const WCHAR*>(wide.c_str()), nullptr, m_mode, nullptr, 0, &storage);
    if (FAILED(hr) || !storage) {
        if (storage)
            storage->Release();
        return false;
    }
    m_storage = storage;
    return true;
}

bool DB_STG_CONTAINER::Close()
{
    // OLE invalidates streams opened from a storage once it is released, so data files have to be
    // closed before this.
    if (m_storage) {
        m_storage->Release();
        m_storage = nullptr;
    }
    SetPath(nullptr);
    return true;
}

bool DB_STG_CONTAINER::Commit()
{
    // STGC_ONLYIFCURRENT makes the commit fail instead of overwriting changes that another opener
    // committed meanwhile.
    return m_storage && SUCCEEDED(m_storage->Commit(STGC_ONLYIFCURRENT));
}

bool DB_STG_CONTAINER::Revert()
{
    // Streams opened before a successful revert of a transacted storage are no longer usable and
    // must be opened again.
    return m_storage && SUCCEEDED(m_storage->Revert());
}

DWORD DB_STG_CONTAINER::GetFileMode() const
{
    // OLE demands exclusive sharing for elements of a storage: 0x10012 gives 0x12, and 0x20 gives
    // 0x10.
    return (m_mode & ~(STGM_SHARE_DENY_WRITE | STGM_SHARE_DENY_NONE | STGM_TRANSACTED)) | STGM_SHARE_EXCLUSIVE;
}

std::unique_ptr<DB_DATA_FILE> DB_STG_CONTAINER::NewFile(uint32_t param)
{
    // The new file is still closed and refers back to this container, which must outlive it.
    return std::make_unique<DB_STG_STREAM>(this, param);
}

bool DB_STG_CONTAINER::CreateDataFile(const char* name)
{
    std::u16string wide;
    if (!m_storage || !(m_mode & kDbWriteBits) || !WideName(name, &wide))
        return false;
    IStream* stream = nullptr;
    // A duplicate name fails instead of emptying the existing stream.
    HRESULT hr = m_storage->CreateStream(reinterpret_cast<const WCHAR*>(wide.c_str()),
                                         STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_FAILIFTHERE, 0, 0, &stream);
    if (stream)
        stream->Release();
    return SUCCEEDED(hr);
}

bool DB_STG_CONTAINER::CreateStorageFile(const char* path)
{
    std::u16string wide;
    if (!WideName(path, &wide))
        return false;
    IStorage* storage = nullptr;
    HRESULT hr = StgCreateDocfile(reinterpret_cast<const WCHAR*>(wide.c_str()),
                                  STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_FAILIFTHERE, 0, &storage);
    if (FAILED(hr) || !storage)
        return false;
    storage->Release();
    return true;
}

bool DB_STG_STREAM::Open(const char* name)
{
    if (!m_container || !name || !*name)
        return false;
    // Runs after the argument check: a null or empty name leaves the current stream open, while
    // later failures leave it closed.
    Close();
    m_mode = m_container->GetFileMode();
    IStorage* storage = static_cast<DB_STG_CONTAINER*>(m_container)->Storage();
    std::u16string wide;
    if (!storage || !WideName(name, &wide))
        return false;
    IStream* stream = nullptr;
    HRESULT hr = storage->OpenStream(reinterpret_cast<const WCHAR*>(wide.c_str()), nullptr, m_mode, 0, &stream);
    if (FAILED(hr) || !stream) {
        if (stream)
            stream->Release();
        return false;
    }
    m_stream = stream;
    SetName(name);
    return true;
}

bool DB_STG_STREAM::Close()
{
    if (m_stream) {
        m_stream->Release();
        m_stream = nullptr;
    }
    ForgetName();
    ClearError();
    return true;
}

uint64_t DB_STG_STREAM::GetSize()
{
    STATSTG stat{};
    // STATFLAG_NONAME keeps Stat from allocating a name string that would have to be freed here.
    if (!m_stream || FAILED(m_stream->Stat(&stat, STATFLAG_NONAME)))
        return kDbBadPosition;
    return stat.cbSize.QuadPart;
}

uint64_t DB_STG_STREAM::Seek(uint64_t offset)
{
    // The OLE offset is signed, so anything above INT64_MAX would turn negative.
    if (!m_stream || offset > static_cast<uint64_t>(INT64_MAX))
        return kDbBadPosition;
    LARGE_INTEGER move;
    move.QuadPart = static_cast<LONGLONG>(offset);
    ULARGE_INTEGER position{};
    if (FAILED(m_stream->Seek(move, STREAM_SEEK_SET, &position)))
        return kDbBadPosition;
    return position.QuadPart;
}

bool DB_STG_STREAM::SetSize(uint64_t size)
{
    ULARGE_INTEGER newSize;
    newSize.QuadPart = size;
    return m_stream && SUCCEEDED(m_stream->SetSize(newSize));
}

bool DB_STG_STREAM::Read(void* buffer, uint32_t count, uint32_t* done)
{
    ULONG got = 0;
    // A short read at the end of the stream still succeeds: asking for 4096 with 100 left returns
    // true and *done 100, so callers must compare the count.
    const bool ok = m_stream && SUCCEEDED(m_stream->Read(buffer, count, &got));
    if (done)
        *done = ok ? got : 0;
    return ok;
}

bool DB_STG_STREAM::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    ULONG put = 0;
    const bool ok = m_stream && SUCCEEDED(m_stream->Write(buffer, count, &put));
    if (done)
        *done = ok ? put : 0;
    return ok;
}

bool DB_STG_STREAM::Flush()
{
    // Compound-file streams are not transacted themselves; in a transacted storage only the
    // container's Commit makes the data permanent.
    return m_stream && SUCCEEDED(m_stream->Commit(STGC_ONLYIFCURRENT));
}

bool DB_STG_STREAM::Revert()
{
    return m_stream && SUCCEEDED(m_stream->Revert());
}
