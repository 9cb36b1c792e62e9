// The two start values, "Image" (the GUI shell library's file) and
// "IniData" (the configuration's init string).
//
// They are read from the registry key under HKEY_LOCAL_MACHINE, where only
// a string (REG_SZ) counts, or with -RegIni from the ini file's section
// "HKLM\<registry key>", where getting back the read's default text means
// absent. An absent value takes its default, made from the executable
// folder.
#pragma once

#include <string>

struct ClOrvStartValues {
    std::string m_image;
    std::string m_iniData;
};

// regIni: the -RegIni file, empty for the registry.
ClOrvStartValues OrvReadStartValues(const std::string& regKey, const std::string& regIni,
                                    const std::string& exeFolder);
