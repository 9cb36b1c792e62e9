// The paths of a base copy, without a window: where a path of the source
// installation lands under the destination, the setup values that name
// the source, the editable ini and setup file beside the base's ini, and
// the test that two folders overlap.
//
// "Inside" compares canonical forms ("/" as "\", upper case) with a
// separator boundary, so that "C:\Src2\x" is not inside "C:\Src". A path
// that would climb out of the destination ("." or ".." among the parts
// after the root) is not moved.
#pragma once

#include "platform/framework/cstring.h"

// "/" as "\" and one trailing "\" dropped.
CString OrvBackslashed(LPCSTR path);

// The rest of path after root when path is root itself (rest "") or lies
// inside it (rest starting with "\"), spelled as in path; FALSE otherwise.
BOOL OrvPathRest(LPCSTR path, LPCSTR root, CString* rest);

// path (strictly inside root) moved to dest: dest followed by the rest.
// FALSE when path is not strictly inside root or the rest holds a "." or
// ".." part.
BOOL OrvMovePath(LPCSTR path, LPCSTR root, LPCSTR dest, CString* out);

// A setup value naming root or a path inside it, with root replaced by
// replacement and the rest kept as it was; FALSE (out untouched) for any
// other value.
BOOL OrvRewriteSetupValue(LPCSTR value, LPCSTR root, LPCSTR replacement, CString* out);

// TRUE when the two folders are one, or one lies inside the other (full
// Windows forms, without regard to case); also when either has no full form.
BOOL OrvFoldersOverlap(LPCSTR first, LPCSTR second);

// The path with 'E' put before the '.' of its last part (the editable ini
// beside a base's ini); FALSE when the last part has no '.'.
BOOL OrvEditableIniPath(LPCSTR path, CString* out);

// The path with the extension of its last part replaced by extension
// (which starts with '.'); FALSE when the last part has no '.'.
BOOL OrvReplaceExtension(LPCSTR path, LPCSTR extension, CString* out);

// The last part of a path ("/" or "\" separated).
CString OrvLastPart(LPCSTR path);
