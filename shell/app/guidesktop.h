// Addresses of other schemes, and files, handed to the desktop.
//
// Addresses come from base pages, and bases arrive from discs and network
// folders: only the web's and mail's schemes (http, https, ftp, mailto,
// news) go to the desktop as they are; any other, "file:" included, goes
// only after the user said yes to a question that shows the whole address.
// Whatever the scheme, the desktop is never handed an executable file or a
// desktop entry ("platform/win/desktopopen.h"). GUI thread only.
#pragma once

#include "platform/win/types.h"

// Hands an address whose scheme is not "orvp" to the desktop under the
// policy above; no message either way. Nonzero when the desktop took it.
BOOL GuiOpenAddressWithDesktop(LPCSTR address);
// Opens a local file (a Windows-style path) with the desktop's default
// application: the shell's answer ("platform/win/desktopopen.h"); a path
// that does not resolve is a missing file.
int GuiOpenFileWithDesktop(LPCSTR path);
