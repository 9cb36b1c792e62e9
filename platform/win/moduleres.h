// Resources beside a library.
//
// The resources of a library "NAME.so" live in the folder "NAME.res" beside
// it (pictures and menus are read by the window layer). String resources
// are the file "strings.txt" there: one string a line, the decimal id, one
// blank or tab, and the text in UTF-8 ("\n" in a text stands for a line
// feed). Lines that do not start with an id are skipped, and so is a
// second line with an id already seen.
#pragma once

#include <string>

#include "platform/win/types.h"

// The resource folder (host path) of a loaded library or program; "" for
// an unknown handle.
std::string ModuleResourceFolder(HMODULE module);

// String id of the resources in folder into buffer as Windows-1251, cut to
// size - 1 bytes; the length. 0 with an empty buffer when there is no such
// string (or no file).
int LoadFolderString(const std::string& folder, UINT id, char* buffer, int size);
// The same for the resources of a loaded module (null: the program): how
// libraries without windows read the strings of the current resource
// module.
int LoadModuleString(HMODULE module, UINT id, char* buffer, int size);
