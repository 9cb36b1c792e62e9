/*
 * Passes reads, writes, size changes and syncs to the host file and turns errno values into
 * storage errors. Write, SetSize and Sync first look at m_error and give up if it is set, and a
 * failure in one of them goes through Fail, which records it. Read and GetSize neither look at
 * that error nor set it, so a failed read can be tried again.
 */
#include "platform/cfb/cfbsectorio.h"

#include <cerrno>
#include <cstring>

HRESULT CfbErrorFromErrno(int err, HRESULT fallback)
{
    switch (err) {
    case ENOSPC:
    case EFBIG: return STG_E_MEDIUMFULL;
    case EACCES:
    case EPERM:
    case EROFS: return STG_E_ACCESSDENIED;
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR: return STG_E_PATHNOTFOUND;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    case EAGAIN: return STG_E_SHAREVIOLATION;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    default: return fallback;
    }
}

// Keeps the first error only: after ENOSPC, a later EIO still returns STG_E_MEDIUMFULL.
HRESULT ClCfbSectorIo::Fail(int err)
{
    if (m_error == S_OK)
        m_error = CfbErrorFromErrno(err, STG_E_WRITEFAULT);
    return m_error;
}

HRESULT ClCfbSectorIo::Read(uint64_t offset, void* buffer, size_t n, bool* complete)
{
    size_t done = 0;
    const int err = m_file->ReadAt(offset, buffer, n, &done);
    if (err != 0)
        return CfbErrorFromErrno(err, STG_E_READFAULT);
    if (done > n)
        return STG_E_READFAULT;
    // A short read is not an error here: if 200 of 512 bytes arrive, the other 312 are zeroed. A
    // caller that must tell missing bytes from stored zeros has to pass complete.
    if (done < n)
        std::memset(static_cast<uint8_t*>(buffer) + done, 0, n - done);
    if (complete)
        *complete = done == n;
    return S_OK;
}

HRESULT ClCfbSectorIo::Write(uint64_t offset, const void* data, size_t n)
{
    if (m_error != S_OK)
        return m_error;
    const int err = m_file->WriteAt(offset, data, n);
    return err == 0 ? S_OK : Fail(err);
}

HRESULT ClCfbSectorIo::SetSize(uint64_t size)
{
    if (m_error != S_OK)
        return m_error;
    const int err = m_file->SetSize(size);
    return err == 0 ? S_OK : Fail(err);
}

HRESULT ClCfbSectorIo::Sync()
{
    if (m_error != S_OK)
        return m_error;
    const int err = m_file->Sync();
    return err == 0 ? S_OK : Fail(err);
}

HRESULT ClCfbSectorIo::GetSize(uint64_t* size)
{
    const int err = m_file->GetSize(size);
    return err == 0 ? S_OK : CfbErrorFromErrno(err, STG_E_READFAULT);
}
