// Removing one "key = value" from an ini file of a copied base, the file
// otherwise kept byte for byte: the base's group from an exported ini, the
// include of the editable ini from a CD copy's ini.
//
// The first place is taken where, at the start of a line after its leading
// blanks or tabs, the key stands (its first character as given, the rest
// without regard to case), then blanks or tabs, '=', blanks or tabs, and
// the value (without regard to case) with nothing after it on the line but
// blanks or tabs. The key, the '=' and the value go; the rest of that line
// (its blanks and line end) stays. So "SubGroup = G1", a value that only
// begins with the value, or a key inside another line's value never match.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

// "Ошибка OvcMapFile\rFile: %s\rError %d"
extern const char kOrvMapFailed[];
// "Ошибка CreateFile\rFile: %s\rError %d"
extern const char kOrvCreateFailed[];

// text without the first "key = value"; false (out untouched) when there is none.
bool OrvRemoveKeyValueText(std::string_view text, std::string_view key, std::string_view value, std::string* out);

// The file rewritten without it: read through a mapped view, written to
// file + ".tmp", which then replaces the file. A file without the pair is
// rewritten unchanged. FALSE after "Ошибка OvcMapFile..." or "Ошибка
// CreateFile..." (SfcMessageBox, MB_ICONERROR, no caption), or without a
// message when writing or replacing failed (no ".tmp" is left then).
BOOL OrvRemoveKeyValue(LPCSTR file, LPCSTR key, LPCSTR value, HWND owner);
