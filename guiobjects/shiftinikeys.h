// Keys of the shift trees' own top-level sections ("OVShift", "Options")
// read and written through a window's ini data. The section that was
// current stays current; a missing section reads as the default, and
// writing makes the section and key as needed.
#pragma once

#include "platform/framework/cstring.h"

struct ISrvIniData;

CString ShiftReadRootKey(ISrvIniData* ini, LPCSTR section, LPCSTR key, LPCSTR defaultValue);
// False when the section or key cannot be made or written.
bool ShiftWriteRootKey(ISrvIniData* ini, LPCSTR section, LPCSTR key, LPCSTR value);
