// Opening a data file, NAME.CBS or a cabinet named by a Windows path through
// the OS seam, with the advisory lock that stands in for Windows sharing:
// an exclusive lock for a writer, a shared one for a reader, never waiting.
// A file held by a writer elsewhere (or by another open of this process)
// therefore cannot be opened at all, and a writer cannot open a file that
// anyone holds.
#pragma once

#include <memory>
#include <string>

#include "platform/win/osenv.h"

// Resolves path (Windows form, Windows-1251) and opens the existing file
// with osFlags (kOsOpenRead / kOsOpenWrite), locked exclusively or shared.
// False when the path cannot be resolved, the file is missing or a folder,
// or the lock is held elsewhere.
bool DbOpenLockedFile(const std::string& path, unsigned osFlags, ClOsLockKind lock, std::unique_ptr<ClOsFile>* file);
// The host path of a Windows path; false when it cannot be resolved.
bool DbHostPath(const std::string& path, std::string* hostPath);
