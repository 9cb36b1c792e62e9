// The guard of every file path that comes from outside the program
// (clipboard data, base content) and names something below a root folder
// of ours: the root path of a folder file storage.
//
// A relative path is refused when it is empty, absolute, names a drive or
// still climbs out of its root once its dots are collapsed (the rule that
// addresses of file storages follow, ClOrvParam::CollapseRelativePath).
// Otherwise it is resolved under the root through the Windows-style path
// layer (case-insensitive lookup), and the host path it names, every
// symbolic link resolved, must lie inside the root's host folder, links
// resolved likewise: a link that leads out of the root is refused. The
// entry must exist.
//
// GUI thread only; no state.
#pragma once

#include <string>

#include "platform/framework/cstring.h"

struct TAV_GUARDED_PATH {
    CString m_relative;     // the relative path, dots collapsed
    CString m_winPath;      // the Windows form of the resolved entry
    std::string m_hostPath; // the host path of the resolved entry (UTF-8)
};

// True, with out filled, when relative names an existing entry inside root
// (a Windows path, with or without its closing separator).
bool TavGuardPath(const char* root, const char* relative, TAV_GUARDED_PATH* out);
