// The file lists of a CD copy's list file, without a window: each file of
// the executables' folder and of the base's data folder as one "File%d"
// value that the CD's installer checks:
//   <Src>\name,<Dst>\target name,dd.mm.YYYY HH:MM:SS,size,0xAA,version
// with the last-write time in local time, the size's low 32 bits, the
// Windows attribute bits and the version "a.b.c.d" of an executable's
// version resource, or "<Version>".
//
// Attributes are the bits Windows would show: READONLY (0x01) for a file
// that is not writable, HIDDEN (0x02) for a name beginning with '.', and
// 0x80 when neither is set (the archive bit is never written).
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/fileapi.h"

// The attribute field's number for a found file.
DWORD OrvFileListAttributes(const WIN32_FIND_DATAA& found);

// The installed name of a file: a last extension ".ex_" becomes ".exe", the
// 'e' taking the case of the 'x' before it (".eX_" -> ".eXE"); any other
// name stays.
CString OrvInstalledName(LPCSTR name);

// The value of one file: targetName is the name after "<Dst>\"; the
// version is read from versionFile (null: always "<Version>").
CString OrvFileListEntry(const WIN32_FIND_DATAA& found, LPCSTR targetName, LPCSTR versionFile);

// Writes "File1", "File2" ... of section in listFile (a private-profile
// file) for the files (not folders) of folder, in name order, after the
// section is deleted. Executables (exe): installed names and versions read
// from the files; otherwise the names as they are, "<Version>" always, and
// names beginning with '~' left out. FALSE when a write failed.
BOOL OrvWriteFileList(LPCSTR listFile, LPCSTR section, LPCSTR folder, BOOL exe);
