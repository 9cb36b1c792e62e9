// The splash's picture from the bytes of a bitmap file. The bytes come
// from a disc (a cabinet entry or a file), so they are outside input: they
// go whole, with the length they have, to the toolkit's bitmap reader,
// and every offset and size in them is checked against that length first.
//
// The reader alone trusts the file, and would make any picture the header
// asks for, however large, from a few compressed bytes; so the bytes are
// checked first ("classlib/ui/sfcbmpsound.h"): a bitmap that is not sound,
// or is larger than a splash can be, is refused.
//
// A bitmap that does not read whole (cut short, its pixels outside the
// data, a header the reader refuses) gives no picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/types.h"

class wxImage;

// The largest side and the most pixels a splash picture may have.
constexpr int64_t kSfcSplashMaxSide = 8192;
constexpr int64_t kSfcSplashMaxPixels = 4096 * 4096;

// True with the picture in *image; false (image untouched) otherwise.
bool SfcSplashReadBitmap(const unsigned char* data, size_t size, wxImage* image);

// The bytes of a bitmap file (at most 128 MiB); false when it cannot be
// opened or read whole.
bool SfcReadBitmapBytes(LPCSTR path, std::vector<unsigned char>* bytes);
// SfcSplashReadBitmap over a file's bytes.
bool SfcReadBitmapFile(LPCSTR path, wxImage* image);
