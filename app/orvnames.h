// Names the program derives from its executable once, at construction.
//
// From "C:\w\bin\orv" (the executable's Windows form): the folder
// "C:\w\bin", the base name "orv" (the file name without the part from its
// last '.' on, case kept), the registry key "Software\Z9\orv" and the
// temporary registry key "Software\Z9_Temp_orv". Names are strings of any
// length; whether the registry takes a key is OrvRegKeyUsable's question.
#pragma once

#include <string>

struct ClOrvNames {
    std::string m_exeFolder;   // without a trailing '\', '/' turned into '\'
    std::string m_baseName;
    std::string m_regKey;
    std::string m_tmpRegKey;
};

ClOrvNames OrvNamesFromPath(std::string exePath);
// The running executable's names.
ClOrvNames OrvProgramNames();

// False when the registry would refuse the key: an empty key, or a
// component longer than a key name may be.
bool OrvRegKeyUsable(const std::string& key);
