// ClNfDataBase: one base of a storage, a sub-section of the storage's
// section. Its name is "DBName"; a base without one is not accepted.
//
// Fields after ClNfIniAccess, in order (other deliverables read them); see
// the comments for the keys they come from.
#pragma once

#include "common/model/nfdatabaseattrib.h"
#include "common/model/nfstorageaccess.h"
#include "common/model/tfarray.h"
#include "platform/com/guid.h"
#include "platform/framework/collections.h"

class ClNfStorageInfo;
class ClNfStorageMaster;
class ClOrvGuiBookMark;

// Bit of the mode word: the base is edited ("OrvDbEditMode" not empty).
constexpr DWORD NF_DB_MODE_EDIT = 0x1;

class ClNfDataBase : public ClNfIniAccess {
public:
    ClNfDataBase();
    ~ClNfDataBase() override;

    // 1 when the section names the base ("DBName"), else 0.
    int Init(ClSrvIniSection* section, ISrvIniData* ini) override;
    // Reads (or re-binds to the current ini data) the search attributes.
    virtual int CreateSearchAttribs();
    // The outside viewer of a file extension (storageopen.cc).
    virtual int GetExtViewerParam(LPCSTR extension, CString* viewerPath, CString* viewerParams);
    // Adds the base's tagged entries to master (not for a system base).
    virtual void ReadEntries(ClNfStorageMaster* master);

    // mode = bits | (mode & mask); returns the old mode word.
    DWORD DbMode(DWORD mask, DWORD bits);
    void Delete();
    void SetParam(LPCSTR name, LPCSTR value, BOOL save);
    // out's text, or null when name is not a parameter.
    LPCSTR GetParam(LPCSTR name, CString& out) const;

    // storageopen.cc
    ClOrvGuiBookMark* GetDlgBookMark(ClSrvIniSection* section, LPCSTR name);
    int OpenDb();
    int IsOpenDb() const;
    void ReleaseDb();

    GUID m_guidDb{};                      // "DBID"
    TFArray<ClNfAttrib> m_arrAttribs;     // owning
    ClNfStorageInfo* m_pStorage = nullptr;
    LONG m_nFindClassId = -1;             // "FindClassID"
    CString m_strCdTitle;                 // "CDRomTitle"
    CString m_strCdLabel;                 // "CDRomLabel"
    CString m_strSrcRootDir;              // "SrcRootDir"
    DWORD m_dwFullCopy = 0;               // "FullCopy"
    DWORD m_dwIsSystem = 0;               // "IsSystem"
    ClOrvGuiBookMark* m_pDlgBookMark = nullptr;  // owned
    CStringArray m_arrStartUrls;          // "StartUrl..." keys
    DWORD m_dwMode = 0;
    CMapStringToString m_mapParams;       // "_$Par$_..." keys

private:
    void ReadStartUrls();
    void ReadParams();
    void AddTaggedPairs(ClNfStorageMaster* master, LPCSTR name, LPCSTR address);
};
