/*
 * Reads whole files and streams into a string in 64 KiB chunks and writes a string out as a whole
 * file, turning failures into HRESULTs. Both readers clear the target first and append as they go,
 * so after a failure it holds what was read until then. File errors go through LastFileError,
 * which has to run before another system call replaces the thread's last error.
 */
#include "platform/html/domfiles.h"

#include <algorithm>
#include <climits>

#include "platform/win/fileapi.h"
#include "platform/win/handles.h"

namespace {

HRESULT LastFileError()
{
    // HRESULT_FROM_WIN32(0) is S_OK, so a zero last error becomes E_FAIL to keep the failure
    // visible.
    DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

constexpr DWORD kChunk = 64 * 1024;

}  // namespace

HRESULT DomReadFile(const char* path, std::string* bytes)
{
    bytes->clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastFileError();
    HRESULT hr = S_OK;
    char chunk[kChunk];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, kChunk, &got, nullptr)) {
            hr = LastFileError();
            break;
        }
        if (got == 0)
            break;
        if (bytes->size() + got > static_cast<size_t>(INT_MAX)) {
            hr = E_OUTOFMEMORY;
            break;
        }
        bytes->append(chunk, got);
    }
    CloseHandle(file);
    return hr;
}

HRESULT DomReadStream(IStream* stream, std::string* bytes)
{
    bytes->clear();
    char chunk[kChunk];
    for (;;) {
        ULONG got = 0;
        HRESULT hr = stream->Read(chunk, kChunk, &got);
        if (FAILED(hr))
            return hr;
        // Checked before the append, which would otherwise read past the end of chunk.
        if (got > kChunk)
            return E_FAIL;
        if (got == 0)
            return S_OK;
        if (bytes->size() + got > static_cast<size_t>(INT_MAX))
            return E_OUTOFMEMORY;
        bytes->append(chunk, got);
    }
}

HRESULT DomWriteFile(const char* path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastFileError();
    HRESULT hr = S_OK;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD part = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        // A write that succeeds with zero bytes counts as a failure, since done would not advance
        // and the loop would not end.
        if (!WriteFile(file, bytes.data() + done, part, &written, nullptr) || written == 0) {
            hr = LastFileError();
            break;
        }
        done += written;
    }
    // A failed close is reported only when the writes succeeded, so the first error is kept.
    if (!CloseHandle(file) && SUCCEEDED(hr))
        hr = LastFileError();
    return hr;
}
