// The text form of one registry hive, as kept in its file.
//
// The file is Windows-1251 text in lines ending in "\n" (a "\r" before it
// is ignored):
//
//   ; a comment
//   [Software\Orv\Settings]
//   @="the default value"
//   "Name"="a REG_SZ value"
//   "Count"=dword:0000002a
//   "Blob"=hex:01,ff,00
//   "Path"=hex(2):43,3a,00
//
// - A section "[path]" names a key by its path below the hive's root, its
//   components separated by "\"; "[]" is the root itself. The lines after it
//   up to the next section are that key's values. A key is written as a
//   section when it has values or no sub-keys; the keys on its path exist
//   by implication.
// - A value line is a name ("@" for the default value, else a quoted name)
//   "=" and the data: "text" for REG_SZ (stored with one terminating NUL),
//   dword:XXXXXXXX (exactly 8 hex digits) for a 4-byte REG_DWORD, hex:... for
//   REG_BINARY and hex(T):... (T decimal) for any other type or for data that
//   the first two forms cannot hold exactly; hex data is two hex digits per
//   byte separated by commas.
// - Escapes: inside a section path and inside quotes, the bytes below 0x20,
//   0x7F, '%', '"', '[' and ']' are written as '%' and two hex digits; every
//   other byte stands for itself. A '%' not followed by two hex digits is an
//   error.
//
// Reading is tolerant and bounded: a line that is not one of these forms is
// skipped, and so are the values of a section whose path is malformed (an
// empty component, or one longer than 255 bytes). Every sound line is kept;
// nothing outside [begin, limit) is read. Writing a tree and reading the
// text back gives the same tree.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/registrytree.h"

// Adds the keys and values of the text to root (later lines win).
void RegParseHiveText(const uint8_t* begin, const uint8_t* limit, ClRegKey* root);

// The text of root's tree, with a first comment line naming the hive.
std::string RegFormatHiveText(const ClRegKey& root, const std::string& hiveName);
