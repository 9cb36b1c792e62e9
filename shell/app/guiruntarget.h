// The parts of an address that names a file or program of a base
// (OID_RunFile): the file is the address's path, its query the arguments.
//
//   working part  the object part after its first element, a leading "/"
//                 or "\" skipped ("" when there is none)
//   extension     the last element of the path from its last "." on; "."
//                 when that element has none. Elements end at "/", "\",
//                 "|" and ":", so the extension never holds a separator
//                 and cannot lead a file name out of its folder.
//   cabinet, entry  "cab|entry": an entry of a cabinet file; "|entry": an
//                 entry of the base's storages. A path without "|", or with
//                 nothing after it, names the file as it is.
#pragma once

#include "platform/framework/cstring.h"

class ClOrvURL;

struct SGuiRunTarget {
    CString m_strPath;
    CString m_strWorking;
    CString m_strExtension;
    CString m_strCabinet;
    CString m_strEntry;  // empty: the path is used as it is

    bool HasEntry() const { return !m_strEntry.IsEmpty(); }
    // ".exe" in any case: the target is a program.
    bool IsProgram() const;
};

// The parts of address into target; FALSE (target unchanged) for an empty path.
BOOL GuiSplitRunTarget(const ClOrvURL& address, SGuiRunTarget* target);
