// Whether the bytes of a bitmap file are safe to give to the toolkit's
// bitmap reader. The reader trusts the file: it looks colours up without
// checking the index, and it frees its colour table wrongly when a run of
// a run-length picture breaks off. Bitmaps come from discs and cabinets,
// so every reader of them asks this first.
//
// OFFSET SIZE MEANING
//      0    2 "BM"
//     10    4 offset of the pixels from the start of the file
//     14    4 size of the information header: 12 (old form) or 40 and more
//  old form (12):
//     18    2 width; 20 2: height; 24 2: bits per pixel
//  40 and more:
//     18    4 width (signed); 22 4: height (signed, negative top down)
//     28    2 bits per pixel; 30 4: compression (0 none, 3 bit fields;
//             the run lengths 1 and 2 are refused); 46 4: colours used
//             (0: all the bits can index, none above 8 bits per pixel)
//
// The colour table follows the information header (3 bytes an entry in
// the old form, 4 otherwise), after three 4-byte masks when a 40-byte
// header asks for bit fields. Sound means: the headers, the colour table
// and the pixels all lie inside the file, the table ends at or before the
// pixels, a table holds no more colours than the bits can index, every
// pixel of 1, 4 or 8 bits indexes an entry of the table, and the picture
// is no larger than kSfcSplashMaxSide a side and kSfcSplashMaxPixels in
// all ("classlib/ui/sfcsplashbmp.h").
#pragma once

#include <cstddef>

// True when the bytes hold a sound bitmap file by the rules above.
bool SfcBitmapIsSound(const unsigned char* data, size_t size);
