// Loading server files: shared objects exporting extern "C"
// DllGetClassObject (and DllCanUnloadNow), named by the configuration.
//
// Policy: a server file loads only from the program's own folder or from a
// configured component folder, so that a configuration that arrives with a
// base (from a disc or a network folder) cannot load code from anywhere.
// The name is first taken through the module rules ("platform/win/module.h":
// ".dll" means ".so", Windows-style paths); a bare file name is looked for in
// the allowed folders in order (the program's folder first). The file's path
// is then made canonical (symbolic links and ".." resolved) and its folder
// must be one of the allowed folders, made canonical too: nothing can
// escape through a link or "..". The canonical path is what gets loaded.
//
// Component folders: those set with CoSetComponentFolders plus those of the
// environment variable ORV_COMPONENT_PATH (host paths separated by ':'),
// read at each load.
#pragma once

#include <string>
#include <vector>

#include "platform/com/unknwn.h"

// Null when the name is refused by the policy, the file is missing or it
// cannot be loaded. With autoFree the library is freed by
// CoFreeUnusedLibraries once its DllCanUnloadNow answers S_OK.
HINSTANCE CoLoadLibrary(LPOLESTR name, BOOL autoFree);
// Frees a library that CoLoadLibrary loaded.
void CoFreeLibrary(HINSTANCE library);
void CoFreeUnusedLibraries();

// The configured component folders (host paths), replacing those set before.
void CoSetComponentFolders(const std::vector<std::string>& folders);
// The host path a server file name would load from under the policy, or ""
// when it is refused or missing.
std::string CoServerFilePath(const std::string& name);
