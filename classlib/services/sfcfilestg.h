// Folder copying and compound-file helpers: opening and creating compound
// files by a Windows-1251 path, the used size of a storage, and compaction
// of a compound file in place through a copy.
//
// Paths are Windows paths ("platform/win/winpath.h"). All functions answer
// 1 or 0 (or a storage pointer or null) and leave the reason in the
// thread's last error where a file function failed.
//
// Where these differ from the functions they continue:
// - SrvCopyFolder never follows a symbolic link: a link inside the source
//   (to a folder or to a file) is left out of the copy, so the copy always
//   ends and never takes anything from outside the source tree. A target
//   that is the source or lies inside it gives 0 before anything is made.
// - SrvStgCheck computes the used share in 64 bits, so used sizes above
//   42 MB do not wrap.
// - SrvStgCompress puts the copy in place with one rename over the file
//   (atomic on the host), instead of renaming the file away to the work
//   name first: at every point of failure the file is either the old one or
//   the compacted one, never missing. A copy left behind by a failure is
//   deleted. The work name "$@WORK@$.stg" is only cleared of a leftover.
//   A file that itself carries one of the two names is refused (0), since
//   clearing the leftovers would delete it.
#pragma once

#include "platform/com/storage.h"
#include "platform/win/types.h"

// The copy made by compaction and the work name, in the file's folder.
constexpr const char kSrvStgCopyName[] = "$@OUT@$.stg";
constexpr const char kSrvStgWorkName[] = "$@WORK@$.stg";

// Copies the folder tree source into target (made when missing; existing
// files are overwritten): 1, or 0 at the first failure or when source
// cannot be listed.
int SrvCopyFolder(const char* source, const char* target);

// A new compound file (StgCreateDocfile) or an opened one (StgOpenStorage)
// with the STGM mode; null on failure or for a path of 520 characters or
// more.
IStorage* SrvStgCreate(const char* path, DWORD mode);
IStorage* SrvStgOpen(const char* path, DWORD mode);

// The sum of the low 32 bits of the sizes of the storage's top-level
// elements; 0xFFFFFFFF for a null storage or when they cannot be listed.
ULONG SrvStgStreamSize(IStorage* storage);

// Whether compacting the file is worth it: 1 when minimumLength and
// percentage are both 0, or the file is longer than minimumLength and its
// used size is below percentage percent of its length.
int SrvStgCheck(const char* path, ULONG minimumLength, ULONG percentage);

// Copies the whole content of the compound file source into a new compound
// file target (replaced when present): 1, or 0.
int SrvStgCreateCopy(const char* source, const char* target);

// Compacts the compound file in place when SrvStgCheck says so: 1 when done
// or not needed, 0 on failure (the file is then unchanged).
int SrvStgCompress(const char* path, ULONG minimumLength, ULONG percentage);
