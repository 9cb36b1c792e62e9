// The media that base files are read from, as the I/O-error callback sees
// them. The record database hands the callback a 32-bit open parameter,
// too small for a pointer to the engine's record of an open base, so a
// number stands for that record: the engine registers the base's volume
// label and medium title when it opens the base, passes the number as the
// record database's open parameter, and unregisters it when it closes the
// base. 0 stands for no medium. GUI thread only.
#pragma once

#include "platform/win/types.h"

class CString;

// A new number (never 0) for a base's volume label and medium title.
int NfRegisterIoMedium(LPCSTR label, LPCSTR title);
// Forgets number; unknown numbers are ignored.
void NfUnregisterIoMedium(int number);
// The label and title registered under number; false when there are none.
bool NfFindIoMedium(int number, CString* label, CString* title);
