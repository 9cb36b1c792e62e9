// KitCom's own string resources, read as every library's are
// ("platform/win/moduleres.h").
#pragma once

#include "platform/win/types.h"

// String id of KitCom's resources into buffer as Windows-1251, cut to
// size - 1 bytes; the length. 0 with an empty buffer when there is no such
// string (or no file).
int SrvLoadKitString(UINT id, char* buffer, int size);
