// ClTavFileFileStorage: a file storage over an ordinary folder, the root
// of a base's attachments ("Z9-Kq.DbFileFileStorage.1"). It answers
//   TavFileStorage  streams by path relative to the root, and searches of
//                   the files below it (exact, or by prefix and recursive);
//   TavFileRoot     the root path;
//   TavFolderView   the folder tree below the root, read only: folder ids
//                   are handed out as folders are listed (1 is the root,
//                   "Все файлы") and stay the same while the object lives;
//                   a folder's document list is its file list;
//   TavCurObj       the current folder.
//
// Configuration (ISrvInitInstance Init with the ISrvIniData standing on the
// storage's section, length 0): "ROOTPATH" (required) with "/" taken as
// "\" and a closing "\" added; "ImageList" (optional) the folders' images.
// The storage's name, under which the base registers it in the name-space
// table, is "@FILE:" + the raw "ROOTPATH" with every "\" and "/" turned
// into "|", + "@". A storage without a base (no TavStorage behind the
// ini data) still serves its files.
//
// Names come from base content (document links, contents values, file
// lists), so every name is checked by the path guard before anything is
// opened: nothing outside the root is ever reached, through ".." or an
// absolute path or a symbolic link; a refused name is not found. Searches
// and listings skip names that begin with "." and never descend through a
// symbolic link. Host names without a Windows-1251 form are not shown.
//
// Search handles (TAV_FILE_FIND) belong to the caller from a FindFirst
// that answers S_OK until FindClose. GUI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

class CAccMultyDB;
struct ClOsDirEntry;

// The configuration keys of a folder file storage's section.
inline constexpr const char* kTavFileRootKey = "ROOTPATH";
inline constexpr const char* kTavFileImageListKey = "ImageList";
// The name of the root folder as the current folder.
inline constexpr const char* kTavAllFilesName = "Все файлы";

struct TAV_FILE_FIND;

class ClTavFileFileStorage : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavFileFileStorage)

public:
    ClTavFileFileStorage();
    ~ClTavFileFileStorage() override;

    // Reads the keys; see the header comment. E_FAIL for a null ini or an
    // empty "ROOTPATH", or when the root is not a folder.
    HRESULT Init(ISrvIniData* ini);
    HRESULT OpenStream(const char* name, unsigned long mode, IStream** out);
    const char* GetStorageName() const { return m_strName; }
    const char* GetRootPath() const { return m_strRoot; }
    HRESULT FindFirst(const char* pattern, const char** name, void** handle);
    HRESULT FindNext(void* handle, const char** name);
    HRESULT FindClose(void* handle);

    // TavFolderView.
    HRESULT GetSubFolders(ULONG folder, DBA_ARRAY* out, int sorted);
    int IsSubFolder(ULONG parent, ULONG folder, int recursive);
    int HasSubFolders(ULONG folder);
    int IsFolderEmpty(ULONG folder);
    int GetImageIndex(int selected, int expanded) const;
    HRESULT SetCurrentFolder(ULONG folder);
    ULONG GetCurrentFolder() const { return m_nCurrentFolder; }

    // The folder id of a path relative to the root: the one it has, else
    // with create a new one (the counter advances), else 0.
    ULONG FolderIdOfPath(const char* relative, bool create);
    // The relative path of a folder id; false for an id not handed out.
    bool PathOfFolder(ULONG folder, CString* relative) const;
    CAccMultyDB* GetBase() const { return m_pBase; }
    // The host path of a folder below the root (relative may be empty);
    // false when it is not a folder inside the root.
    bool HostFolder(const char* relative, std::string* host) const;
    // The entries of a host folder that searches and the folder tree show:
    // none whose name begins with ".", none without a Windows-1251 form;
    // names converted. False when the folder cannot be listed.
    static bool ListShown(const std::string& host, std::vector<ClOsDirEntry>* out);

    // The storage's name for a configured root.
    static CString MakeStorageName(const char* rawRoot);
    // The root path for a configured root: "/" as "\", a closing "\".
    static CString MakeRootPath(const char* rawRoot);

protected:
    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(FileStorage, TavFileStorage)
        STDMETHOD(OpenStream)(const char* name, unsigned long mode, IStream** out) override;
        STDMETHOD(GetStorageName)(const char** out) override;
        STDMETHOD(FindFirst)(const char* pattern, const char** name, void** handle) override;
        STDMETHOD(FindNext)(void* handle, const char** name) override;
        STDMETHOD(FindClose)(void* handle) override;
    END_INTERFACE_PART(FileStorage)

    BEGIN_INTERFACE_PART(FileRoot, TavFileRoot)
        STDMETHOD(GetRootPath)(const char** out) override;
    END_INTERFACE_PART(FileRoot)

    BEGIN_INTERFACE_PART(FolderView, TavFolderView)
        STDMETHOD_(int, GetAccess)() override;
        STDMETHOD(Flush)() override;
        STDMETHOD(Undo)() override;
        STDMETHOD_(ULONG, GetRootFolder)() override;
        STDMETHOD_(ULONG, FindFolderById)(ULONG lowId) override;
        STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override;
        STDMETHOD(GetSubFolders)(ULONG folder, DBA_ARRAY* out, int sorted) override;
        STDMETHOD(GetSubDocIds)(ULONG folder, ClDocIdArr* out) override;
        STDMETHOD(Reserved11)(void* a, void* b) override;
        STDMETHOD(NewFolder)(ULONG parent, ULONG* out) override;
        STDMETHOD(DeleteFolder)(ULONG parent, ULONG folder) override;
        STDMETHOD(AddObject)(ULONG folder, TavCurObj* object) override;
        STDMETHOD(Reserved15)(void* a, void* b) override;
        STDMETHOD(Reserved16)(void* a, void* b) override;
        STDMETHOD(Reserved17)(void* a, void* b) override;
        STDMETHOD(GetDocList)(ULONG folder, TavDList** out) override;
        STDMETHOD(SetUserData)(ULONG folder, void* data, unsigned size) override;
        STDMETHOD(GetUserData)(ULONG folder, void** data, unsigned* size) override;
        STDMETHOD_(int, IsSubFolder)(ULONG parent, ULONG folder, int recursive) override;
        STDMETHOD_(int, HasSubFolders)(ULONG folder) override;
        STDMETHOD_(int, IsFolderEmpty)(ULONG folder) override;
        STDMETHOD(GetImageList)(_IMAGELIST** out) override;
        STDMETHOD_(int, GetFolderImageIndex)(ULONG folder, int expanded, int selected) override;
        STDMETHOD(SetCurrentFolder)(ULONG folder) override;
        STDMETHOD_(ULONG, GetCurrentFolder)() override;
        STDMETHOD_(int, GetOverlayIndex)(ULONG folder) override;
        STDMETHOD(FindFoldersBySubstr)(const char* text, ULONG flags, DBA_ARRAY* path) override;
    END_INTERFACE_PART(FolderView)

    BEGIN_INTERFACE_PART(CurObj, TavCurObj)
        STDMETHOD_(BOOL, IsFolder)() override;
        STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override;
        STDMETHOD_(const ClDocId*, GetDocId)() override;
        STDMETHOD(Clone)(void** out) override;
        STDMETHOD(CopyDocId)(ClDocId* out) override;
        STDMETHOD_(const CString*, GetFileName)() override;
        STDMETHOD_(BOOL, IsBaseDocument)() override;
        STDMETHOD(AddToBase)(IUnknown* storage) override;
        STDMETHOD(DeleteFromBase)(IUnknown* storage) override;
    END_INTERFACE_PART(CurObj)

    DECLARE_INTERFACE_MAP()

private:
    // The next file of a search from its present state: S_OK with the name
    // in the handle, S_FALSE at the end.
    HRESULT Advance(TAV_FILE_FIND* find) const;

    CAccMultyDB* m_pBase = nullptr;  // one reference, null without a base
    CString m_strRoot;               // the root path, closing "\" included
    CString m_strName;
    ULONG m_nCurrentFolder = 0;
    ULONG m_nNextFolder = 1;
    // The raw root and the current folder's name, as TavCurObj slot 8
    // hands them out: two consecutive strings.
    CString m_rootAndFolder[2];
    std::map<ULONG, CString> m_paths;  // folder id -> relative path
    std::map<std::string, ULONG> m_ids;  // relative path (exact bytes) -> folder id
    HIMAGELIST m_hImageList = nullptr;
};
