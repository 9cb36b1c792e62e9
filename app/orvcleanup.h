// What the program removes at exit in temporary mode: the temporary
// registry key with its sub-keys, and the -TmpDir folder with its contents.
#pragma once

#include <string>

#include "platform/win/registry.h"

// Deletes subKey of parent with every sub-key: the first sub-key (index 0)
// is deleted the same way until none is left, the first error stopping it
// and being returned; then the key itself. ERROR_SUCCESS when it is gone.
LONG OrvDeleteRegKeyTree(HKEY parent, const std::string& subKey);

// Whether the folder (a Windows path) may be deleted with its contents: not
// the file system's root, the home folder, the executable's folder, nor a
// folder above one of them. homeFolder and exeFolder are host paths; links
// are resolved before comparing.
bool OrvTmpDirDeletable(const std::string& folder, const std::string& homeFolder, const std::string& exeFolder);

// Deletes the -TmpDir folder with its contents (never through a symbolic
// link) unless OrvTmpDirDeletable refuses it for the user's home folder and
// the program's folder; a refusal is a debug-window line. False when
// refused or something stayed.
bool OrvDeleteTmpDir(const std::string& folder);
