// The document reference list's window-free texts.
#pragma once

#include "platform/framework/cstring.h"

// The heading written above a saved reference list: a blank line, the
// object's name and a colon, a blank line and a rule; empty for an object
// without a name.
CString DocRefSaveHeader(LPCSTR objectName);
