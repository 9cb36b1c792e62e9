/*
 * Keeps the place of the latest refusal per thread, so checks on other threads cannot overwrite
 * it.
 */
#include "platform/cfb/cfbcorrupt.h"

namespace {
thread_local const char* t_file = "";
thread_local int t_line = 0;
}  // namespace

HRESULT CfbReportCorrupt(HRESULT code, const char* file, int line)
{
    t_file = file;
    t_line = line;
    return code;
}

const char* CfbTestLastCorruptFile() { return t_file; }

int CfbTestLastCorruptLine() { return t_line; }
