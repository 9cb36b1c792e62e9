// ClOrvFolderList: the data provider behind every folder-contents list. A
// windowless COM object that reads its configuration (attributes, sorts,
// columns, image attributes, comment attribute) from one ini section, is
// bound to a folder's document list, and answers the views' questions
// about item N through OrvIListData, OrvIListColumns, OrvIListSorts and
// OrvIListConfig (folderlistiface.h).
//
// Made by run-time class through ISrvIniData::NewInstance standing on the
// list's section (Init reads it), then bound with SetData. GUI thread only.
//
// Ownership: one reference on every interface it keeps; the four image
// lists (small, label, folder and mark images) are its own and destroyed
// with it or when rebuilt; views only attach them. It holds the module's
// lock while it lives.
//
// Answers for an item are cached (512 records of ClOrvFListData): texts,
// label and type images. The cache is emptied on every SetData and SetSort
// and loses one record on a rename. Item states are kept per stable
// position, so they follow the items across a re-sort.
#pragma once

#include <vector>

#include "classlib/services/srvinidata.h"
#include "common/gui/folderlistiface.h"
#include "common/gui/folderlistobjs.h"
#include "platform/framework/cmdtarget.h"

class ClOrvFListData;
class ClSrvCache;
struct TavAttr;
struct TavAttrImg;
struct TavCurObj;
typedef _IMAGELIST* HIMAGELIST;

class ClOrvFolderList : public CCmdTarget {
    DECLARE_DYNCREATE(ClOrvFolderList)

public:
    ClOrvFolderList();
    ~ClOrvFolderList() override;

    // ISrvInitInstance: data is the ISrvIniData on the list's section.
    HRESULT Init(LPBYTE data, int length);
    // ISrvGetInterface: the bound list's and marks' interfaces.
    HRESULT GetInterface(REFIID iid, void** out);
    using CCmdTarget::GetInterface;

    // OrvIListConfig.
    HRESULT SetData(TavDList* list, TavFolderView* view, DWORD folder);
    DWORD GetFolder() const { return m_dwFolder; }
    HRESULT SetMarks(TavMarks* marks, HIMAGELIST images, int kind);
    HRESULT GetFolderView(TavFolderView** out);
    HRESULT GetCurrentSortAttribute(IUnknown** out);
    HRESULT GetList(TavDList** out);

    // OrvIListData.
    BOOL HasWriteAccess();
    HIMAGELIST GetStateImages() const { return m_hLabelImages; }
    HIMAGELIST GetSmallImages() const { return m_hSmallImages; }
    int GetItemLabel(int item);
    LPCSTR GetLabelText(int item);
    int GetItemType(int item);
    LPCSTR GetTypeText(int item);
    int GetItemCount();
    LPCSTR GetItemText(int item, int column, char separator);
    HRESULT GetItemComment(int item, ClOrvCStrimParam* param);
    LPCSTR GetFullItemText(int item, int column, char separator);
    ULONG_PTR GetItemObject(int item);
    HRESULT RenameItem(int item, int column, LPCSTR text);
    BOOL ItemIsFolder(int item);
    HRESULT SetCurrentItem(int item);
    int GetCurrentItem();
    HRESULT MarkItem(int item);
    int GetMarkedItem();
    int GetItemPosition(int item);
    HRESULT SetMarkedPosition(int position);
    int FindFolder(ULONG folder);
    HRESULT SetItemState(int item, DWORD state, DWORD mask);
    DWORD GetItemState(int item);
    int GetItemMark(int item);
    HRESULT GetSortState(BOOL* foldersMovable, BOOL* byOrder, BOOL* mixed);
    HRESULT SwapItems(int first, int second);
    int SearchItem(int start, LPCSTR text, DWORD flags);

    // OrvIListSorts.
    int GetSortCount() const { return m_sorts.GetCount(); }
    LPCSTR GetSortName(int index) const { return m_sorts.GetName(index); }
    BOOL IsAscending(int index) const;
    LONG_PTR GetSortHandle(int index) const { return m_sorts.GetHandle(index); }
    int SetSort(LONG_PTR handle, BOOL ascending, int item);
    LONG_PTR GetCurrentSort() const { return m_hCurrentSort; }
    int GetCurrentSortIndex() const;
    BOOL IsCurrentAscending() const;
    BOOL CanSwitchDir(int index) const;
    BOOL IsMixed(int index) const;

    // OrvIListColumns.
    int GetColumnCount() const { return m_columns.GetCount(); }
    LPCSTR GetColumnName(int index) const { return m_columns.GetName(index); }
    double GetColumnSize(int index) const { return m_columns.GetRSize(index); }
    LONG_PTR GetColumnSortHandle(int index) const;
    int FindColumnBySortHandle(LONG_PTR handle) const { return m_columns.FindBySortIndex(handle); }

    // Fires TavListEvents::ListChanged to every sink connected to the
    // document list; quiet when any step yields nothing.
    void FireUpdated();

    // The answers read now, without the cache (the cache records load
    // through them).
    int ReadLabelImage(int item);
    int ReadSmallImage(int item);
    LPCSTR ReadColumnText(int item, int column, char separator);

    // Test hooks: the cache and the configured collections.
    ClSrvCache* TestCache() const { return m_pCache; }
    const ClOrvFolderListObjAttributes& TestAttributes() const { return m_attributes; }
    const ClOrvFolderListObjSorts& TestSorts() const { return m_sorts; }

protected:
    // The image attribute of the section that key refers to, or null.
    static TavAttrImg* GetImageInterface(ISrvIniData* ini, LPCSTR key);
    void BuildImageList();
    // Makes item the list's current item; false when it is not one.
    bool SelectItem(int item);
    // The current sort, or null.
    ClOrvFolderListObjSort* CurrentSort() const;
    // The sort of index, or the current one for a negative index.
    ClOrvFolderListObjSort* SortOrCurrent(int index) const;
    // A cached answer, or null.
    ClOrvFListData* Cached(int item, int code, char separator);
    void ReleaseData();

private:
    ClSrvCache* m_pCache = nullptr;
    ClOrvFolderListObjAttributes m_attributes;
    ClOrvFolderListObjSorts m_sorts{&m_attributes};
    ClOrvFolderListObjColumns m_columns{&m_attributes, &m_sorts};
    LONG_PTR m_hCurrentSort = -1;
    TavCurObj* m_pCurObj = nullptr;
    TavDList* m_pList = nullptr;
    TavFolderView* m_pFolderView = nullptr;
    HIMAGELIST m_hFolderImages = nullptr;
    TavAttrImg* m_pTypeAttr = nullptr;
    HIMAGELIST m_hSmallImages = nullptr;
    bool m_bTypeImages = false;  // the type attribute gave its images
    TavAttrImg* m_pLabelAttr = nullptr;
    HIMAGELIST m_hLabelImages = nullptr;
    DWORD m_dwFolder = 0;
    TavAttr* m_pCommentAttr = nullptr;
    std::vector<DWORD> m_states;
    bool m_bStates = false;  // the state array exists (SetData ran)
    TavMarks* m_pMarks = nullptr;
    HIMAGELIST m_hMarkImages = nullptr;
    int m_nMarkKind = 0;
    CString m_strText;  // the text last handed out

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(GetInterface, ISrvGetInterface)
        STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length,
                                const CRuntimeClass* runtimeClass) override;
    END_INTERFACE_PART(GetInterface)

    BEGIN_INTERFACE_PART(ListData, OrvIListData)
        STDMETHOD_(BOOL, HasWriteAccess)() override;
        STDMETHOD_(_IMAGELIST*, GetStateImages)() override;
        STDMETHOD_(_IMAGELIST*, GetSmallImages)() override;
        STDMETHOD_(int, GetItemLabel)(int item) override;
        STDMETHOD_(const char*, GetLabelText)(int item) override;
        STDMETHOD_(int, GetItemType)(int item) override;
        STDMETHOD_(const char*, GetTypeText)(int item) override;
        STDMETHOD_(int, GetItemCount)() override;
        STDMETHOD_(const char*, GetItemText)(int item, int column, char separator) override;
        STDMETHOD(GetItemComment)(int item, ClOrvCStrimParam* param) override;
        STDMETHOD_(const char*, GetFullItemText)(int item, int column, char separator) override;
        STDMETHOD_(ULONG_PTR, GetItemObject)(int item) override;
        STDMETHOD(RenameItem)(int item, int column, const char* text) override;
        STDMETHOD_(BOOL, ItemIsFolder)(int item) override;
        STDMETHOD(SetCurrentItem)(int item) override;
        STDMETHOD_(int, GetCurrentItem)() override;
        STDMETHOD(MarkItem)(int item) override;
        STDMETHOD_(int, GetMarkedItem)() override;
        STDMETHOD_(int, GetItemPosition)(int item) override;
        STDMETHOD(SetMarkedPosition)(int position) override;
        STDMETHOD_(int, FindFolder)(ULONG folder) override;
        STDMETHOD(SetItemState)(int item, DWORD state, DWORD mask) override;
        STDMETHOD_(DWORD, GetItemState)(int item) override;
        STDMETHOD_(int, GetItemMark)(int item) override;
        STDMETHOD(GetSortState)(BOOL* foldersMovable, BOOL* byOrder, BOOL* mixed) override;
        STDMETHOD(SwapItems)(int first, int second) override;
        STDMETHOD_(int, SearchItem)(int start, const char* text, DWORD flags) override;
    END_INTERFACE_PART(ListData)

    BEGIN_INTERFACE_PART(ListColumns, OrvIListColumns)
        STDMETHOD_(int, GetCount)() override;
        STDMETHOD_(const char*, GetName)(int index) override;
        STDMETHOD_(double, GetRelativeSize)(int index) override;
        STDMETHOD_(LONG_PTR, GetSortHandle)(int index) override;
        STDMETHOD_(int, FindBySortHandle)(LONG_PTR handle) override;
    END_INTERFACE_PART(ListColumns)

    BEGIN_INTERFACE_PART(ListSorts, OrvIListSorts)
        STDMETHOD_(int, GetCount)() override;
        STDMETHOD_(const char*, GetName)(int index) override;
        STDMETHOD_(BOOL, IsAscending)(int index) override;
        STDMETHOD_(LONG_PTR, GetHandle)(int index) override;
        STDMETHOD_(int, SetSort)(LONG_PTR handle, BOOL ascending, int item) override;
        STDMETHOD_(LONG_PTR, GetCurrentSort)() override;
        STDMETHOD_(int, GetCurrentIndex)() override;
        STDMETHOD_(BOOL, IsCurrentAscending)() override;
        STDMETHOD_(BOOL, CanSwitchDir)(int index) override;
        STDMETHOD_(BOOL, IsMixed)(int index) override;
    END_INTERFACE_PART(ListSorts)

    BEGIN_INTERFACE_PART(ListConfig, OrvIListConfig)
        STDMETHOD(SetData)(TavDList* list, TavFolderView* view, DWORD folder) override;
        STDMETHOD_(DWORD, GetFolder)() override;
        STDMETHOD_(OrvIListSorts*, GetSorts)() override;
        STDMETHOD(SetMarks)(TavMarks* marks, _IMAGELIST* images, int kind) override;
        STDMETHOD(GetFolderView)(TavFolderView** out) override;
        STDMETHOD(GetCurrentSortAttribute)(IUnknown** out) override;
        STDMETHOD(GetList)(TavDList** out) override;
    END_INTERFACE_PART(ListConfig)

    DECLARE_INTERFACE_MAP()
};
