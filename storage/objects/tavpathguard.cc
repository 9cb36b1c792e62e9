#include "storage/objects/tavpathguard.h"

#include <climits>
#include <cstdlib>

#include "classlib/services/sfcpath.h"
#include "common/model/orvparam.h"
#include "platform/win/winpath.h"

namespace {

// The host path of a Windows path with every link resolved; false when it
// cannot be resolved or does not exist.
bool RealHostPath(const char* winPath, std::string* out)
{
    std::string host;
    if (WinResolvePath(winPath, &host) != 0)
        return false;
    char resolved[PATH_MAX];
    if (!::realpath(host.c_str(), resolved))
        return false;
    *out = resolved;
    return true;
}

}  // namespace

bool TavGuardPath(const char* root, const char* relative, TAV_GUARDED_PATH* out)
{
    if (!root || !*root || !out)
        return false;
    CString collapsed;
    if (!ClOrvParam::CollapseRelativePath(relative, &collapsed))
        return false;
    std::string rootReal;
    if (!RealHostPath(root, &rootReal))
        return false;
    CString full(root);
    if (!ClSfcPath::IsSlash(full[full.GetLength() - 1]))
        full += '\\';
    full += collapsed;
    std::string real;
    if (!RealHostPath(full, &real))
        return false;
    // Inside: the root itself, or below it at a separator.
    const bool inside = real == rootReal ||
                        (real.size() > rootReal.size() && real.compare(0, rootReal.size(), rootReal) == 0 &&
                         (rootReal == "/" || real[rootReal.size()] == '/'));
    if (!inside)
        return false;
    std::string winPath;
    if (!WinPathFromHost(real, &winPath))
        return false;
    out->m_relative = collapsed;
    out->m_winPath = winPath.c_str();
    out->m_hostPath = real;
    return true;
}
