// Where the kit's dictionaries come from. The loader passes the paths that
// a base's configuration names (Windows-1251, "\" or "/" separators); they
// must exist. A path naming a hunspell pair (".dic" or ".aff", the partner
// beside it) is used as it is; any other existing file stands for the kit's
// configured hunspell dictionary: the environment variable
// ORV_HUNSPELL_DICT (the pair's path without its extension; a trailing
// ".dic" or ".aff" is allowed), by default /usr/share/hunspell/ru_RU.
#pragma once

#include <string>

struct ClWfDictPair {
    std::string m_aff;  // host paths
    std::string m_dic;
};

// The host path of a Windows-1251 path (winpath.h: a drive letter or share
// through the drive map); a path that does not resolve is taken as a host
// path with "\" as "/".
std::string WfHostPath(const char* path);

// Whether a file the kit reads itself exists on the host.
bool WfIsFile(const std::string& hostPath);
// Whether a file of the base exists, seen through the OS seam as the rest
// of the base is (platform/win/osenv.h): a stand-in is only looked at.
bool WfIsBaseFile(const std::string& hostPath);

// Whether the path ends in ".dic", either case.
bool WfHasDicExtension(const std::string& hostPath);

// The hunspell pair that hostPath names (it ends in ".dic" or ".aff",
// either case, and both files exist). False otherwise.
[[nodiscard]] bool WfPairOfPath(const std::string& hostPath, ClWfDictPair* pair);

// The configured hunspell pair; false when its files are missing.
[[nodiscard]] bool WfConfiguredPair(ClWfDictPair* pair);
