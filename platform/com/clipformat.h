// Named data formats: one number per name in the process, from 0xC000 up,
// so that "OrvCFSTR_ObjList" means the same format to every library that
// registers it. Names are Windows-1251 and compared exactly. Any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

typedef WORD CLIPFORMAT;

// The format of name; 0 for a null or empty name (or when the numbers ran out).
CLIPFORMAT RegisterClipboardFormat(const char* name);
// The name of a registered format; "" for any other number.
std::string ClipboardFormatName(CLIPFORMAT format);
// Every registered format, in the order registered.
std::vector<CLIPFORMAT> RegisteredClipboardFormats();
