// The one place where a compound file is found to be damaged.
//
// Every check of the reader that finds bytes it cannot trust returns through
// CFB_CORRUPT() (STG_E_DOCFILECORRUPT) or CFB_INVALID_HEADER()
// (STG_E_INVALIDHEADER), which also note the source line of the check, so a
// test can tell which check refused a file.
#pragma once

#include "platform/win/hresult.h"

HRESULT CfbReportCorrupt(HRESULT code, const char* file, int line);

// The file and line of the last refusal on this thread ("" and 0 before any).
const char* CfbTestLastCorruptFile();
int CfbTestLastCorruptLine();

#define CFB_CORRUPT() CfbReportCorrupt(STG_E_DOCFILECORRUPT, __FILE__, __LINE__)
#define CFB_INVALID_HEADER() CfbReportCorrupt(STG_E_INVALIDHEADER, __FILE__, __LINE__)
