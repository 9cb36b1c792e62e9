// ClTavFolder ("Z9-Kq.Folder.1"): one folder tree (the reference book of
// its attribute) as the GUI browses and edits it. It is the attribute
// object of that attribute (ClTavName) and adds:
//   TavFolderView   the tree: sub-folders, documents, new and deleted
//                   folders, user data, images, overlays, name search;
//   TavFolderImage  the mark source whose marks show as overlays;
//   TavCurObj       the current folder as a current object;
//   OrvCopyPaste    copy, cut and paste of one folder (tavfoldercopy.cc);
//   ISrvGetInterface  its own interfaces and the mark source's TavMarks;
//   TavListEvents   outgoing: the tree changed, a data source went.
//
// Init is the attribute object's on the folder's section, which must bind
// an attribute with a reference book (the tree store); besides it reads
// "<_AnchorAttrId>" through the configuration's macros and
// "CanPasteFromAnotherDB", both numbers in C notation; an anchor attribute
// the base does not define is ignored.
//
// Folder handles are the tree store's record handles. A folder object is
// used after a successful Init; without a tree store the tree operations
// answer 0 or E_FAIL. Ownership: the mark source with one reference, the
// overlay image list (a duplicate). Holds the server lock. GUI thread only.
#pragma once

#include <cstdint>

#include "classlib/services/srvinidata.h"
#include "platform/com/dataobject.h"
#include "platform/framework/connpoint.h"
#include "storage/objects/tavdatasource.h"
#include "storage/objects/tavname.h"

class ACCESS_FOLDER;
class REF_BOOK_ID;
class COleDataSource;
class ClTavDocList;

class ClTavFolder : public ClTavName, public ClTavCopyOwner {
    DECLARE_DYNCREATE(ClTavFolder)

public:
    ClTavFolder();
    ~ClTavFolder() override;

    HRESULT Init(LPBYTE data, int length) override;
    // The folder's own IUnknown.
    HRESULT GetValueObject(IUnknown** out) override;
    // With an image list: the first value of the current object's value
    // list, 0 without values, -1 without a list; -1 without an image list.
    int GetImageIndex() override;
    // A folder search object (ClSchTreeBase) of the folder *condition (a
    // handle; null: the empty id) in the tree store.
    HRESULT CreateSearchObject(const void* condition, int size, IUnknown** out) override;

    // The class operations, in the order derived folders override them.
    virtual uint32_t GetRootFolder();
    virtual HRESULT NewFolder(uint32_t parent, uint32_t* out);
    virtual HRESULT DeleteFolder(uint32_t parent, uint32_t folder);
    virtual HRESULT AddObject(uint32_t folder, TavCurObj* object);
    virtual HRESULT GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber);
    virtual HRESULT FindFoldersBySubstr(const char* text, uint32_t flags, DBA_ARRAY* path);
    virtual int GetFolderImageIndex(uint32_t folder, int expanded, int selected);
    virtual void FireListChanged();
    void FireDataObjectReleased(IDataObject* data) override;
    virtual DWORD GetAllowedEffects();
    virtual HRESULT AddToCopy(uint32_t parent);
    virtual HRESULT ClearCopy();
    virtual HRESULT GetDataSource(int cut, int foldersOnly, COleDataSource** out, DWORD preferredEffect);
    virtual BOOL IsPasteIntoSource(IDataObject* data, uint32_t target);
    virtual BOOL CanPaste(IDataObject* data);
    virtual DWORD GetPreferredEffect(IDataObject* data);
    virtual HRESULT Paste(int foldersOnly, IDataObject* data, int effect, uint32_t target);
    // The copied folder as "OrvCFSTR_ObjList".
    BOOL RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium) override;
    // The data source's set-data reaction (tavfoldercopy.cc).
    BOOL OnSetData(BOOL cut, const FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    virtual int DeleteSelection(unsigned flags);

    // The tree operations reached only through TavFolderView.
    uint32_t FindFolderById(uint32_t lowId);
    uint32_t GetFolderId(uint32_t folder);
    HRESULT GetSubFolders(uint32_t folder, DBA_ARRAY* out, int sorted);
    HRESULT GetSubDocIds(uint32_t folder, ClDocIdArr* out);
    HRESULT SetUserData(uint32_t folder, void* data, unsigned size);
    HRESULT GetUserData(uint32_t folder, void** data, unsigned* size);
    int IsSubFolder(uint32_t parent, uint32_t folder, int recursive);
    int HasSubFolders(uint32_t folder);
    int IsFolderEmpty(uint32_t folder);
    HRESULT GetFolderImageList(HIMAGELIST* out);
    int GetOverlayIndex(uint32_t folder);
    HRESULT SetMarkSource(IUnknown* marks, HIMAGELIST overlays, int kind);
    HRESULT GetServedInterface(REFIID iid, void** out);

    ACCESS_FOLDER* GetTreeStore() const;
    int32_t GetAnchorAttrId() const { return m_nAnchorAttrId; }
    uint32_t GetCanPasteFromAnotherDB() const { return m_nCanPasteFromAnotherDB; }
    uint32_t GetCopyParent() const { return m_hCopyParent; }
    uint32_t GetCopiedFolder() const { return m_hCopiedFolder; }
    // Tests: the tree store's paste answers false and writes nothing (the
    // engine's own stores only refuse other bases' items).
    void TestFailStorePaste(bool fail) { m_bTestFailStorePaste = fail; }

protected:
    // The folder search object (ClSchTreeBase) of id in the tree store, as
    // out (null on failure); E_FAIL when it cannot be made.
    HRESULT MakeTreeSearch(const REF_BOOK_ID& id, IUnknown** out);
    // The folder that stands for 0 in slots 18 to 21: the root.
    uint32_t OrRoot(uint32_t folder) { return folder ? folder : GetRootFolder(); }

    CConnectionPoint m_xListEvents{this, IID_TavListEvents};
    int32_t m_nAnchorAttrId = 0;
    IUnknown* m_pMarkSource = nullptr;  // TavMarks, one reference
    HIMAGELIST m_hOverlays = nullptr;
    int m_nMarkKind = 0;
    CLIPFORMAT m_cfFormats[TAV_CF_COUNT] = {};
    uint32_t m_nCanPasteFromAnotherDB = 0;
    uint32_t m_hCopyParent = 0;
    uint32_t m_hCopiedFolder = 0;
    bool m_bTestFailStorePaste = false;

    BEGIN_INTERFACE_PART(GetIface, ISrvGetInterface)
        STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length,
                                const CRuntimeClass* runtimeClass) override;
    END_INTERFACE_PART(GetIface)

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

    BEGIN_INTERFACE_PART(FolderImage, TavFolderImage)
        STDMETHOD(SetMarkSource)(IUnknown* marks, _IMAGELIST* overlays, int kind) override;
    END_INTERFACE_PART(FolderImage)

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

    BEGIN_INTERFACE_PART(CopyPaste, OrvCopyPaste)
        STDMETHOD_(DWORD, GetAllowedEffects)() override;
        STDMETHOD(AddToCopy)(ULONG parent) override;
        STDMETHOD(ClearCopy)() override;
        STDMETHOD(GetDataSource)(int cut, int foldersOnly, COleDataSource** out) override;
        STDMETHOD_(BOOL, CanPaste)(IDataObject* data, int target) override;
        STDMETHOD_(DWORD, GetPreferredEffect)(IDataObject* data, int target) override;
        STDMETHOD(Paste)(int foldersOnly, IDataObject* data, int effect, int target) override;
        STDMETHOD_(int, DeleteSelection)(unsigned flags) override;
    END_INTERFACE_PART(CopyPaste)

    DECLARE_INTERFACE_MAP()
};

// Slot 18's end for every folder kind: list (new, with its only reference)
// gets the folder's paste permission and anchor attribute and is
// initialised on handle; out then holds its TavDList with the only
// reference, S_OK; otherwise the list is gone and the answer is E_FAIL.
HRESULT TavHandOutDocList(ClTavDocList* list, ClTavFolder* folder, uint32_t handle, uint32_t ownerNumber,
                          TavDList** out);
