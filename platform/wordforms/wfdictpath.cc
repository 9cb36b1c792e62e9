/*
 * Turns the paths a caller gives into pairs of affix and word files on the host. WfHostPath makes
 * the host path, WfPairOfPath accepts it when it names one half of a pair, and WfConfiguredPair
 * works from the environment or the default stem instead. Both pair functions build a candidate
 * first and assign *pair only when its two files exist, so a false return leaves it untouched.
 */
#include "platform/wordforms/wfdictpath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

constexpr const char* kDefaultStem = "/usr/share/hunspell/ru_RU";

bool EndsWithNoCase(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size())
        return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (size_t i = 0; i < ending.size(); ++i) {
        // Only the text is folded, so ending must be given in small letters.
        if (Cp1251FoldCase(static_cast<uint8_t>(tail[i])) != static_cast<uint8_t>(ending[i]))
            return false;
    }
    return true;
}

// The path without a trailing ".dic" or ".aff".
std::string StemOf(const std::string& path)
{
    if (EndsWithNoCase(path, ".dic") || EndsWithNoCase(path, ".aff"))
        return path.substr(0, path.size() - 4);
    return path;
}

bool PairOfStem(const std::string& stem, ClWfDictPair* pair)
{
    ClWfDictPair found{stem + ".aff", stem + ".dic"};
    if (!WfIsFile(found.m_aff) || !WfIsFile(found.m_dic))
        return false;
    *pair = std::move(found);
    return true;
}

}  // namespace

std::string WfHostPath(const char* path)
{
    std::string host;
    if (WinResolvePath(path, &host) == 0)
        return host;
    host = AnsiToUtf8(path);
    // Swapping after the conversion is sound because UTF-8 uses bytes from 0x80 up for other
    // characters, so a "\" byte is always a real separator.
    for (char& c : host) {
        if (c == '\\')
            c = '/';
    }
    return host;
}

bool WfIsFile(const std::string& hostPath)
{
    struct stat info {};
    // Directories and devices are refused; a symbolic link counts as what it points to.
    return !hostPath.empty() && stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WfIsBaseFile(const std::string& hostPath)
{
    ClOsFileInfo info;
    return !hostPath.empty() && ClOsEnv::Current().Stat(hostPath, &info) == 0 && !info.m_isDir;
}

bool WfHasDicExtension(const std::string& hostPath)
{
    return EndsWithNoCase(hostPath, ".dic");
}

bool WfPairOfPath(const std::string& hostPath, ClWfDictPair* pair)
{
    if (!EndsWithNoCase(hostPath, ".dic") && !EndsWithNoCase(hostPath, ".aff"))
        return false;
    // The partner keeps the case of the extension the caller wrote.
    const std::string stem = StemOf(hostPath);
    const std::string ext = hostPath.substr(hostPath.size() - 4);
    // The first letter of the extension sets the case for both names: ru.DIC leads to ru.AFF and
    // ru.DIC.
    const bool upper = ext[1] == 'D' || ext[1] == 'A';
    ClWfDictPair found{stem + (upper ? ".AFF" : ".aff"), stem + (upper ? ".DIC" : ".dic")};
    if (!WfIsFile(found.m_aff) || !WfIsFile(found.m_dic))
        return false;
    *pair = std::move(found);
    return true;
}

bool WfConfiguredPair(ClWfDictPair* pair)
{
    const char* configured = std::getenv("ORV_HUNSPELL_DICT");
    // An empty variable counts as unset, and /d/ru, /d/ru.dic and /d/ru.aff all give the stem
    // /d/ru.
    const std::string stem = configured != nullptr && *configured != '\0' ? StemOf(configured) : kDefaultStem;
    return PairOfStem(stem, pair);
}
