// Reading a view's state text back: a folder handle that a view wrote
// into the back/forward history as a number.
#pragma once

#include "platform/win/types.h"

// text as an unsigned 32-bit number in integer notation: decimal, "0x"
// hexadecimal or, after a leading 0, octal, with blanks around it. 0 for
// null, an empty or unreadable text, a sign, and a number beyond 32 bits
// (never a wrapped one).
DWORD OrvReadViewState(LPCSTR text);
