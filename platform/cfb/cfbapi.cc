/*
 * Creates and opens compound files and hands the caller a root storage. Windows names first go
 * through TakePath, while host paths skip it; both routes meet in CreateFile and OpenFile, which
 * check the mode before touching the file. The ClCfbFile they obtain is moved into the root
 * storage, so nothing here holds it afterwards. The signature test takes the same path step but
 * reads the file directly and builds no storage.
 */
#include "platform/cfb/cfbapi.h"

#include <cstring>

#include "platform/cfb/cfbfile.h"
#include "platform/cfb/cfbheader.h"
#include "platform/cfb/cfbstorage.h"
#include "platform/win/codepage.h"
#include "platform/win/winpath.h"

namespace {

// Flags this implementation does not offer: deleting on release, the
// simple and single-writer modes, conversion of a plain file, and
// scratch/snapshot tuning.
constexpr DWORD kUnsupported =
    STGM_DELETEONRELEASE | STGM_SIMPLE | STGM_DIRECT_SWMR | STGM_CONVERT | STGM_NOSCRATCH | STGM_NOSNAPSHOT;

// The low two bits hold the access mode: 0 read, 1 write, 2 read-write. The value 3 sets both
// write bits and names no mode.
bool ValidAccess(DWORD mode) { return (mode & 3) != 3; }

// The system's paths are Windows paths in Windows-1251; the Windows-style
// layer finds the host file they name.
HRESULT TakePath(const WCHAR* name, std::u16string* wide, std::string* host)
{
    if (!name)
        return STG_E_INVALIDNAME;
    *wide = name;
    if (wide->empty())
        return STG_E_INVALIDNAME;
    bool lossless = true;
    // A character the code page lacks fails the call here, since a substituted one could name a
    // different file.
    const std::string ansi = Utf16ToAnsi(*wide, &lossless);
    if (!lossless)
        return STG_E_INVALIDNAME;
    switch (WinResolvePath(ansi.c_str(), host)) {
    case ERROR_SUCCESS: return S_OK;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return STG_E_INVALIDNAME;
    default: return STG_E_PATHNOTFOUND;
    }
}

// STGM_READ is zero, so read-only access shows as neither write bit being set, and it is refused
// for a new file. The out pointer is cleared before the checks, so a failure leaves it null.
HRESULT CreateFile(const std::string& hostPath, DWORD mode, std::u16string rootName, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if ((mode & kUnsupported) || !ValidAccess(mode) || !(mode & (STGM_WRITE | STGM_READWRITE)))
        return STG_E_INVALIDFLAG;
    std::shared_ptr<ClCfbFile> file;
    const HRESULT hr = ClCfbFile::Create(hostPath, mode, &file);
    // STGM_CREATE concerns the file and is spent by now; the root storage keeps the mode without
    // it.
    if (SUCCEEDED(hr))
        *storage = ClCfbStorage::Make(std::move(file), 0, mode & ~STGM_CREATE, std::move(rootName));
    return hr;
}

HRESULT OpenFile(const std::string& hostPath, DWORD mode, std::u16string rootName, IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    // Unlike in CreateFile, read-only access passes, but STGM_CREATE is refused.
    if ((mode & (kUnsupported | STGM_CREATE)) || !ValidAccess(mode))
        return STG_E_INVALIDFLAG;
    std::shared_ptr<ClCfbFile> file;
    // STGM_PRIORITY is accepted but kept from the file layer; the root storage still receives the
    // full mode.
    const HRESULT hr = ClCfbFile::Open(hostPath, mode & ~STGM_PRIORITY, &file);
    if (SUCCEEDED(hr))
        *storage = ClCfbStorage::Make(std::move(file), 0, mode, std::move(rootName));
    return hr;
}

}  // namespace

HRESULT CfbCreateHostFile(const std::string& hostPath, DWORD mode, IStorage** storage)
{
    return CreateFile(hostPath, mode, Utf8ToUtf16(hostPath), storage);
}

HRESULT CfbOpenHostFile(const std::string& hostPath, DWORD mode, IStorage** storage)
{
    return OpenFile(hostPath, mode, Utf8ToUtf16(hostPath), storage);
}

HRESULT StgCreateDocfile(const WCHAR* name, DWORD mode, DWORD reserved, IStorage** storage)
{
    // Cleared first because the returns below come before CreateFile would do it. A null pointer
    // gets past this point and is reported there.
    if (storage)
        *storage = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    std::u16string wide;
    std::string host;
    const HRESULT hr = TakePath(name, &wide, &host);
    if (FAILED(hr))
        return hr;
    return CreateFile(host, mode, std::move(wide), storage);
}

HRESULT StgOpenStorage(const WCHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** storage)
{
    if (storage)
        *storage = nullptr;
    // Neither a priority storage to reopen from nor an exclusion list is supported.
    if (priority || exclude)
        return STG_E_INVALIDFUNCTION;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    std::u16string wide;
    std::string host;
    const HRESULT hr = TakePath(name, &wide, &host);
    if (FAILED(hr))
        return hr;
    return OpenFile(host, mode, std::move(wide), storage);
}

HRESULT StgIsStorageFile(const WCHAR* name)
{
    std::u16string wide;
    std::string host;
    HRESULT hr = TakePath(name, &wide, &host);
    if (FAILED(hr))
        return hr;
    std::unique_ptr<ClOsFile> file;
    const int err = ClOsEnv::Current().OpenFile(host, kOsOpenRead, &file);
    if (err != 0)
        return CfbErrorFromErrno(err, STG_E_FILENOTFOUND);
    uint8_t start[8] = {};
    size_t done = 0;
    if (file->ReadAt(0, start, sizeof start, &done) != 0)
        return STG_E_READFAULT;
    // A file shorter than eight bytes leaves done below 8 and is simply not a storage. S_FALSE is
    // a success code, so callers must compare with S_OK rather than use SUCCEEDED.
    return done == sizeof start && std::memcmp(start, kCfbSignature, 8) == 0 ? S_OK : S_FALSE;
}
