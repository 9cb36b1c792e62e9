// SfcCoCombineUrl: a relative address resolved against a base address.
//
// Rules (the generic resolution of relative references, with the forms the
// system meets in pages and bases):
// - an empty base gives the relative text; an empty relative text the base;
// - a relative text with a scheme of its own ("http:", "mailto:", "orvp:";
//   a scheme has two letters or more) or a DOS-style path ("C:\...",
//   "\\server\...") is absolute and comes back unchanged;
// - against "http:", "file:", "orvp:" and other scheme bases, and against
//   bases without a scheme, the reference is merged into the base's path,
//   "." and ".." segments are removed (never above the root), and the
//   base's query and fragment are kept or replaced as usual; "\" in the
//   relative text counts as "/";
// - against a DOS-style base ("C:\dir\page.htm", "\\server\share\page.htm")
//   the same merge runs on the path with "\" as the separator: the drive (or
//   server) is never left, a rooted reference ("\x" or "/x") stays on it,
//   and the result is written with "\".
//
// A scheme may have a combiner of its own (the pluggable protocol's
// addresses): SfcSetCombineUrlHook installs it, and it is asked for every
// base of that scheme instead of the rules above.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/hresult.h"

// A scheme's combiner: S_OK with out set, or a failure.
typedef HRESULT (*SFCCOMBINEURLHOOK)(LPCSTR base, LPCSTR relative, CString& out);

// Installs (or with null removes) the combiner of scheme (case-insensitive,
// without ":"); returns the one it replaces. GUI thread only.
SFCCOMBINEURLHOOK SfcSetCombineUrlHook(LPCSTR scheme, SFCCOMBINEURLHOOK hook);

// base and relative (Windows-1251) combined into out. E_INVALIDARG for a
// null text; a combiner's failure as it is; out is unchanged on failure.
HRESULT SfcCoCombineUrl(LPCSTR base, LPCSTR relative, CString& out);
