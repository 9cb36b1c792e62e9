// The program's command line.
//
// Switches compare case-sensitively; unknown ones are ignored. A word that
// does not begin with '-' is the address unless one is set already; a
// leading "<base name>-" (compared without case, as "Orv-" for orv) is
// dropped from it. -RegIni FILE and -TmpDir FOLDER count only the first
// time; a later one takes no value, so the word after it is read on its
// own. -RegKey NAME makes the registry key "Software\Z9\" + NAME, a later
// one winning. A switch that takes a value and stands last is ignored.
#pragma once

#include <string>
#include <vector>

// What the command line sets; the fields start as the program's defaults.
struct ClOrvCmdLine {
    std::string m_address;
    std::string m_regIni;       // -RegIni: start values come from this ini file
    std::string m_tmpDir;       // -TmpDir
    std::string m_regKey;       // under HKEY_LOCAL_MACHINE; set by the caller, replaced by -RegKey
    bool m_bSplash = true;      // -NotSplash clears it
    bool m_bHidden = false;     // -Hidden
    bool m_bDelTmpDir = true;   // -NotDelTmpDir clears it
    bool m_bDelTmpReg = true;   // -NotDelTmpReg clears it
    bool m_bTmpRegMode = false; // set with the -TmpDir folder
};

// args: the argument vector without the program's own name, as the
// system's text. baseName: the executable's base name.
void OrvReadCommandLine(const std::vector<std::string>& args, const std::string& baseName, ClOrvCmdLine* line);
