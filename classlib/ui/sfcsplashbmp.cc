#include "classlib/ui/sfcsplashbmp.h"

#include <cstdlib>

#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "platform/framework/cfile.h"
#include "platform/win/lebytes.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoSizeAt = 14;
constexpr size_t kWidthAt = 18;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr ULONGLONG kMaxFileSize = 128u << 20;

// The size the header declares; false for a header too short to say.
bool DeclaredSize(const unsigned char* data, size_t size, int64_t* width, int64_t* height)
{
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t infoSize = LeLoad32(data + kInfoSizeAt);
    if (infoSize == kCoreHeaderSize && size >= kWidthAt + 4) {
        *width = LeLoad16(data + kWidthAt);
        *height = LeLoad16(data + kWidthAt + 2);
        return true;
    }
    if (infoSize >= kInfoHeaderSize && size >= kWidthAt + 8) {
        *width = static_cast<int32_t>(LeLoad32(data + kWidthAt));
        *height = std::llabs(static_cast<int32_t>(LeLoad32(data + kWidthAt + 4)));
        return true;
    }
    return false;
}

}  // namespace

bool SfcSplashReadBitmap(const unsigned char* data, size_t size, wxImage* image)
{
    int64_t width = 0, height = 0;
    if (data == nullptr || !DeclaredSize(data, size, &width, &height))
        return false;
    if (width <= 0 || height <= 0 || width > kSfcSplashMaxSide || height > kSfcSplashMaxSide ||
        width * height > kSfcSplashMaxPixels)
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
