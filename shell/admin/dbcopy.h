// ClOrvDbCopy: copying a base of the configuration into a destination
// folder without a window, in one of two modes.
// - CD copy: the base prepared for a CD image: its user folders ("DocMark",
//   "Search") and backups left out, the editable ini removed, the CD's list
//   file with the version, title and file lists of the executables and the
//   base files, the setup file's paths turned into setup macros.
// - Export: the whole base with its source folder and list file, the setup
//   file's paths moved to the destination, the storage's group taken out
//   of the base's ini.
// Both write the base's latest version into the destination's
// "DbInfo\Versions.ini" and list it in its "OrvDbLst.ini".
//
// Paths: S is "SrcRootDir", D the destination ("/" as "\", no trailing
// "\"); a path of the installation moves from S to D. The base's data
// folder, ini file, source folder and list file must lie strictly inside
// S, and no folder that is written may be or lie inside a folder that is
// read (or the reverse): otherwise nothing is written and the copy fails.
// D must be an installation already: its "OrvDbLst.ini" must open for
// update and, for an export, its "DbInfo" folder exist (a CD copy makes
// its own). Both are checked before anything is written, so that a wrong
// folder does not take a whole copy and then fail; a missing registry
// shows "Ошибка открытия\rFile: %s\rError %d" first.
//
// While files are written the destination's data folder holds the
// administrator's lock file "~DbLock.flg" (an exclusive lock, see
// "platform/win/adminlock.h"); it goes when the copy ends, however it ends.
//
// Every failure shows its message and then "Ошибка !!!\rБаза данных не
// скопирована." (SfcMessageBox, MB_ICONERROR, no caption); what was copied
// stays. The settings of the base's "MakeCD" sub-section are written only
// after a copy that succeeded. The base must outlive the object.
#pragma once

#include <functional>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"
#include "shell/admin/dbcopyfiles.h"

class ClNfDataBase;

struct SOrvDbCopySettings {
    CString m_strDest;   // destination folder
    CString m_strTitle;  // CD title
    DWORD m_dwVersion = 0;
};

class ClOrvDbCopy {
public:
    ClOrvDbCopy(ClNfDataBase* base, BOOL exportMode, HWND owner = nullptr);

    // The last settings of the base's "MakeCD" sub-section (made when
    // missing): the destination ("Adm2Path" in export, else "CDPath"), the
    // version "CDVer" (read with automatic base: "0x10" is 16) and, for a
    // CD copy, the title "CDTitle". FALSE without a base, its ini data or
    // the sub-section. The current section is kept.
    BOOL ReadSettings(SOrvDbCopySettings* settings);

    // Called with the total of the count pass, then with the running total
    // after each copied file.
    void SetProgress(std::function<void(DWORD)> range, std::function<void(DWORD)> position);

    // The copy; TRUE when it succeeded (the settings are then stored). The
    // current section is kept.
    BOOL Copy(const SOrvDbCopySettings& settings);

private:
    struct SPaths;

    BOOL Run(const SOrvDbCopySettings& settings);
    BOOL ReadPaths(const CString& dest, SPaths* paths);
    BOOL Overlaps(const SPaths& paths) const;
    BOOL DestinationReady(const SPaths& paths) const;
    BOOL WalkAll(const SPaths& paths, DWORD* total, BOOL copy);
    BOOL MakeFolders(const SPaths& paths);
    BOOL MakeCdFiles(const SPaths& paths, const SOrvDbCopySettings& settings);
    BOOL WriteVersion(const SPaths& paths, DWORD version);
    BOOL CleanIni(const SPaths& paths);
    BOOL RewriteSetup(const SPaths& paths, const SOrvDbCopySettings& settings);
    BOOL StoreSettings(const SOrvDbCopySettings& settings);
    void Report(LPCSTR text) const;
    void ReportPath(LPCSTR format, LPCSTR path) const;

    ClNfDataBase* m_pBase;
    BOOL m_bExport;
    HWND m_hOwner;
    ClOrvDbCopyFiles m_files;
    std::function<void(DWORD)> m_range;
};
