// Where and how the last list was saved, kept in the top-level section
// "Options": "SaveDir", the folder (default: the current folder), and
// "SaveFilterInd", the file type chosen in the Save dialog, counted from 1
// as the list formats are (default 0, read in integer notation).
#pragma once

#include <string>

#include "platform/framework/cstring.h"

struct ISrvIniData;

struct CNBExportSettings {
    CString m_dir;
    DWORD m_filterIndex = 0;

    static CNBExportSettings Read(ISrvIniData* ini);
    // After a save to path with the type filterIndex: "SaveDir" becomes
    // path up to and including its last separator, "SaveFilterInd" the
    // index in decimal.
    static void Write(ISrvIniData* ini, LPCSTR path, DWORD filterIndex);
    // The Save dialog's initial name: a free name in m_dir made from
    // "List????.txt" (types below 3) or "List????.htm", without folder and
    // extension; empty when none can be made.
    std::string InitialName() const;
};
