// The user's own runtime folder: where the program keeps what only this
// user's processes may reach (the running instance's socket and lock, its
// shared block).
//
// The folder is "$XDG_RUNTIME_DIR/orv", else "${TMPDIR:-/tmp}/orv-UID". It
// is created with mode 0700 when missing. A folder that another user could
// have made or could enter is refused, never used: one that is a symbolic
// link or no folder at all, one owned by another user, or one open to the
// group or to others. A refusal leaves the folder as it is.
#pragma once

#include <string>

// 0 and the folder's path in *folder, or an errno value: EPERM for a
// refused folder, or the error of creating it.
int WinRuntimeFolder(std::string* folder);
// The same creation and checks on a folder path of the caller's choosing.
int WinPrivateFolder(const std::string& folder);
