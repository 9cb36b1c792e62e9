/*
 * Creates, opens and closes the host file behind a compound file. Create and Open both take the
 * lock before they touch the contents, and hand out the object only when the image is written or
 * loaded. After Close m_io is null, which marks the file as closed.
 */
#include "platform/cfb/cfbfile.h"

#include <cerrno>

#include "platform/com/objidl.h"

namespace {

// Whole-file advisory locks stand in for the share modes: a writer holds
// the file alone; readers that deny writing share it; readers that deny
// nothing take no lock.
HRESULT LockForMode(ClOsFile& file, DWORD mode)
{
    const DWORD share = mode & 0x70;
    const bool write = (mode & (STGM_WRITE | STGM_READWRITE)) != 0;
    if (!write && share == STGM_SHARE_DENY_NONE)
        return S_OK;
    // Any writer locks exclusively, whatever share mode it asked for.
    const bool exclusive = write || share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ;
    const int err = file.Lock(exclusive ? ClOsLockKind::kExclusive : ClOsLockKind::kShared);
    if (err == 0)
        return S_OK;
    return err == EWOULDBLOCK || err == EAGAIN ? STG_E_SHAREVIOLATION : CfbErrorFromErrno(err, STG_E_ACCESSDENIED);
}

HRESULT OpenHostFile(const std::string& path, unsigned flags, DWORD mode, std::unique_ptr<ClOsFile>* file)
{
    const int err = ClOsEnv::Current().OpenFile(path, flags, file);
    if (err == EEXIST)
        return STG_E_FILEALREADYEXISTS;
    if (err != 0)
        return CfbErrorFromErrno(err, STG_E_ACCESSDENIED);
    // If the lock is refused, *file already holds the open file, and the caller's unique_ptr
    // closes it.
    return LockForMode(**file, mode);
}

}  // namespace

ClCfbFile::ClCfbFile(std::unique_ptr<ClOsFile> file, DWORD mode)
    : m_io(std::make_unique<ClCfbSectorIo>(std::move(file))), m_mode(mode)
{
}

ClCfbFile::~ClCfbFile() { (void)Close(); }

bool ClCfbFile::CanWrite() const { return (m_mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

bool ClCfbFile::IsTransacted() const { return (m_mode & STGM_TRANSACTED) != 0; }

uint64_t ClCfbFile::Now() const
{
    // 100-nanosecond steps since 1601.
    return static_cast<uint64_t>(ClOsEnv::Current().NowNanos() / 100) + 116444736000000000ull;
}

HRESULT ClCfbFile::Create(const std::string& hostPath, DWORD mode, std::shared_ptr<ClCfbFile>* file)
{
    std::unique_ptr<ClOsFile> os;
    unsigned flags = kOsOpenRead | kOsOpenWrite | kOsOpenCreate;
    if (!(mode & STGM_CREATE))
        flags |= kOsOpenExclusive;
    // STGM_READWRITE is added so that the lock is exclusive even if mode names no write access,
    // since the file is about to be cut.
    HRESULT hr = OpenHostFile(hostPath, flags, mode | STGM_READWRITE, &os);
    if (FAILED(hr))
        return hr;
    // Cut only once the lock is held, so a file in use elsewhere is left whole.
    const int err = os->SetSize(0);
    if (err != 0)
        return CfbErrorFromErrno(err, STG_E_WRITEFAULT);
    std::shared_ptr<ClCfbFile> made(new ClCfbFile(std::move(os), mode));
    made->m_header.InitEmpty();
    made->m_dir.InitEmpty();
    made->m_dir.At(0).m_ctime = made->m_dir.At(0).m_mtime = made->Now();
    made->m_chains[0].clear();
    made->m_changed = true;
    // Commits at once, so the host file already holds an empty compound file when the caller gets
    // the object.
    hr = made->Commit();
    if (FAILED(hr))
        return hr;
    *file = std::move(made);
    return S_OK;
}

HRESULT ClCfbFile::Open(const std::string& hostPath, DWORD mode, std::shared_ptr<ClCfbFile>* file)
{
    const bool write = (mode & (STGM_WRITE | STGM_READWRITE)) != 0;
    std::unique_ptr<ClOsFile> os;
    // Write-only modes ask for read access too, because LoadImage has to read the file.
    HRESULT hr = OpenHostFile(hostPath, write ? kOsOpenRead | kOsOpenWrite : kOsOpenRead, mode, &os);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<ClCfbFile> opened(new ClCfbFile(std::move(os), mode));
    hr = opened->LoadImage();
    if (FAILED(hr))
        return hr;
    *file = std::move(opened);
    return S_OK;
}

// Repeated calls do nothing and return S_OK. The destructor drops the result, so a caller who
// wants to know of a failed write must call this itself.
HRESULT ClCfbFile::Close()
{
    if (!m_io)
        return S_OK;
    HRESULT hr = S_OK;
    // Only direct mode commits here; uncommitted changes of a transacted file are lost.
    if (CanWrite() && !IsTransacted() && m_changed)
        hr = Commit();
    if (SUCCEEDED(hr))
        hr = m_io->Error();
    // Done after a failure as well, so a failed Close cannot be tried again. The new generation
    // makes elements opened earlier fail their check.
    m_io.reset();
    ++m_generation;
    return hr;
}
