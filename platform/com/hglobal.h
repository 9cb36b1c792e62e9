// HGLOBAL: a block of bytes that knows its size, owned by whoever holds
// the handle until it is freed or handed on (a data transfer's medium).
// Only what the data transfers need: allocate (zeroed with
// GMEM_ZEROINIT; fixed and movable blocks are alike here), the size, the
// bytes (GlobalLock; GlobalUnlock does nothing) and free. A size of 0 is a
// valid, empty block. Any thread; a block is used by one at a time.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

struct ClGlobalBlock;
typedef ClGlobalBlock* HGLOBAL;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of size bytes; null when it cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t size);
// The block's size; 0 for null.
size_t GlobalSize(HGLOBAL block);
// The block's bytes; null for null.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// Frees the block; null always (as the caller's handle should become).
HGLOBAL GlobalFree(HGLOBAL block);
// A new block holding a copy of size bytes (none when bytes is null).
HGLOBAL GlobalCopyBytes(const void* bytes, size_t size);
