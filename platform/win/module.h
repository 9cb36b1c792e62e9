// Loaded code: the Windows module functions over dlopen.
//
// An HMODULE (HINSTANCE) is the dynamic loader's handle of a loaded object:
// the program itself or a shared object. Every function checks a handle
// against the objects loaded at the moment, so a stale or made-up handle is
// refused (ERROR_MOD_NOT_FOUND) instead of being followed.
//
// Names are Windows-1251 and go through two rules:
// - A file name ending in ".dll" (any case) means the same name ending in
//   ".so": the system's configuration names its libraries as before.
// - A name without a folder is looked for in the program's own folder and
//   then by the loader's usual search; a name with a folder is a
//   Windows-style path.
// These functions load what they are asked to. Loading a COM server file is
// CoLoadLibrary's job ("platform/com/serverfile.h"), which first checks the
// file's folder against its policy.
#pragma once

#include <string>

#include "platform/win/types.h"

// An export's address, to be cast to its real type. void (*)() rather than
// Windows' INT_PTR (*)(): the compiler accepts casts from it to any function
// type without a warning.
typedef void (*FARPROC)();

// Loads the object (again: the loader counts references). Null with
// ERROR_MOD_NOT_FOUND when it cannot be loaded.
HMODULE LoadLibraryA(LPCSTR name);
// Drops one reference.
BOOL FreeLibrary(HMODULE module);
// Null with ERROR_PROC_NOT_FOUND when the object has no such export.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// The object's full path in Windows form; null module: the running program.
// Windows semantics: the length without the NUL, or size with a cut and
// NUL-terminated text and ERROR_INSUFFICIENT_BUFFER when it does not fit;
// 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// Null name: the running program. Otherwise an object already loaded whose
// file name (without folder, compared ignoring case, after the ".dll" rule)
// is name; no reference is added and nothing is loaded.
HMODULE GetModuleHandleA(LPCSTR name);
// The program or shared object whose code or data holds address; null when
// none does.
HMODULE ModuleFromAddress(const void* address);

// The ".dll" to ".so" rule on a file name or path.
std::string ModuleFileName(const std::string& name);
// A name as the host sees it: the ".dll" rule, then a Windows-style path
// becomes a host path ("" when the path layer cannot resolve it); a name
// without a folder stays a bare name (UTF-8).
std::string ModuleHostName(const std::string& name);
// The host path of a bare file name (after the ".dll" rule) in a host
// folder, found ignoring case when it does not exist as written (exactly as
// written when no drive holds the folder).
std::string ModuleHostPathInFolder(const std::string& hostFolder, const std::string& name);
// The host path of a loaded object ("" for an unknown handle).
std::string ModuleHostPath(HMODULE module);
// The running program's folder as a canonical host path.
std::string ProgramHostFolder();
// Loads exactly this host path (no search, no renaming); null on failure.
HMODULE LoadModuleHostPath(const std::string& hostPath);
