// ClNfStorageMaster: the process-wide registry of what the configuration
// says about document bases: storages (created on first use), their bases,
// the groups that show them, search attributes and tagged entries. The GUI
// shell builds one from the init string ("Root,Main.ini,Second.ini,List"),
// first from the archive "Main.ini.bin", falling back to the ini text.
//
// Fields after ClNfIniAccess, in order (other deliverables read them).
// Building and destruction are in storagemaster.cc, the operations on the
// built master (lookups, moves, the list files, dates, idle) in
// baselists.cc, opening storages and the I/O-error callback in storageopen.cc.
// GUI thread only.
#pragma once

#include "common/model/nfstorageinfo.h"
#include "common/model/nfstoragegroup.h"
#include "platform/framework/collections.h"

class ClOrvGuiBookMark;
struct TavFileStorage;

// One element of GetDbDates' array.
struct SDbDate {
    GUID m_guidDb;
    LONG m_date;  // seconds since 1970 of the base's local midnight; 0: none
};

// A tagged entry: a name and an address that HTML pages list under a tag.
struct SNfTaggedUrl {
    CString m_strName;
    CString m_strUrl;
};

// The machine names the monitor file uses; tests replace them.
struct SNfMachineNames {
    // false when the name cannot be had.
    bool (*pfnComputerName)(CString* out);
    bool (*pfnUserName)(CString* out);
};
// Installs names (null: the host's); returns the previous table.
const SNfMachineNames* NfSetMachineNames(const SNfMachineNames* names);

class ClNfStorageMaster : public ClNfIniAccess {
public:
    // Reads the ini text that initString names.
    explicit ClNfStorageMaster(LPCSTR initString);
    // An empty master; Initialize(initString) then reads the archive.
    ClNfStorageMaster();
    ~ClNfStorageMaster() override;

    // Builds from "<main ini>.bin"; IsValid() tells whether it did.
    void Initialize(LPCSTR initString);
    void AddTaggedUrl(LPCSTR tag, LPCSTR name, LPCSTR url);
    // The tagged entries of tag (any case), or null.
    const CArray<SNfTaggedUrl*, SNfTaggedUrl*>* GetTaggedUrls(LPCSTR tag) const;
    void Serialize(CArchive& ar) override;

    // baselists.cc
    int GetStorageNum() const { return m_arrStorages.GetCount(); }
    ClSrvIniSection* GetMainIniSection() { return &m_mainSection; }
    LPCSTR GetConfigPgm() const;
    HRESULT GetStorageInterface(int index, void** out);
    ClNfDataBase* GetDbFromGuid(const GUID& guid) const;
    ClNfDataBase* GetDbFromIni(const ISrvIniData* ini) const;
    ClNfDataBase* GetDb(LPCSTR key, BOOL open);
    ClNfDataBase* GetCommonDb(BOOL open) { return GetDb("DBID_CommonDB", open); }
    ClNfDataBase* GetExtRefDb(BOOL open) { return GetDb("DBID_ExtReffDB", open); }
    ClOrvGuiBookMark* GetDlgFavorite();
    int RemoveStorageInfo(ClNfStorageInfo* storage);
    int MoveDbAfter(ClNfDataBase* base, ClNfDataBase* other);
    int MoveGroupAfter(ClNfDbGroup* group, ClNfDbGroup* other);
    HRESULT GetFileStorage(TavFileStorage** out);
    HRESULT CreateFileStorage(TavFileStorage** out);
    int SaveDbList();
    int OnIdle(LONG count);
    // A new[] array of the dates of every base but the common one into out
    // (the caller delete[]s it); the number of records.
    int GetDbDates(SDbDate** out);
    // The shown-base count and last shown base again from the storages.
    void RecountShownBases();

    CString m_strMainIni;
    TFArray<ClNfStorageInfo> m_arrStorages;  // owning, in shown order
    LONG m_nShownDb = 0;
    ClNfDataBase* m_pLastShownDb = nullptr;
    CString m_strAppPath;
    ClNfDbGroup m_rootGroup;
    CMapStringToPtr m_mapTagged;  // upper-cased tag -> CArray<SNfTaggedUrl*>*
    ClSrvIniSection m_mainSection;
    TavFileStorage* m_pFileStorage = nullptr;  // one reference
    ClOrvGuiBookMark* m_pDlgFavorite = nullptr;  // the common base owns it
    CString m_strMonitorFile;
    HANDLE m_hMonitorFile;
    CString m_strConfigPgm;
    CMapStringToPtr m_mapGroups;  // upper-cased group id -> ClNfDbGroup*

protected:
    void Initialize();
    int MoveGroupAfter(TFArray<ClNfDbGroup>& groups, ClNfDbGroup* group, ClNfDbGroup* other);
    int MoveGroupAfterRecurs(TFArray<ClNfDbGroup>& groups, ClNfDbGroup* group, ClNfDbGroup* other);
    static int SaveGrpList(const ClNfDbGroup* group, const CString& parentPath, CString* text);

private:
    void Construct();
    HRESULT ReadGroups(TFArray<ClNfDbGroup>& groups);
    void OpenMonitorFile();
    void AddStorage(ClNfStorageInfo* storage);
};
