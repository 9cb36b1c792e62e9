// The splash's picture from the bytes of a bitmap file. The bytes come
// from a disc (a cabinet entry or a file), so they are outside input: they
// go whole, with the length they have, to the toolkit's bitmap reader,
// and no offset or size in them is ever used to reach into the data.
//
// The reader alone would make any picture the header asks for, however
// large, from a few compressed bytes; so the header's size fields are
// looked at first and a picture larger than a splash can be is refused.
// The fields looked at (little-endian):
//
// OFFSET SIZE MEANING
//      0    2 "BM"
//     14    4 size of the information header: 12 (the old form) or 40 and more
//     18    2 old form: width; 20 2: height
//     18    4 40 and more: width (signed); 22 4: height (signed, negative
//             for a picture stored top down)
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
