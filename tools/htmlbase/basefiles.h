// The base compiler's own file work on the base it builds, all through the
// OS seam (platform/win/osenv.h), so that a test can fail any call of it:
// whole files written and closed, folders made, files of the base read back.
// Sources and the thesaurus are read where they lie, outside the seam.
//
// Every function answers 0 or the host errno value of the first call that
// failed; ClBaseFileError words one for the log.
#pragma once

#include <string>

// Writes bytes as the whole new content of path (made or cut) and closes
// it. Nothing is synced: the compiler syncs the whole base once
// (ClOsEnv::SyncFileSystem) before it is put in place.
int ClWriteBaseFile(const std::string& path, const std::string& bytes);
// The whole content of a file.
int ClReadBaseFile(const std::string& path, std::string* bytes);
// Makes path and every missing folder above it.
int ClMakeBaseFolders(const std::string& path);
// "what: path: the error" in Windows-1251 (path given in UTF-8).
std::string ClBaseFileError(const std::string& what, const std::string& path, int err);
