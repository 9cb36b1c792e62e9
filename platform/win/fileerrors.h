// How the file functions turn a host failure into a Win32 error: a missing
// name is ERROR_FILE_NOT_FOUND when its folder exists and
// ERROR_PATH_NOT_FOUND when the folder is missing, as Windows tells them
// apart; everything else maps as Win32ErrorFromErrno.
#pragma once

#include <string>

#include "platform/win/types.h"

DWORD WinErrorForHostPath(int hostErr, const std::string& hostPath);
// Sets the last error to err and returns FALSE.
BOOL WinFail(DWORD err);
