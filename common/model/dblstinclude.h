// A base listed in an installation's base registry (its "OrvDbLst.ini",
// which the storage master includes): the registry file gets the line
// "#include = [St,<name>]" unless an include of that name is already there.
// The copy and duplicate dialogs list the bases they make, the base
// compiler the bases it lays out in an installation.
//
// The file must exist: one that cannot be opened for update is made
// writable and tried once more. The file keeps CR LF line ends: the new
// line ends with CR LF, and a last line that has no line end gets one
// before it.
//
// A base's latest version goes into the installation's version list (its
// "DbInfo\Versions.ini"), which the publication manager reads.
#pragma once

#include "platform/com/guid.h"
#include "platform/win/types.h"

// "Ошибка открытия\rFile: %s\rError %d"
extern const char kOrvOpenFailed[];

// TRUE when the registry text [begin, end) holds an include of name: a line
// whose first '[' starts "[St," (without regard to case) and whose text
// from there up to the next ']' equals name without regard to case.
BOOL OrvDbListHasInclude(const char* begin, const char* end, LPCSTR name);

// Lists name in the registry file listFile (a Windows path); TRUE when it
// is listed afterwards (already or now). On failure *openError is the
// error code of the open when the file could not be opened, else 0 (the
// open file could not be read or written).
BOOL OrvAddDbListInclude(LPCSTR listFile, LPCSTR name, DWORD* openError);

// The same for a dialog: a file that cannot be opened shows "Ошибка
// открытия\rFile: %s\rError %d" (SfcMessageBox, MB_ICONERROR, no caption)
// before the FALSE.
BOOL OrvIncludeInDbList(LPCSTR listFile, LPCSTR name, HWND owner);

// Whether the registry file opens for update as OrvIncludeInDbList opens it
// (made writable when it is not), for a dialog that checks its destination
// before it writes anything: one that cannot be opened shows the same
// message before the FALSE. Nothing is written into the file.
BOOL OrvCheckDbList(LPCSTR listFile, HWND owner);

// In the version list versionsIni (a Windows path), section
// "LatestVersions": key the braced id, value "<version>,,<listName>.lst".
// FALSE when the id cannot be written as text or the file not written.
BOOL OrvRecordLatestVersion(LPCSTR versionsIni, const GUID& id, DWORD version, LPCSTR listName);
