// Whether our HTML engine (WebKitGTK, as the shared object the HTML view
// would load) is installed on this machine. Only the library file is looked
// for; it is never loaded here.
#pragma once

#include <string>
#include <vector>

bool RegHtmlEngineInstalled();
// Looks in these host folders from now on (empty: the system's library
// folders) and forgets the previous answer.
void RegSetHtmlEngineFolders(const std::vector<std::string>& folders);
