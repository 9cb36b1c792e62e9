/*
 * Splits an executable path into folder and base name, and builds two registry key names from the
 * base name. The running program's path is fetched from Windows first and then goes through the
 * same splitting as a path handed in. A separate check measures a key's components against the
 * registry's limit.
 */
#include "app/orvnames.h"

#include <algorithm>

#include "platform/win/module.h"

namespace {

// The registry's longest key name.
constexpr size_t kMaxKeyNameLength = 255;

}  // namespace

ClOrvNames OrvNamesFromPath(std::string exePath)
{
    // With one kind of separator left, a single rfind finds the end of the folder whichever kind
    // the path used.
    std::replace(exePath.begin(), exePath.end(), '/', '\\');
    const size_t slash = exePath.rfind('\\');
    ClOrvNames names;
    names.m_exeFolder = slash == std::string::npos ? std::string() : exePath.substr(0, slash);
    const std::string file = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    // Without a dot, rfind gives npos and the whole name stays; "a.b.exe" gives "a.b".
    names.m_baseName = file.substr(0, file.rfind('.'));
    names.m_regKey = "Software\\Z9\\" + names.m_baseName;
    names.m_tmpRegKey = "Software\\Z9_Temp_" + names.m_baseName;
    return names;
}

ClOrvNames OrvProgramNames()
{
    std::string path(260, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated path returns the buffer size itself, so only a smaller length is complete:
        // 260 means try again with 520. A failed call returns 0, which ends the loop with an empty
        // path.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return OrvNamesFromPath(path);
}

bool OrvRegKeyUsable(const std::string& key)
{
    if (key.empty())
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = key.find('\\', start);
        const size_t length = (end == std::string::npos ? key.size() : end) - start;
        // The limit holds per component, not for the whole key: "Software\Z9\orv" is measured as
        // 8, 2 and 3.
        if (length > kMaxKeyNameLength)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}
