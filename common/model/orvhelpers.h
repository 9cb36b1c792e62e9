// Process-wide settings that several deliverables share through OrvCom:
// the diagnostic flag, the server-mode flag and the run's temporary folder.
// They are set and read on the GUI thread only.
#pragma once

#include "platform/com/guid.h"
#include "platform/framework/cstring.h"

extern "C" {
// Not 0: the GUI objects add diagnostic details (system menus and
// attributes, addresses in messages, record numbers in saved lists). The
// GUI shell sets it from its setting "OrvSystemKey". 0 at load.
extern int32_t _bOrvSystemKey;
// The server-mode flag, read by the document base engine and the storage
// objects; only OvcSetIsapiMode changes it. 0 at load.
extern int32_t g_bOvcIsapi;
}

// Sets g_bOvcIsapi; returns its previous value.
int32_t OvcSetIsapiMode(int32_t isapi);

// Keeps a copy of path (null empties it) as the run's temporary folder.
void OvcSetTemporaryDirectory(LPCSTR path);
// The kept temporary folder; null while it is empty. Valid until the next
// OvcSetTemporaryDirectory.
LPCSTR OvcGetTemporaryDirectory();

// path made full against a folder configured for a base: the base of dbid
// in the process's storage master gives the folder as the value of key;
// a non-empty subFolder is appended to that folder and taken off the start
// of a path that begins with it (exact comparison); the rest of the path is
// then combined with the folder as a path. Without the base or the value
// the path stays as it is. Either way every "/" becomes "\". Returns path.
CString& OrvCombineDbPath(const GUID& dbid, LPCSTR key, CString& path, LPCSTR subFolder);
