// The word-form kit loader's remapping file: three optional
// ClHash<unsigned int> images that rewrite the kit's answers.
//
// File, little-endian:
//   OFFSET   SIZE   MEANING
//   0        4      kind; must equal the loader's kind
//   4        4      size in bytes of image A
//   8        4      size in bytes of image B
//   12       4      not read
//   16       ...    image A, then image B, then (when table C is wanted)
//                   image C up to the end of the file; each a "CFHD" image
//                   of number keys ("base/hashimage.h")
//
// Data of the tables' items:
//   A: a kit lexeme id -> another id (the first 4 data bytes).
//   B: an id -> {pos (4 bytes), NUL-terminated text}.
//   C: an id -> a list of kZezoRemapRecordSize-byte records
//      {marker (4 bytes, 0 ends the list), pos (4 bytes), text (200 bytes)}:
//      further lexemes whose forms belong to that id.
#pragma once

#include <cstddef>

#include "base/hash.h"
#include "platform/win/types.h"
#include "platform/win/lebytes.h"

constexpr DWORD kZezoRemapHeaderSize = 16;
constexpr DWORD kZezoRemapRecordSize = 208;
constexpr DWORD kZezoRemapRecordTextSize = 200;

// Header fields of a file of at least kZezoRemapHeaderSize bytes.
inline DWORD ZezoRemapKind(const BYTE* file) { return LeLoad32(file); }
inline DWORD ZezoRemapSizeA(const BYTE* file) { return LeLoad32(file + 4); }
inline DWORD ZezoRemapSizeB(const BYTE* file) { return LeLoad32(file + 8); }

// Record fields of table C's lists; record points at a record's first byte.
inline DWORD ZezoRemapRecordMarker(const BYTE* record) { return LeLoad32(record); }
inline int32_t ZezoRemapRecordPos(const BYTE* record) { return static_cast<int32_t>(LeLoad32(record + 4)); }
inline const char* ZezoRemapRecordText(const BYTE* record) { return reinterpret_cast<const char*>(record + 8); }

// The tables a remapping file gives; all null when it is not accepted.
struct ClZezoRemapTables {
    ClHash<unsigned int>* m_tableA = nullptr;
    ClHash<unsigned int>* m_tableB = nullptr;
    ClHash<unsigned int>* m_tableC = nullptr;
};

// Reads the file (a Windows-1251 path) for the kind. The file is accepted
// when it holds the header, its kind word equals kind, and images A, B (and
// C when withTableC is set) lie inside it and restore without error; the
// tables are the caller's to delete. Otherwise every table is null.
ClZezoRemapTables ReadZezoRemapFile(const char* path, int kind, bool withTableC);
