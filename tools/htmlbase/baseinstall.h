// A compiled base laid out in an installation, as the program's
// administration dialogs expect of an installed base: the installation
// (its root folder S) holds the base in "Database\NAME", the base list
// "OrvDbLst.ini" that the program's configuration includes, the group
// list "OrvDbGrp.ini", and in "DbInfo" the version list "Versions.ini" and
// the base's list file "NAME.lst".
//
// Once the base is in place, ClListInstalledBase makes the installation
// list it: "OrvDbLst.ini" includes "Database\NAME\NAME.ini" (the file made
// when missing; an include already there stays alone), "NAME.lst" names
// the base in its section "Db" (DBID, DBName, SubDir, CDRomTitle; a
// "Version" of 1 only when it has none), "Versions.ini" records version 1
// of the base's id only when it has no entry for it, and an empty
// "OrvDbGrp.ini" is made when missing. What the administrator set there
// (versions, other bases, groups) is kept, so a base compiled again is
// listed as it was.
#pragma once

#include <string>

struct ClInstalledBase {
    std::string m_installation;  // S as a Windows path, no trailing "\"
    std::string m_name;          // NAME, Windows-1251
    std::string m_dbid;          // "{...}"
};

// True, or false with why set (Windows-1251).
bool ClListInstalledBase(const ClInstalledBase& base, std::string* why);

// Whether a base's folder (host path) lies where an installation keeps its
// bases: its parent folder is named "Database" (in any case). The
// installation is then the folder above that.
bool ClIsInstallationBaseFolder(const std::string& folder);
