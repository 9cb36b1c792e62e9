// A UTF-8 literal (u8"...") as the bytes of a narrow string, for texts that
// must stay UTF-8 where narrow literals are compiled to Windows-1251.
#pragma once

#include <string>

inline std::string U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}
