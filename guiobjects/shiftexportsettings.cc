/*
 * Carries the folder and file type of the last list save to the next Save dialog through the ini
 * data. Read loads both with defaults, InitialName proposes a free name from them, and Write
 * stores what a finished save used.
 */
#include "guiobjects/shiftexportsettings.h"

#include <cstdlib>
#include <string>

#include "base/filenames.h"
#include "base/tempname.h"
#include "guiobjects/shiftinikeys.h"
#include "platform/win/winpath.h"

namespace {

constexpr const char* kExportSection = "Options";
constexpr const char* kDirKey = "SaveDir";
constexpr const char* kFilterKey = "SaveFilterInd";
constexpr int kNameSize = 260;

}  // namespace

CNBExportSettings CNBExportSettings::Read(ISrvIniData* ini)
{
    char current[kNameSize] = "";
    const DWORD length = GetCurrentDirectoryA(sizeof(current), current);
    // On success the length leaves out the terminator; a path too long for the buffer gives the
    // size needed instead. Both failures therefore end with an empty default folder.
    if (length == 0 || length >= sizeof(current))
        current[0] = '\0';
    CNBExportSettings settings;
    settings.m_dir = ShiftReadRootKey(ini, kExportSection, kDirKey, current);
    const CString index = ShiftReadRootKey(ini, kExportSection, kFilterKey, "0");
    settings.m_filterIndex = static_cast<DWORD>(std::strtoul(index, nullptr, 0));
    return settings;
}

void CNBExportSettings::Write(ISrvIniData* ini, LPCSTR path, DWORD filterIndex)
{
    std::string folder(std::string(path).size() + 1, '\0');
    GetFilePath(path, folder.data());
    ShiftWriteRootKey(ini, kExportSection, kDirKey, folder.c_str());
    ShiftWriteRootKey(ini, kExportSection, kFilterKey, std::to_string(filterIndex).c_str());
}

std::string CNBExportSettings::InitialName() const
{
    char free[kNameSize] = "";
    // Type 0, the default before a first save, takes the text pattern too.
    if (GetTempName(m_dir, m_filterIndex < 3 ? "List????.txt" : "List????.htm", free, sizeof(free)) == nullptr)
        return std::string();
    char name[kNameSize] = "";
    GetOnlyFileName(free, name);
    return name;
}
