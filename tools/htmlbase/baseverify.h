// The check after a compilation: every store of the base walked by the
// checker (ClCheckDatabase) and the word index files checked, then the
// base opened as users open it and sampled pages each found by a word of
// its title through ClFndQueryText and ClFind.
#pragma once

#include <string>

#include "tools/htmlbase/compilesink.h"

// iniPath: the host path of the base's ini file; section: the base's.
// False when anything failed (each fault logged as an error).
bool ClVerifyBase(const std::string& iniPath, const std::string& section, int samples, ClCompileSink* sink);
