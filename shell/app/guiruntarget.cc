/*
 * Splits an address by its text alone, without looking at the disc. The parts are gathered in a
 * local target and copied out at the end.
 */
#include "shell/app/guiruntarget.h"

#include <cstring>

#include "common/model/orvurl.h"

namespace {

constexpr char kElementEnds[] = "/\\|:";
constexpr char kProgramExtension[] = ".exe";

}  // namespace

bool SGuiRunTarget::IsProgram() const
{
    return m_strExtension.CompareNoCase(kProgramExtension) == 0;
}

BOOL GuiSplitRunTarget(const ClOrvURL& address, SGuiRunTarget* target)
{
    if (address.m_strPath.IsEmpty())
        return FALSE;
    SGuiRunTarget parts;
    parts.m_strPath = address.m_strPath;

    const char* objPath = address.m_strObjPath.GetString();
    // "T/sub/dir" gives "sub/dir"; without a separator this stops at the terminator and the
    // working part is empty.
    const char* rest = objPath + std::strcspn(objPath, "/\\");
    if (*rest != '\0')
        ++rest;
    parts.m_strWorking = rest;

    const char* path = parts.m_strPath.GetString();
    const char* element = path;
    // Leaves element at the start of the last element: "a.b/c|d.TXT" gives ".TXT", while "a.b/c"
    // gives "." because the folder's dot does not count.
    for (const char* p = path; *p != '\0'; ++p) {
        if (std::strchr(kElementEnds, *p) != nullptr)
            element = p + 1;
    }
    const char* dot = std::strrchr(element, '.');
    parts.m_strExtension = dot != nullptr ? dot : ".";

    const char* bar = std::strchr(path, '|');
    if (bar != nullptr && bar[1] != '\0') {
        parts.m_strCabinet = CString(path, static_cast<int>(bar - path));
        parts.m_strEntry = bar + 1;
    }
    *target = parts;
    return TRUE;
}
