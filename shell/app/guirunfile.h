// Launching a file or program of a base (OID_RunFile).
//
// The file is made available first: a file named as it is, or an entry
// ("cab|entry" from a cabinet file, "|entry" from the base's storages)
// copied into a new private file "~Orv<unique part><extension>" of the
// run's temporary folder. A ".exe" then runs as a program of the base,
// anything else opens as a file; a launch that fails shows "document
// unavailable" with the address.
//
// Addresses come from base pages, and bases arrive from discs and network
// folders, so:
// - a program runs only for a base the storage master knows, and only when
//   its canonical path (links and ".." resolved) lies inside the base's
//   canonical "DbBinPath", as must its working folder. Linux programs carry
//   no extension: "x.exe" runs "x" when that file is beside it. Its
//   arguments (the address's query) become an argument vector; nothing
//   passes through a shell. An extracted entry never runs as a program;
// - a file, and a cabinet whose entry is extracted, must be of a base the
//   storage master knows and lie inside the base's folder for its files
//   ("DbFilePath", else its root "DbRootPath"), joined with it; anything
//   else is taken as missing. An extracted entry is opened where it was
//   written, unless it would start a program (an executable file, a
//   desktop entry).
// GUI thread only.
#pragma once

#include <string>

#include "platform/com/guid.h"
#include "platform/win/types.h"
#include "shell/app/guiruntarget.h"

class ClNfDataBase;
class ClOrvParam;

// Launches what param names; nonzero when done.
BOOL GuiRunFile(ClOrvParam* param);

// Runs the program that target's path names (before the base's folder is
// joined) for base, with arguments; nonzero when done, also when it did
// not start (the user was told why).
BOOL GuiRunProgram(const SGuiRunTarget& target, const GUID& base, LPCSTR arguments);
// Opens the file at path (target's path, before the base's folder is
// joined; extracted: a file of the run's temporary folder, taken as it is)
// with the base's viewer for target's extension, else with the desktop,
// the arguments following; nonzero when opened.
BOOL GuiOpenBaseFile(const SGuiRunTarget& target, LPCSTR path, bool extracted, const GUID& base,
                     LPCSTR arguments);

// path (with the working part, as the address gives them) joined with the
// folder of base for its files ("DbFilePath", else "DbRootPath") into
// *file, when base is known to the storage master, the file exists (on
// the base's disc, which the user may be asked to insert) and it lies
// inside that folder; false otherwise.
bool GuiLocateBaseFile(const GUID& base, LPCSTR path, LPCSTR working, CString* file);

// The canonical host path of the entry that path (a Windows-style path)
// names into *host when it exists and lies inside folder (or is folder),
// canonical too; false otherwise.
bool GuiCanonicalInside(LPCSTR path, LPCSTR folder, std::string* host);
// True when path exists (made full first); on the base's disc, when it
// has one, which the user may be asked to insert.
bool GuiTestPath(ClNfDataBase* db, LPCSTR path);
// The message of a program that did not start.
CString GuiStartFailedText(DWORD error, LPCSTR folder, LPCSTR commandLine);
