// Small conversions shared by the storage, stream and enumerator objects.
#pragma once

#include <string>

#include "platform/cfb/cfbdirectory.h"
#include "platform/com/storage.h"

// Fills statstg for entry. The name (unless STATFLAG_NONAME) is allocated
// with CoTaskMemAlloc; nameOverride replaces the entry's name (the root
// storage reports its file's path). E_OUTOFMEMORY when the name cannot be
// allocated.
[[nodiscard]] HRESULT CfbFillStat(const ClCfbEntry& entry, DWORD mode, DWORD flag, const std::u16string* nameOverride,
                                  STATSTG* statstg);

// Takes an element name given by a caller: STG_E_INVALIDPOINTER for null,
// STG_E_INVALIDNAME for an empty or over-long name or one with '/', '\\',
// ':' or '!'. Reads at most 32 units.
[[nodiscard]] HRESULT CfbTakeName(const OLECHAR* name, std::u16string* out);

FILETIME CfbToFileTime(uint64_t value);
uint64_t CfbFromFileTime(const FILETIME& time);
