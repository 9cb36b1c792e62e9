// The archive form of a loaded ini tree (ClIniData::Serialize).
//
// Numbers are 32-bit little-endian; a line is the text's bytes and one LF
// (no length, no terminator; the reader drops a CR before the LF).
//
//   archive          MEANING
//   u32              marker 1234567 (read, not checked)
//   line             expanded name of the home section
//   u32 n, n x S     the files of the set, each as a section record S
//   line             INI_ARCHIVE_END_TEXT (read, not checked)
//   u32              marker 1234567 (read, not checked)
//
//   section record S
//   node record N    the section itself
//   u32              its count of modified members
//   u32 k, k x N     its keys in order
//   u32 m, m x S     its sub-sections in order
//
//   node record N
//   line             name as held (expanded once INI_NAME_EXPANDED)
//   line             value as held (expanded once INI_VALUE_RESOLVED)
//   line             base value
//   u32              flags (ininode.h)
//   u32              identity, unique in the archive, never 0
//   u32              identity of the parent (0: none)
//   u32              identity of the linked node (0: none)
//   u32              identity of the node's file node
//
// Reading rebuilds the tree in a new set: parents from the nesting, links
// and files by identity once everything is read. Unlike the bare format,
// the reader trusts nothing: every count is bounded by the bytes the
// archive can hold, nesting is bounded, and a truncated or malformed
// archive fails (the object keeps its previous tree and m_bValid is
// cleared, so the caller falls back to the text). An identity naming no
// restored node gives no link; a file identity that names no restored file
// gives the file whose record holds the node; a link of the wrong kind is
// dropped and the value read again. Modified counts are recounted from the
// members. The home section must be a top-level section of the first file
// (compared case-sensitively), else m_bValid is cleared.
#pragma once

#include "classlib/services/ininode.h"
#include "platform/framework/archive.h"

class ClIniData;

constexpr uint32_t INI_ARCHIVE_MARKER = 1234567;
extern const char INI_ARCHIVE_END_TEXT[];

void IniArchiveStore(ClIniData& data, CArchive& ar);
// TRUE when the archive restored a tree with its home section into data.
BOOL IniArchiveLoad(ClIniData& data, CArchive& ar);
