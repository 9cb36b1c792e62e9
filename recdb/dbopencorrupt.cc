/*
 * Each report sets `_db_error` and overwrites the one remembered place; the constant false lets a
 * failing check return the call directly.
 */
#include "recdb/dbopencorrupt.h"

#include "recdb/dbopen.h"

namespace {
DbCorruptPlace g_lastCorrupt;
}

bool DbReportCorrupt(uint16_t code, const char* file, int line)
{
    _db_error = code;
    g_lastCorrupt.m_file = file;
    g_lastCorrupt.m_line = line;
    return false;
}

DbCorruptPlace TestLastCorruptPlace() { return g_lastCorrupt; }

void TestClearCorruptPlace() { g_lastCorrupt = DbCorruptPlace(); }
