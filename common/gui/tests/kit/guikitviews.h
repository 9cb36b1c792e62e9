// The folder view, marks and list-event sink of the kit.
//
// ClGuiKitFolderView: a base's folder tree as the lists see it: an image
// list of folder images (ids 1000.., or a failure), a folder image index
// per folder, a current folder (also its TavCurObj) and the document list
// it hands out.
// ClGuiKitMarks: marks per (kind, folder handle) and (kind, document
// number), with the storage's rules: E_FAIL for a null object, and an
// existing mark of a kind stays.
// ClGuiKitListSink: a TavListEvents sink that counts what it is told.
#pragma once

#include <map>
#include <tuple>

#include "common/gui/tests/kit/guikit.h"
#include "platform/com/ocidl.h"

class ClGuiKitDocList;

class ClGuiKitFolderView : public ClGuiKitObject, public TavFolderView, public ClGuiKitCursor {
public:
    ClGuiKitFolderView() = default;
    ~ClGuiKitFolderView() override;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()

    STDMETHOD_(int, GetAccess)() override { return 3; }
    STDMETHOD(Flush)() override { return S_OK; }
    STDMETHOD(Undo)() override { return S_OK; }
    STDMETHOD_(ULONG, GetRootFolder)() override { return 1; }
    STDMETHOD_(ULONG, FindFolderById)(ULONG) override { return 0; }
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override { return folder; }
    STDMETHOD(GetSubFolders)(ULONG, DBA_ARRAY* out, int) override { return out ? E_NOTIMPL : E_INVALIDARG; }
    STDMETHOD(GetSubDocIds)(ULONG, ClDocIdArr*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved11)(void*, void*) override { return E_NOTIMPL; }
    STDMETHOD(NewFolder)(ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHOD(DeleteFolder)(ULONG, ULONG) override { return E_NOTIMPL; }
    STDMETHOD(AddObject)(ULONG, TavCurObj*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved15)(void*, void*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved16)(void*, void*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved17)(void*, void*) override { return E_NOTIMPL; }
    // The list set in m_pList, with a new reference; E_FAIL without one.
    STDMETHOD(GetDocList)(ULONG folder, TavDList** out) override;
    STDMETHOD(SetUserData)(ULONG, void*, unsigned) override { return E_NOTIMPL; }
    STDMETHOD(GetUserData)(ULONG, void**, unsigned*) override { return E_NOTIMPL; }
    STDMETHOD_(int, IsSubFolder)(ULONG, ULONG, int) override { return 0; }
    STDMETHOD_(int, HasSubFolders)(ULONG) override { return 0; }
    STDMETHOD_(int, IsFolderEmpty)(ULONG) override { return 1; }
    STDMETHOD(GetImageList)(_IMAGELIST** out) override;
    STDMETHOD_(int, GetFolderImageIndex)(ULONG folder, int expanded, int selected) override;
    STDMETHOD(SetCurrentFolder)(ULONG folder) override;
    STDMETHOD_(ULONG, GetCurrentFolder)() override { return m_nCurrent; }
    STDMETHOD_(int, GetOverlayIndex)(ULONG) override { return 0; }
    STDMETHOD(FindFoldersBySubstr)(const char*, ULONG, DBA_ARRAY*) override { return S_FALSE; }

    // TavCurObj: the current folder (none while it is 0).
    GuiKitItem* KitItem() override;
    STDMETHOD(Clone)(void** out) override;

    // Settings.
    int m_nImages = 0;                 // folder images given (0: no list)
    bool m_bFailImages = false;        // GetImageList fails
    std::map<ULONG, int> m_imageOf;    // folder -> image index (default 0)
    ClGuiKitDocList* m_pList = nullptr;  // one reference when set

    // Calls seen.
    int m_nImageCalls = 0;
    ULONG m_nLastImageFolder = 0;
    int m_nLastExpanded = -1;
    int m_nLastSelected = -1;

private:
    ULONG m_nCurrent = 0;
    GuiKitItem m_currentItem;
};

class ClGuiKitMarks : public ClGuiKitObject, public TavMarks {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    STDMETHOD(SetMark)(TavCurObj* object, int kind, int value) override;
    STDMETHOD_(BOOL, GetMark)(TavCurObj* object, int kind, int* out) override;
    STDMETHOD_(BOOL, IsMarked)(TavCurObj* object, int kind) override;
    STDMETHOD(RemoveMarks)(TavCurObj* object, int* kind) override;

    // The mark of a folder or a document, or 0.
    int FolderMark(ULONG folder, int kind) const;
    int DocumentMark(ULONG number, int kind) const;

    int m_nSetCalls = 0;

private:
    // (kind, folder: 1 / document: 0, handle or number) -> value
    using Key = std::tuple<int, int, ULONG>;
    static bool KeyOf(TavCurObj* object, int kind, Key* key);
    std::map<Key, int> m_marks;
};

class ClGuiKitListSink : public ClGuiKitObject, public TavListEvents {
public:
    ~ClGuiKitListSink() override;
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    STDMETHOD(ListChanged)() override;
    STDMETHOD(DataObjectReleased)(IDataObject* data) override;

    // Connects to source's TavListEvents point; false when it cannot.
    bool Advise(IUnknown* source);
    void Unadvise();

    int m_nChanged = 0;
    int m_nReleased = 0;

private:
    IConnectionPoint* m_pPoint = nullptr;
    DWORD m_dwCookie = 0;
};
