/*
 * Opens a stream by repeated attempts, paced to start at least a second apart, and traces the
 * outcome of each one. The share flag's name is looked up once before the loop, while the error
 * text is looked up after each failure. The texts come from a table that is formatted once and
 * then only read, so the pointers handed out stay valid between calls.
 */
#include "base/lanfopen.h"

#include <cstring>

#include "base/tracehook.h"
#include "platform/win/fileapi.h"
#include "platform/win/timeapi.h"

namespace {

constexpr int kAttempts = 10;
constexpr DWORD kAttemptMillis = 1000;

// The table's texts before padding; null marks an empty entry.
const char* const kErrorTexts[kLanfopenErrorCount] = {
    "Error 0", "Invalid function number", "File not found", "Path not found", "Too many open files",
    "Permission denied", "Bad file number", "Memory blocks destroyed", "Not enough core",
    "Invalid memory block address", "Invalid environment", "Invalid format", "Invalid access code",
    "Invalid data", "Unknown error", "Invalid drive specified", "Attempt to remove CurDir", "Not same device",
    "No more files", "Invalid argument", "Arg list too long", "Exec format error", "Cross-device link",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Math argument", "Result too large", "File already exists", "Locking violation", nullptr, nullptr, nullptr,
    "OK",
};

struct ErrorTable {
    char m_entries[kLanfopenErrorCount][kLanfopenErrorSize];

    // Entry 9 gets a wider field because its text has 28 characters and would overrun the 25 used
    // elsewhere. The leading space brings the totals to 30 and 26, which with the NUL fit the
    // 35-byte entry.
    ErrorTable()
    {
        for (int i = 0; i < kLanfopenErrorCount; ++i) {
            char* entry = m_entries[i];
            if (!kErrorTexts[i])
                entry[0] = '\0';
            else if (i == 40)
                std::snprintf(entry, kLanfopenErrorSize, " %s ", kErrorTexts[i]);
            else
                std::snprintf(entry, kLanfopenErrorSize, " %-*s", i == 9 ? 29 : 25, kErrorTexts[i]);
        }
    }
};

}  // namespace

const char* LanfopenShareName(int shareFlag)
{
    switch (shareFlag) {
    case SH_DENYRW: return "SH_DENYRW";
    case SH_DENYWR: return "SH_DENYWR";
    case SH_DENYRD: return "SH_DENYRD";
    case SH_DENYNONE: return "SH_DENYNONE";
    case kSrvPlainOpen: return "simple";
    default: return "SH_COMPAT";
    }
}

const char* LanfopenErrorText(int error)
{
    // Built on the first call; the language makes this initialisation run once even when threads
    // arrive together.
    static const ErrorTable table;
    return error >= 0 && error < kLanfopenErrorCount ? table.m_entries[error] : "";
}

FILE* lanfopen(const char* path, const char* mode, int shareFlag)
{
    if (!path || !mode)
        return nullptr;
    const char* shareName = LanfopenShareName(shareFlag);
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        DWORD began = GetTickCount();
        // Cleared for each attempt, so the trace cannot show a number left from the one before.
        int error = 0;
        if (FILE* stream = SrvOpenCrtStream(path, mode, shareFlag, &error)) {
            SrvTraceF("%s - %s - %s - попытка %u - Ok", path, mode, shareName, attempt);
            return stream;
        }
        SrvTraceF("%s - %s - %s - попытка %u - error %u %s", path, mode, shareName, attempt,
                  static_cast<unsigned>(error), LanfopenErrorText(error));
        // Leaving here on the last attempt also avoids a sleep that no further attempt would
        // follow.
        if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES || attempt + 1 == kAttempts)
            break;
        // Unsigned subtraction stays right when the tick count wraps to 0. An attempt that took
        // 300 ms sleeps 700 more; one that took 1200 ms is followed by the next at once.
        DWORD spent = GetTickCount() - began;
        if (spent < kAttemptMillis)
            Sleep(kAttemptMillis - spent);
    }
    return nullptr;
}
