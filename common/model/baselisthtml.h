// The base-list HTML: tables of the bases that the storage master knows,
// and the directives in HTML comments of base pages that expand into them.
//
// Directives ("<!--" white space, keyword, a space, argument, "-->"; the
// keyword in any case and followed by a space, the argument the run of
// non-space characters after it, ending before "-->"):
//   "OrvInsertDbList " group  -> OvcGenerateHTMLDbList with that group id
//   "OrvInsertTag " tag       -> OvcGenerateHTMLDbListByTag; without a tag
//                                the whole expansion fails
//   "OrvDbListIf " group      -> keeps what follows when some storage has
//                                that group id (any case)
//   "OrvDbListIfFile " name   -> ... when the name, its ini macros expanded
//                                on the master's main section, is a file
//   "OrvDbListIfTag " tag     -> ... when the tag has a tagged entry
//   "OrvDbListEndIf "         -> closes the innermost conditional part
//
// Names, disc titles and addresses reach the HTML escaped: "&", "<", ">"
// and '"' in text, '"' and "&" in attribute values; ordinary names give the
// same bytes as unescaped. A tagged entry whose address has a scheme other
// than "orvp", "http" or "https" (a relative address has none) is left out
// of its table, so no other kind of address becomes a link.
//
// Result strings: a string given by the caller is appended to (replaced by
// OvcGenerateHTMLDbList2); without one a string is made with new, and it
// belongs to the caller. The base GUID arguments are accepted and not used.
#pragma once

#include "platform/com/guid.h"
#include "platform/framework/cstring.h"

class ClNfStorageMaster;

// Only the storages of the given group (any case; an empty id selects the
// storages without a group).
constexpr DWORD OVC_DBLIST_GROUP = 0x1;
// Shaded rows (every other row of a base list, from the first; every row
// of a tag's list).
constexpr DWORD OVC_DBLIST_SHADE = 0x2;
// The grouped table also shows groups without a listed base.
constexpr DWORD OVC_DBLIST_EMPTY_GROUPS = 0x4;
// With OVC_DBLIST_GROUP and an empty group id: the grouped table instead.
constexpr DWORD OVC_DBLIST_GROUPED = 0x10;

// html (length bytes, no terminator needed) with every directive expanded
// into result. Null on failure (a result string made here is freed first).
// A "<!--" without its "-->" is text and stays as it is.
CString* OvcInsertDbList(LPCSTR html, int length, ClNfStorageMaster* master, const GUID* dbid, DWORD flags,
                         CString* result);

// Appends the table of the listed bases (of the selected storages). With
// a group id but without OVC_DBLIST_GROUP nothing is appended. Null only
// without a master.
CString* OvcGenerateHTMLDbList(ClNfStorageMaster* master, LPCSTR groupId, const GUID* dbid, DWORD flags,
                               CString* result);

// Replaces the string with the grouped table of all groups and bases.
CString* OvcGenerateHTMLDbList2(ClNfStorageMaster* master, const GUID* dbid, DWORD flags, CString* result);

// Appends the table of the tag's tagged entries (nothing for a tag without
// entries). Null when the tag is null or empty, or without a master.
CString* OvcGenerateHTMLDbListByTag(ClNfStorageMaster* master, LPCSTR tag, DWORD flags, CString* result);
