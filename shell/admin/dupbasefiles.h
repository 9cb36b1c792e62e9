// The steps of a base's duplication that change files once the copy is in
// the new data folder V: the new name and id, the base files renamed from
// the old folder name O to the new one N, and the new base's latest
// version in the installation's version list. Each returns FALSE on
// failure, with what was done before it left in place; the caller tells
// the user that the base was not copied.
#pragma once

#include "platform/com/guid.h"
#include "shell/admin/dupbasepaths.h"

// A new random id.
GUID OrvDupNewId();

// Into V\O.ini: "Name" = name in section "St\O", and "DBName" = name and
// "DBID" = id (braced) in section "St\O\O".
BOOL OrvDupWriteNameAndId(const SOrvDupPaths& paths, LPCSTR name, const GUID& id);

// In V: O.ini, OE.ini, O.def and O.stp renamed to N.ini, NE.ini, N.def
// and N.stp, each target deleted first (with N = O + "E" the editable ini
// goes first, as the new ini takes its name); stops at the first failure.
BOOL OrvDupRenameFiles(const SOrvDupPaths& paths);

// In sourceRoot\DbInfo\Versions.ini (the folder made when missing),
// section "LatestVersions": key the braced id, value "1,,N.lst".
BOOL OrvDupRecordVersion(LPCSTR sourceRoot, const GUID& id, const SOrvDupPaths& paths);
