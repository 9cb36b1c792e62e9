// The program's scheme, shared by every viewer of the process: the first
// registration makes the engines serve it, the last unregistration stops
// them (an engine cannot forget a scheme it knows, so it stops answering).
// Besides the viewers' main documents the scheme serves the files of the
// base's file storages.
#pragma once

#include "platform/com/ocidl.h"

// Counts one more viewer using the scheme: S_OK.
HRESULT MsHtmlRegisterOrvp();
// Counts one viewer less; nothing when none is counted.
void MsHtmlUnregisterOrvp();
