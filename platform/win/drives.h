// The drive map: which host folder stands for a Windows drive root.
//
// Roots are drive letters ("C:") and network shares ("\\server\share").
// By default "C:" is the host root "/". More come from the environment
// variable ORV_DRIVES, read once on first use, entries separated by ';':
//     D=/media/cdrom,cdrom;\\srv\share=/mnt/share
// Each entry is ROOT=HOSTFOLDER with an optional ",TYPE" (fixed, removable,
// remote, cdrom). Drive letters are fixed and shares remote unless the entry
// says otherwise. Roots compare case-insensitively; host folders are UTF-8.
// Tests change the map with SetDriveMapping and undo that with ResetDriveMap.
#pragma once

#include <string>

#include "platform/win/types.h"

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;

// root: "X:" or "\\server\share" (either separator, any case). An empty
// hostFolder removes the mapping. False for a root of neither form.
bool SetDriveMapping(const std::string& root, const std::string& hostFolder, UINT driveType = DRIVE_UNKNOWN);
// The defaults plus ORV_DRIVES, as at start.
void ResetDriveMap();

// The host folder and drive type of a root in the forms above.
bool LookupDrive(const std::string& root, std::string* hostFolder, UINT* driveType);
// The mapping whose host folder is the longest leading part of hostPath:
// its root in canonical form ("C:", "\\server\share") and the rest of
// hostPath behind that folder ("" or starting with '/').
bool FindDriveOfHostPath(const std::string& hostPath, std::string* root, std::string* rest);

// Windows semantics: the type of the drive whose root is given ("C:\", "C:",
// "\\server\share\"; null means the current directory's drive).
// Unmapped roots, and mapped ones whose host folder is missing, give
// DRIVE_NO_ROOT_DIR.
UINT GetDriveTypeA(LPCSTR rootPathName);
