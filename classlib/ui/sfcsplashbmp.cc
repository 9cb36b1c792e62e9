/*
 * Turns a bitmap file or its bytes into a wxImage, or refuses it. SfcReadBitmapFile takes the
 * whole file into memory, and SfcSplashReadBitmap puts the bytes through SfcBitmapIsSound before
 * the toolkit's reader sees them. Results reach the caller only after the last check.
 */
#include "classlib/ui/sfcsplashbmp.h"

#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "classlib/ui/sfcbmpsound.h"
#include "platform/framework/cfile.h"

namespace {

// This is 134,217,728 bytes, which fits a UINT, so casting the length for CFile::Read loses
// nothing.
constexpr ULONGLONG kMaxFileSize = 128u << 20;

}  // namespace

bool SfcSplashReadBitmap(const unsigned char* data, size_t size, wxImage* image)
{
    if (!SfcBitmapIsSound(data, size))
        return false;
    wxLogNull quiet;  // a refused bitmap is an answer, not a message for the user
    wxMemoryInputStream stream(data, size);
    wxBMPHandler reader;
    wxImage read;
    if (!reader.LoadFile(&read, stream, false) || !read.IsOk())
        return false;
    // A reader that ran off the end read less than the whole bitmap.
    if (stream.GetLastError() != wxSTREAM_NO_ERROR)
        return false;
    *image = read;
    return true;
}

bool SfcReadBitmapBytes(LPCSTR path, std::vector<unsigned char>* bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    const ULONGLONG length = file.GetLength();
    if (length == 0 || length > kMaxFileSize)
        return false;
    std::vector<unsigned char> read(static_cast<size_t>(length));
    // Sharing is not denied, so another program may shorten the file after its length was taken; a
    // short read is refused.
    if (file.Read(read.data(), static_cast<UINT>(length)) != length)
        return false;
    *bytes = std::move(read);
    return true;
}

bool SfcReadBitmapFile(LPCSTR path, wxImage* image)
{
    std::vector<unsigned char> bytes;
    return SfcReadBitmapBytes(path, &bytes) && SfcSplashReadBitmap(bytes.data(), bytes.size(), image);
}
