// The visit log's file on disk, read whole and replaced whole through the
// OS seam ("platform/win/osenv.h"). Names are the system's (Windows-style)
// paths.
//
// Replacing the file follows these rules, so that a crash or a failed step
// leaves the old log or the new one, never half a log:
//   1. an existing file that could not be read as a log is first renamed
//      to NAME + ".bak" (an older one is replaced); when that fails nothing
//      is written, so its bytes are never lost;
//   2. the new bytes go to a new private file in the log's own folder;
//   3. that file is synced before it takes the log's name;
//   4. the rename replaces the log in one step, and the folder is synced;
//   5. on any failure the new file is removed and the log stays as it was;
//   6. a folder under the log's name is left alone and nothing is written.
// GUI thread only.
#pragma once

#include <string>

#include "platform/win/types.h"

enum class ClGuiLogRead {
    kRead,     // *bytes holds the whole file
    kMissing,  // there is no such file
    kFailed,   // the file is there but could not be read
};

ClGuiLogRead GuiReadLogFile(LPCSTR path, std::string* bytes);

// Replaces the file with bytes by the rules above (keepOld: rule 1 first);
// TRUE when every step succeeded.
BOOL GuiReplaceLogFile(LPCSTR path, const std::string& bytes, BOOL keepOld);
