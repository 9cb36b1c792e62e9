// Writing ini trees back as text.
//
// Which text a node writes:
// - what a file's line gave and has not changed since (the name; the value
//   of a key that is not modified; a section's "#default") is written as
//   the line had it, macros and escapes included, in quotes when the line
//   had them (so ";" and blanks at either end stay);
// - texts still held as written (not yet expanded) likewise;
// - texts held in their expanded form (INI_NAME_EXPANDED, INI_VALUE_RESOLVED
//   without a key link) are literal: they are written with "@" escapes
//   wherever the reader would otherwise give them a role (";", "@", "<",
//   ">", quotes, "=" in names, a leading "[" or "#" of a name, blanks at
//   either end, other whitespace), so they read back unchanged.
//
// Refused (HRESULT_FROM_WIN32(ERROR_INVALID_DATA), nothing written): a
// literal value that would read back as a reference to a key or a malformed
// reference, and a literal text with a line break, which no escape carries.
#pragma once

#include "classlib/services/ininode.h"

// The modified part of section's subtree, depth-first: a section that is
// not modified writes nothing; a header "[path]" precedes its default value
// ("#default") when not empty and its modified keys. The file is created or
// truncated: E_FAIL when that fails.
HRESULT IniWriteModified(ClIniSectionNode* section, LPCSTR path);

// The whole tree of file as far as it came from that file: its keys and
// sections in order, every "#default" and the include directives, leaving
// out what its includes merged in.
HRESULT IniWriteFile(ClIniFileNode* file, LPCSTR path);

// The written forms of a node's name and value; FALSE when refused.
BOOL IniWrittenName(const ClIniKeyNode* node, CString& out);
BOOL IniWrittenValue(const ClIniKeyNode* node, CString& out);
