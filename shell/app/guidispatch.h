// The dispatcher of the GUI command channel (message 0x9002): the codes
// that reach the application object from the main window or from a
// window's document.
//
//   code  payload (lParam)                         effect
//   1     CString* address                         navigate the text
//   2     ClOrvParam*                              navigate the parameter
//   6     CString* address                         the reference dialog for it
//   8     ISrvIniData* of a base, borrowed         close that base's windows;
//                                                  every window when no base has it
//   10    CString* address                         the full address in the debug box
//   11    0                                        rebuild the storage master
//   other                                          ignored
//
// Every payload stays its sender's: whoever posted it (or the window that
// relayed a posted one) frees it after the dispatcher returns. The result
// is the navigation's for codes 1 and 2, 0 for every other. GUI thread only.
#pragma once

#include "platform/win/types.h"

LRESULT GuiDispatch(UINT code, LPARAM payload);
