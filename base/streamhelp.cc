/*
 * Moves bytes out of a COM stream, either as one text line into a caller's buffer or as the whole
 * stream into a file. The line reader takes one byte per call, so whatever follows the line stays
 * in the stream. The file copy rewinds first and then loops over chunks until a read gives
 * nothing.
 */
#include "base/streamhelp.h"

#include "base/filehelp.h"
#include "platform/win/fileapi.h"

char* SrvStreamGets(char* buffer, int size, IStream* stream, int skipControl)
{
    if (!buffer || !stream || size <= 1)
        return nullptr;
    int kept = 0;
    while (kept < size - 1) {
        char byte = 0;
        ULONG count = 0;
        if (stream->Read(&byte, 1, &count) != S_OK || count != 1) {
            // An end or failure after some bytes still yields the partial line; null means that no
            // byte was kept.
            if (kept == 0)
                return nullptr;
            break;
        }
        if (skipControl && (byte == '\r' || byte == '\x1A'))
            continue;
        if (byte == '\0')
            break;
        buffer[kept++] = byte;
        if (byte == '\n')
            break;
    }
    buffer[kept] = '\0';
    return buffer;
}

namespace {

constexpr ULONG kCopyChunk = 4096;

// Copies the stream from its current position to its end into file.
bool CopyStreamToFile(IStream* stream, HANDLE file)
{
    BYTE chunk[kCopyChunk];
    for (;;) {
        ULONG read = 0;
        const HRESULT hr = stream->Read(chunk, kCopyChunk, &read);
        if (FAILED(hr))
            return false;
        // A short chunk need not be the last one; only a read of nothing
        // ends the stream.
        if (read == 0)
            return true;
        // A count above the request would make WriteFile read past chunk.
        if (read > kCopyChunk)
            return false;
        DWORD written = 0;
        if (!WriteFile(file, chunk, read, &written, nullptr) || written != read)
            return false;
    }
}

}  // namespace

int SrvCreateFileFromStream(IStream* stream, const char* path)
{
    if (!stream || !path)
        return 0;
    LARGE_INTEGER start{};
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return 0;
    HANDLE file = SrvCreateFile(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    const bool copied = CopyStreamToFile(stream, file);
    // The handle must be closed before DeleteFileA: its share mode lacks FILE_SHARE_DELETE, so an
    // open handle would block the removal.
    const bool closed = CloseHandle(file) != FALSE;
    if (copied && closed)
        return 1;
    DeleteFileA(path);
    return 0;
}
