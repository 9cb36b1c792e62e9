// The file side of deleting a base from its publication folder: the paths
// that must hold before anything is touched, and the base list
// "OrvDbLst.ini" of the folder rewritten without the base's include line.
//
// The base list is text; a base is included by a line
//   #include = [St,<ini file>]
// where "include" is in any case, blanks or tabs may stand around "=", and
// the ini file is named relative to the folder or in full (compared
// without case). Such a line is dropped from its "#" through its "\r\n"
// (or the end of the text); every other byte stays.
//
// Safety: the base's folder and ini file must lie strictly inside the
// publication folder, compared in full Windows form with a separator after
// the folder's name, so that neither the folder itself nor a sibling whose
// name begins with the same letters can be taken for a base. The new list
// is written beside the old one and renamed over it, so the folder is
// never without its list.
#pragma once

#include <cstddef>
#include <string>

#include "platform/framework/cstring.h"

struct SOviBasePaths {
    CString m_strRoot;    // the publication folder, full form, no trailing separator
    CString m_strFolder;  // the base's folder, full form, no trailing separator
    CString m_strIni;     // the base's ini file, full form
};

// The full forms of root, folder and ini into out; TRUE only when all three
// are made and folder and ini lie strictly inside root.
BOOL OviGetBasePaths(LPCSTR root, LPCSTR folder, LPCSTR ini, SOviBasePaths* out);

// text[0, size) without every include line of the ini file, named as
// relative (to the folder) or as full, into out.
void OviDropIncludeLines(const char* text, size_t size, LPCSTR relative, LPCSTR full, std::string* out);

// "OrvDbLst.ini" of paths' root rewritten without the base's include line:
// the text goes to "OrvDbLst.ini.tmp", which is then renamed over the list.
// FALSE when the list cannot be read or the copy cannot be written or
// renamed; the list is then as it was.
BOOL OviRemoveFromBaseList(const SOviBasePaths& paths);
