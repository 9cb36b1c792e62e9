// The path a user is shown for a file.
//
// Inside, files are named the Windows way ("C:\tmp\base\data.001"); on
// this host that name stands for a host path ("/tmp/base/data.001"), which
// is the one the user knows. Every text a user sees names a file by it, in
// the system's code page like the rest of the text.
#pragma once

#include "platform/framework/cstring.h"

// The host path that path names, or path as given when it names none (an
// unmapped drive or share, a name Windows forbids). A host path stays as
// it is; null gives the empty text.
CString SfcDisplayPath(LPCSTR path);
