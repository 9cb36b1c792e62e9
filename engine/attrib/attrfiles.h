// The plain files of the attributes store, "Docid.dat" and the sort files,
// read and written through the OS seam (platform/win/osenv.h). Names are
// the system's (Windows-style) paths.
//
// Rewriting a file follows these rules, so that a crash or a failed write
// leaves the old file or the new one, never a short one:
//   1. the new bytes go to a new file beside the old one (NAME + ".new");
//   2. the new file is synced before it takes the old one's name;
//   3. the rename replaces the old file in one step;
//   4. the folder is synced after the rename;
//   5. on any failure the new file is removed and the old one stays.
#pragma once

#include <cstddef>
#include <string>

// Which step of reading a file failed.
enum class ClAttrRead { kOk, kOpen, kSize, kRead };
// The whole file into bytes; *missing tells a file that does not exist.
ClAttrRead AttrReadFile(const char* path, std::string* bytes, bool* missing);
// Replaces the file with size bytes of data by the rules above: true when
// every step succeeded.
bool AttrReplaceFile(const char* path, const void* data, size_t size);
// Removes the file and syncs its folder; true when it is gone.
bool AttrRemoveFile(const char* path);
