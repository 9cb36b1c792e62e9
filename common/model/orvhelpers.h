// Process-wide settings that several deliverables share through OrvCom:
// the diagnostic flag, the server-mode flag and the run's temporary folder.
// They are set and read on the GUI thread only.
#pragma once

#include "platform/win/types.h"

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
