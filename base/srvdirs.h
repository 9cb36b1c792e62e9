// KitCom's folder helpers: does a folder exist, a file's size, and folders
// made one level at a time or along a whole path.
//
// Paths are Windows paths in Windows-1251 ("platform/win/winpath.h").
//
// Where these differ from the functions they continue:
// - DirMustExist refuses (-1) a path of 256 characters or more instead of
//   copying it into a 256-byte buffer.
// - GetFileSizeX gives sizes of 2 GB and more in full (64-bit).
#pragma once

#include <cstdint>

// 0 for a null or empty path. A path of fewer than 4 characters (a drive
// root) counts as existing when its drive type is anything but
// DRIVE_UNKNOWN. Otherwise one trailing '\' or '/' is dropped and the path
// looked up: 1 when it exists and is a folder, else 0.
int IsDirExist(const char* path);
// The file's size from a directory lookup, else from opening it read-only;
// -1 for a null path or a file that cannot be found or opened.
int64_t GetFileSizeX(const char* path);
// 0 when the folder exists or could be created (one level), else -1.
int DirCreator(const char* path);
// Creates every missing folder of the path with DirCreator, step by step
// at each '\' behind the start (behind "X:", or behind the server and share
// of a path that begins with a slash). The last step's result: 0 or -1;
// -1 also for a null path, one of 256 characters or more, or one with
// nothing left to create.
int DirMustExist(const char* path);
