/*
 * Finds an unused file name by filling the '?' run of a pattern with numbers from one counter. The
 * first call scans the folder to set the counter; later calls go on from it and only probe each
 * candidate's attributes. Scan and probing run under one mutex, so concurrent calls try different
 * numbers.
 */
#include "base/tempname.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "base/filenames.h"
#include "base/srvdirs.h"
#include "platform/win/fileapi.h"

namespace {

constexpr int kMaxTempNameSize = 119;
constexpr size_t kMaxReadDigits = 18;  // fits int64_t

std::mutex g_counterMutex;
// -1 means unset; g_counterMutex guards every access.
int64_t g_counter = -1;

struct QuestionRun {
    size_t m_start;
    size_t m_length;
};

std::string Join(const std::string& folder, const std::string& name)
{
    // The two extra bytes hold a separator and the NUL; the resize below cuts the string at its
    // real end.
    std::string joined(folder.size() + name.size() + 2, '\0');
    MakeName(joined.data(), folder.c_str(), name.c_str());
    joined.resize(std::strlen(joined.c_str()));
    return joined;
}

// The decimal number at the run's place in name (its leading digits; 0 for none).
int64_t NumberAt(const char* name, const QuestionRun& run)
{
    // A '?' can also match no character, so a found name may be too short to reach the run.
    if (std::strlen(name) < run.m_start + run.m_length)
        return 0;
    int64_t number = 0;
    for (size_t i = 0; i < run.m_length && i < kMaxReadDigits; ++i) {
        char c = name[run.m_start + i];
        if (c < '0' || c > '9')
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The largest number among the folder's files that match the pattern, + 1.
int64_t ScanCounter(const std::string& folder, const std::string& pattern, const QuestionRun& run)
{
    int64_t largest = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Join(folder, pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 1;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            int64_t number = NumberAt(found.cFileName, run);
            if (number > largest)
                largest = number;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return largest + 1;
}

std::string NumberedName(const std::string& pattern, const QuestionRun& run, int64_t number)
{
    std::string digits = std::to_string(number);
    // With a run of 3, number 7 gives "007" and 1234 gives "234".
    if (digits.size() > run.m_length)
        digits.erase(0, digits.size() - run.m_length);
    else
        digits.insert(0, run.m_length - digits.size(), '0');
    std::string name(pattern);
    name.replace(run.m_start, run.m_length, digits);
    return name;
}

// How many different names the run can give, capped where it no longer matters.
int64_t NamesInRun(size_t length)
{
    int64_t names = 1;
    for (size_t i = 0; i < length && i < kMaxReadDigits; ++i)
        names *= 10;
    return names;
}

}  // namespace

char* GetTempName(const char* folder, const char* pattern, char* dst, int size)
{
    if (!dst || size < 1)
        return nullptr;
    *dst = '\0';
    if (!folder || !pattern || !IsDirExist(folder))
        return nullptr;
    const char* question = std::strchr(pattern, '?');
    if (!question)
        return nullptr;
    QuestionRun run{static_cast<size_t>(question - pattern), std::strspn(question, "?")};

    std::string path;
    {
        std::lock_guard<std::mutex> lock(g_counterMutex);
        if (g_counter == -1)
            g_counter = ScanCounter(folder, pattern, run);
        bool free = false;
        // Consecutive numbers give each ending once: one '?' has 10 names, two have 100. When that
        // many tries fail, no name of the run is left.
        for (int64_t tries = NamesInRun(run.m_length); tries > 0 && !free; --tries) {
            path = Join(folder, NumberedName(pattern, run, g_counter++));
            free = GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
        }
        if (!free)
            return nullptr;
    }
    int room = size < kMaxTempNameSize ? size : kMaxTempNameSize;
    // room counts the NUL, so 119 admits 118 characters. The numbers tried stay used up even when
    // the path does not fit.
    if (path.size() > static_cast<size_t>(room - 1))
        return nullptr;
    std::memcpy(dst, path.c_str(), path.size() + 1);
    return dst;
}

void TestResetTempNameCounter()
{
    std::lock_guard<std::mutex> lock(g_counterMutex);
    g_counter = -1;
}
