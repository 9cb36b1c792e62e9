// How the file functions describe host entries and turn a host failure into a Win32 error: a missing
// name is ERROR_FILE_NOT_FOUND when its folder exists and
// ERROR_PATH_NOT_FOUND when the folder is missing, as Windows tells them
// apart; everything else maps as Win32ErrorFromErrno.
#pragma once

#include <string>

#include "platform/win/osenv.h"
#include "platform/win/types.h"

DWORD WinErrorForHostPath(int hostErr, const std::string& hostPath);
// The Windows attributes of a host entry, given its LinkStat: a link is
// FILE_ATTRIBUTE_REPARSE_POINT, plus FILE_ATTRIBUTE_DIRECTORY when it
// points at a folder; a plain file with no other attribute is
// FILE_ATTRIBUTE_NORMAL.
DWORD WinAttributesOf(const std::string& hostPath, const ClOsFileInfo& linkInfo);
// Sets the last error to err and returns FALSE.
BOOL WinFail(DWORD err);
