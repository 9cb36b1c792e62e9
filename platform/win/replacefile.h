// A file replaced whole: the new bytes go into a new private file (mode
// 0600) beside it, which takes the old file's permission bits (a new name:
// 0666 less the umask) and is synced, and the new file is renamed over the
// old name, so a reader sees the old bytes or the new ones, never a mix, and
// a failure at any step leaves the old file as it was and no new file
// behind. Through the OS seam ("platform/win/osenv.h").
#pragma once

#include <string>
#include <string_view>

// Replaces (or creates) the host file with bytes; 0, or the errno of the
// step that failed.
int WinReplaceFile(const std::string& hostPath, std::string_view bytes);
