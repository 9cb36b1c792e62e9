// KitCom's folder and file helpers: folders made or removed together with
// the folders around them, files created with their folders, temporary
// folders. Paths are Windows paths ("platform/win/winpath.h"), made full
// with GetFullPathNameA into MAX_PATH characters; a longer or unusable path
// makes the call fail as said for each.
//
// Where these differ from the functions they continue:
// - SrvCreateTmpDir makes the folder with an unpredictable name, private to
//   the user (mode 0700), through the OS seam's MakeTempDir, instead of a
//   name from the tick count in the shared temporary folder. The name is
//   the prefix's first three characters (as the temporary-name function
//   kept them) followed by a random part.
// - SrvEmptyDir and SrvDeleteDir never walk a symbolic link: a link inside
//   the folder is removed as an entry, and a folder that is itself a link
//   is not emptied through it. A folder that cannot be listed for a reason
//   other than being absent makes SrvEmptyDir fail (0) instead of succeed.
// - SrvCreateDirByFName and SrvCreateFile take a name whose full form ends
//   in a separator as naming that folder: it is created, and SrvCreateFile
//   then fails as CreateFileA does on a folder.
#pragma once

#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"

// Removes one trailing '\' or '/'.
void DeleteBackSlash(char* path);
// Appends '\' to a non-empty path that does not end in '\' or '/'. The
// buffer must have room for one more character.
void AddBackSlash(char* path);

// Makes sure the folder exists, creating each missing folder from the root
// down: 1 when it exists afterwards, 0 otherwise (also for an unmapped
// drive or share; a drive root such as "C:\" gives 1 without creating
// anything).
int CheckAndCreateDirectory(const char* path);
// Creates the folder part of a file name: S_OK, else HRESULT_FROM_WIN32 of
// the last error, or E_FAIL when it is 0.
HRESULT SrvCreateDirByFName(const char* fileName);
// CreateFileA on the full path after creating its folders; the invalid
// handle value when they cannot be made.
HANDLE SrvCreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES securityAttributes,
                     DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// Creates the target's folder, then copies. 0 on success; 1 when the target
// has no file-name part or failIfExists is set and it exists; else
// HRESULT_FROM_WIN32 of the last error, or E_FAIL when it is 0.
HRESULT SrvCopyFile(const char* source, const char* target, int failIfExists);
// A new private folder in the user's temporary folder (made first when
// missing); its path into folder (MAX_PATH bytes) and 1, else an empty
// folder and 0 (0 also for a null folder). A null prefix means "Srv".
int SrvCreateTmpDir(char* folder, const char* prefix);
// A new private folder (mode 0700) in the existing folder parent, named
// prefix followed by an unpredictable part; its path into folder (MAX_PATH
// bytes) and 1, else an empty folder and 0 with the cause as the last
// error. A prefix holding a separator is refused.
int SrvCreateTmpDirIn(char* folder, const char* parent, const char* prefix);
// A new empty file, created exclusively and private to the user (mode
// 0600), in the existing folder parent, named prefix, an unpredictable part
// and extension; its path into file (MAX_PATH bytes) and 1, else an empty
// file and 0 with the cause as the last error. A prefix or extension
// holding a separator is refused.
int SrvCreateTmpFileIn(char* file, const char* parent, const char* prefix, const char* extension);
// 1 when the file is gone afterwards (a missing file or path counts as
// deleted); a read-only file is made writable and deleted. With
// removeEmptyFolders the folders of its path are then removed from the
// innermost outwards for as long as RemoveDirectoryA succeeds.
int SrvDeleteFile(const char* name, int removeEmptyFolders);
// Deletes every file and sub-folder; 1 when all went, or the folder is
// absent; 0 when a deletion failed (the others are still tried) or the
// folder cannot be listed.
int SrvEmptyDir(const char* folder);
// Removes the folder with everything in it; a missing folder counts as
// removed (1); 0 on failure.
int SrvDeleteDir(const char* folder);
