// ClOrvPublishModel: the bases of a publication folder (a folder laid out
// like an installed system: "OrvDbLst.ini", "Orv.ini", "DbInfo\Versions.ini"
// with a list file per base, "Setup.ini", the base folders under
// "Database"), the problems between their descriptions, their order and
// its saving, and a base's removal. The publication manager's window shows
// it; everything here works without one.
//
// The folder's files are outside input, so no path read from them leaves
// the folder: an include, a list file or a base folder that would lie
// outside its place (the folder, "DbInfo", "Database") is not read and
// never deleted.
//
// Removal touches the base list first: its new text replaces it whole, and
// only then are the base's version entry, its list file and its folder
// deleted, so a failure before that changes nothing. Saving keeps the
// version list's other sections and each base's value as it was.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"

// Problem bits of a base.
enum : int {
    kPublishNotInVersions = 1,
    kPublishNoListFile = 2,
    kPublishVersionDiffers = 4,
    kPublishIdDiffers = 8,
    kPublishNameDiffers = 16,
};

// One base of the publication.
struct SOrvPublishBase {
    CString m_strDbId;        // key of "LatestVersions", or the base file's "DBID"
    CString m_strSubDir;      // folder under "Database"
    CString m_strIniFile;     // full path of the base file, or empty
    CString m_strLstFile;     // full path of the list file, or empty
    CString m_strLstDbId;     // "DBID" of the list file
    CString m_strIniName;     // "DBName" of the base file
    CString m_strLstName;     // "DBName" of the list file
    CString m_strCdTitle;     // "CDRomTitle" of the list file
    CString m_strVersionKey;  // the key in "LatestVersions" as written, empty when not there
    CString m_strVersionValue;  // its value as written
    int m_nVersion = -1;      // published version
    int m_nLstVersion = -1;   // "Version" of the list file
    int m_nIsSystem = 0;
    int m_nProblems = 0;
};

class ClOrvPublishModel {
public:
    // Loads the folder. FALSE when it holds no "OrvDbLst.ini": nothing is
    // loaded then.
    BOOL Load(LPCSTR folder);
    BOOL IsLoaded() const { return m_bLoaded; }
    // The folder loaded, in full form without a trailing separator.
    const CString& Folder() const { return m_strFolder; }

    // The bases in list order.
    int GetCount() const { return static_cast<int>(m_bases.size()); }
    const SOrvPublishBase& GetAt(int row) const { return m_bases[static_cast<size_t>(row)]; }
    // Column 0 the name, 1 "*" for a system base, 2 the published version
    // or "?", 3 the CD title.
    CString RowText(int row, int column) const;
    // 1 with any problem, else 0.
    int RowImage(int row) const;
    // The problems' texts joined with "\r".
    CString RowTip(int row) const;

    // Swaps the row with its neighbour; FALSE at the edge.
    BOOL Move(int row, BOOL down);
    BOOL IsChanged() const { return m_bChanged; }
    // Writes the order into the base list and the version list; FALSE
    // (changed kept) when either cannot be written.
    BOOL SaveOrder();

    // Whether the row's description names a base folder that may be
    // deleted: a single name, not "." or "..", inside "Database".
    BOOL CanRemove(int row) const;
    // Removes the base from the publication and loads it again. FALSE when
    // it could not: nothing is changed when the base list could not be
    // rewritten.
    BOOL Remove(int row);

    CString VersionsFile() const { return m_strFolder + "\\DbInfo\\Versions.ini"; }
    CString SetupFile() const { return m_strFolder + "\\Setup.ini"; }

private:
    void ReadVersions();
    void ReadBaseList();
    void ReadBaseFile(const CString& relative);
    SOrvPublishBase& FindOrAdd(const CString& id);
    BOOL BaseFolder(const SOrvPublishBase& base, CString* folder) const;

    CString m_strFolder;
    CString m_strHelpId;
    CString m_strCommonId;
    BOOL m_bLoaded = FALSE;
    BOOL m_bChanged = FALSE;
    std::vector<SOrvPublishBase> m_bases;
};
