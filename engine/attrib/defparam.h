// Reading the base definition file: every key of a definition is read the
// same way (ReadDefParam) and cleaned of blanks and ";" comments
// (RefineParamString); sections of the definition are selected by name
// (SelectDefSection).
//
// ReadDefParam's result lives in one process-wide 256-byte buffer that the
// next read overwrites; callers copy what they keep. GUI thread only.
#pragma once

#include "platform/win/hresult.h"

struct ISrvIniData;

// Drops leading spaces, cuts the text at the first ";" and drops trailing
// spaces, in place. Returns text; null stays null.
char* RefineParamString(char* text);

// The cleaned value of key in ini's current section (at most 255
// characters); the empty text when the key is missing. A failing
// configuration service records 8062 and gives the empty text.
const char* ReadDefParam(ISrvIniData* ini, const char* key);
// atoi of the cleaned value.
int ReadDefInt(ISrvIniData* ini, const char* key);
// True when the cleaned value is not empty and its atoi is not 0.
bool ReadDefFlag(ISrvIniData* ini, const char* key);

// Makes the section called name current: the sub-section of that name below
// the current section, else the section a key of that name in the current
// section refers to. A failure leaves the current section as it was.
HRESULT SelectDefSection(ISrvIniData* ini, const char* name);
