// The system's texts for Win32 error codes, as messages show them.
#pragma once

#include <string>

#include "platform/win/types.h"

// The text for code (Windows-1251); "Ошибка <code>." for a code without a
// text of its own.
std::string WinSystemErrorText(DWORD code);
