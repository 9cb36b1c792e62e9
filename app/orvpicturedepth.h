// The colour depth of a picture file, read from its header alone, and the
// image-list flags it gives. Needs no window.
//
// Picture files are Windows bitmaps or PNG:
//
//   BMP   OFFSET  SIZE  MEANING
//         0       2     "BM"
//         14      4     info header size (12: core header, 40 or more: info header)
//         24      2     bits per pixel, core header
//         28      2     bits per pixel, info header
//
//   PNG   OFFSET  SIZE  MEANING
//         0       8     signature 89 50 4E 47 0D 0A 1A 0A
//         12      4     "IHDR"
//         24      1     bit depth of one channel
//         25      1     colour type: 0 grey (1 channel), 2 RGB (3), 3 palette (1),
//                       4 grey and alpha (2), 6 RGBA (4)
//
// A PNG's bits per pixel are its bit depth times its channels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

// Image-list creation flags: a mask, and the colour depth.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// The bits per pixel of the picture whose file starts with data, or 0 when
// the bytes are no header of a kind above (too short, other signature, an
// unknown header or colour type).
int OrvPictureBitsPerPixel(const uint8_t* data, size_t size);

// ILC_COLOR4, 8, 16, 24 or 32 for those depths, the default ILC_COLOR for
// any other; with ILC_MASK.
UINT OrvImageListFlags(int bitsPerPixel);
