// The version of a Windows executable, as the file version information of
// the shell gives it: the fixed file version of the first version resource
// (type 16, its first name, its first language). The reader follows only
// offsets and sizes that the file's own headers give and checks each
// against the end of the data ("platform/win/pelayout.h"); anything it
// cannot read means no version.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/types.h"

// The fixed file version (most and least significant parts) of the PE
// image [data, data + size); false when there is none.
bool WinPeFileVersion(const uint8_t* data, size_t size, uint32_t* versionMs, uint32_t* versionLs);

// The same for a file (a Windows path), read through the OS seam; false
// for a file that is missing, unreadable, empty or no PE image.
bool WinFileVersion(LPCSTR fileName, uint32_t* versionMs, uint32_t* versionLs);
