// The one place where the engine reports a stored structure that breaks
// its own rules (NAME.DBS, NAME.DBV, a data page). Every such check calls
// DB_CORRUPT with the engine error the caller owes, so the failure is set
// at the exact check; the file and line of the last one are kept for tests
// and debugging.
#pragma once

#include <cstdint>

struct DbCorruptPlace {
    const char* m_file = nullptr;
    int m_line = 0;
};

// Sets `_db_error` to code, remembers where, and returns false.
bool DbReportCorrupt(uint16_t code, const char* file, int line);

// The place of the last corruption reported (file null when none yet).
DbCorruptPlace TestLastCorruptPlace();
void TestClearCorruptPlace();

#define DB_CORRUPT(code) DbReportCorrupt((code), __FILE__, __LINE__)
