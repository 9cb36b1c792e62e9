// The pilot navigator's test kit: fake panes that record what the pilot
// asks of them, a marks object that fires the marks' events, and a storage
// reached through the base's ini data, as the real storage is (it
// aggregates a clone of the configuration and hands out the marks).
//
// ClPilotFakeTree: a tree pane with a folder path (GetFolderPath and
// SetFolderPath), a name per folder and a selected folder.
// ClPilotFakeList: a list pane with a list state (Navigate, GetCurParam),
// a focused item and the data it was bound to.
// Both log their calls in order ("InitialUpdate", "OnUpdate -1", ...).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfclocalsearch.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/orvcomlistiface.h"
#include "common/gui/orvicomtree.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/tests/orvparamtestini.h"

// Both hand out a data object of their selection: a new kit document
// numbered 99 (the dialog that gets it keeps a reference or not).
class ClPilotFakePane : public ClGuiKitObject, public ISrvGuiObj, public ISfcLocalSearch {
public:
    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT*) override { return nullptr; }
    STDMETHOD_(BOOL, DestroyGui)(CWnd*) override;
    STDMETHOD_(void, SetFocus)(HWND) override {}
    STDMETHOD_(void, OnActivate)() override {}
    STDMETHOD_(void, OnDeactivate)() override {}
    STDMETHOD_(BOOL, OnIdle)(LONG) override;
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) override;
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) override;
    STDMETHOD_(BOOL, OnCmdMsg)(UINT, int, void*, AFX_CMDHANDLERINFO*, HWND) override { return FALSE; }
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG*, HWND) override;

    STDMETHOD(Search)(const char* text, DWORD flags) override;
    STDMETHOD(Mark)() override { return E_NOTIMPL; }
    STDMETHOD(GetFoundRect)(RECT*) override { return E_FAIL; }

    std::vector<std::string> m_calls;
    BOOL m_bIdle = FALSE;  // what OnIdle answers
    // What InitialUpdate's ISrvGetInterface gave for the folder object and
    // the folder list (references kept until the pane goes).
    IUnknown* m_pFolder = nullptr;
    IUnknown* m_pListData = nullptr;

    ~ClPilotFakePane() override;
    // Lets go of what InitialUpdate gave, as a real pane does when its
    // pilot lets it go.
    void Forget();
};

class ClPilotFakeTree : public ClPilotFakePane, public OrvIComTree {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()

    STDMETHOD_(TavFolderView*, GetIFolderView)() override { return nullptr; }
    STDMETHOD(SetIFolderView)(TavFolderView*) override { return E_NOTIMPL; }
    STDMETHOD_(DWORD, GetFolder)(HTREEITEM node) override;
    STDMETHOD(PostSetFolder)(DWORD folder, HTREEITEM start) override;
    STDMETHOD_(DWORD, GetParentFolder)(HTREEITEM) override { return 0; }
    STDMETHOD_(DWORD, GetRootFolder)() override { return 1; }
    STDMETHOD_(HTREEITEM, GetRootItem)() override { return nullptr; }
    STDMETHOD_(HTREEITEM, GetCurItem)() override { return m_hCurrent; }
    STDMETHOD_(HTREEITEM, GetParentItem)(HTREEITEM node) override;
    STDMETHOD_(BOOL, CurItemIsRoot)() override { return FALSE; }
    STDMETHOD_(const char*, GetFolderName)(DWORD folder) override;
    STDMETHOD_(BOOL, SetFolderName)(const char*, DWORD) override { return FALSE; }
    STDMETHOD_(BOOL, RenameItem)(HTREEITEM) override { return FALSE; }
    STDMETHOD_(BOOL, DeleteNode)(HTREEITEM, BOOL) override { return FALSE; }
    STDMETHOD_(DWORD, SelectItem)(DWORD, HTREEITEM, BOOL) override { return 0; }
    STDMETHOD_(BOOL, SelectNode)(HTREEITEM node) override;
    STDMETHOD(SetFolderPath)(ClOrvTreeParam* param) override;
    STDMETHOD(GetFolderPath)(ClOrvTreeParam* param) override;
    STDMETHOD_(BOOL, HasSelection)() override { return m_bSelection; }
    STDMETHOD(GetDataObject)(IUnknown** out) override;
    STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override;

    std::vector<std::string> m_path;           // the folder path
    HTREEITEM m_hCurrent = nullptr;            // the selected node
    std::map<HTREEITEM, HTREEITEM> m_parents;  // node -> parent node
    BOOL m_bSelection = FALSE;
    std::map<DWORD, std::string> m_names;      // folder -> name
    DWORD m_dwSelected = 0;
    DWORD m_dwMode = 0x6;
};

class ClPilotFakeList : public ClPilotFakePane, public OrvIComList {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()

    STDMETHOD(Navigate)(ClOrvListParam* param) override;
    STDMETHOD(GetCurParam)(ClOrvListParam* param) override;
    STDMETHOD(EditLabel)(int item) override;
    STDMETHOD(SetSortIndex)(LONG_PTR handle, BOOL ascending) override;
    STDMETHOD_(BOOL, HasSelection)() override { return m_bSelection; }
    STDMETHOD(GetDataObject)(IUnknown** out) override;
    STDMETHOD(GetCopyPaste)(OrvCopyPaste** out) override;
    STDMETHOD_(int, GetFocusedItem)() override { return m_nItem; }
    STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override;
    STDMETHOD_(int, GetSelectedItems)(int** out) override;

    int m_nItem = -1;      // the focused item
    std::vector<int> m_selected;
    BOOL m_bSelection = FALSE;
    OrvCopyPaste* m_pCopyPaste = nullptr;  // what GetCopyPaste hands out, not counted
    DWORD m_dwSortDir = 1;
    DWORD m_dwMode = 0x6;
};

// Marks that fire DocMarkSet (1) and FolderMarkSet (2) to the sinks of
// their TavMarkEvents connection point.
class ClPilotMarks : public ClGuiKitMarks {
public:
    ClPilotMarks();
    ~ClPilotMarks() override;
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    void FireDocMark(int number);
    void FireFolderMark(ULONG_PTR store, int folder);
    int SinkCount() const;

private:
    ClGuiKitEvents* m_events;
};

// The base's storage: the configuration's clone aggregated, so that the
// ini data answers TavStorage; GetMarks hands out m_pMarks (none: E_FAIL).
// With a file root, file storage 1 is the storage itself, answering
// TavFileRoot with it.
class ClPilotStorage : public TavStorage, public TavFileStorage, public TavFileRoot {
public:
    explicit ClPilotStorage(ISrvIniData* ini);
    ~ClPilotStorage();
    ISrvIniData* GetIni() const { return m_pIni; }

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
    STDMETHOD_(ULONG, Release)() override { return --m_nRefs; }
    STDMETHOD(EnumGuiObjects)(const char*, ClOrvParam*, ISrvEnum**) override { return E_NOTIMPL; }
    STDMETHOD(SetIoErrorCallback)(TAV_IOERROR_CALLBACK) override { return E_NOTIMPL; }
    STDMETHOD(GetAccMultyDB)(CAccMultyDB**) override { return E_NOTIMPL; }
    STDMETHOD(Open)(ISrvIniData*, unsigned long) override { return E_NOTIMPL; }
    STDMETHOD(Close)(ISrvIniData*) override { return E_NOTIMPL; }
    STDMETHOD(GetFileStorage)(unsigned short id, TavFileStorage** out) override;
    STDMETHOD(GetObjectByFileName)(const char*, const IID*, IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD_(TavCurObj*, GetCurObj)(const ClDocId*) override { return nullptr; }
    STDMETHOD(Reserved11)(void**) override { return E_NOTIMPL; }
    STDMETHOD(GetDocObject)(const ClDocId*, unsigned, const IID*, IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD_(LONG, OnIdle)(LONG) override { return 0; }
    STDMETHOD(GetMarks)(TavMarks** out) override;
    STDMETHOD(CreateDocument)(const char*, int, const char*, TavCurObj**) override { return E_NOTIMPL; }
    STDMETHOD(DeleteDocument)(TavCurObj*) override { return E_NOTIMPL; }
    STDMETHOD(GetBaseSection)(ClSrvIniSection*, const GUID*) override { return E_NOTIMPL; }
    // The base's id when one is set (m_dbid), else E_FAIL.
    STDMETHOD(GetDbId)(GUID* out) override;
    STDMETHOD(GetBaseParam)(SBaseParam*) override { return E_NOTIMPL; }
    STDMETHOD_(const char*, GetAnchorText)(TavCurObj*) override { return nullptr; }

    // TavFileStorage
    STDMETHOD(OpenStream)(const char*, unsigned long, IStream**) override { return E_NOTIMPL; }
    STDMETHOD(GetStorageName)(const char**) override { return E_NOTIMPL; }
    STDMETHOD(FindFirst)(const char*, const char**, void**) override { return E_NOTIMPL; }
    STDMETHOD(FindNext)(void*, const char**) override { return E_NOTIMPL; }
    STDMETHOD(FindClose)(void*) override { return E_NOTIMPL; }
    // TavFileRoot
    STDMETHOD(GetRootPath)(const char** out) override;

    ClPilotMarks* m_pMarks = nullptr;  // not counted; the test keeps it
    std::string m_fileRoot;            // empty: no file storage
    GUID m_dbid = GUID_NULL;           // GUID_NULL: the base's id cannot be read

private:
    IUnknown* m_pInner = nullptr;
    ISrvIniData* m_pIni = nullptr;
    ULONG m_nRefs = 1;
};

// A pilot's configuration: the ini text (its section [Pilot], or the one
// named, current, a section [Base] naming the base), the storage over it
// with marks, the base, and a navigation parameter bound to the base with
// the object path "{base}". Reset lets them go in the order they depend on
// each other.
class ClPilotConfig {
public:
    ~ClPilotConfig() { Reset(); }
    // false when the base cannot be read.
    bool Make(const std::string& text, ClPilotMarks* marks, std::unique_ptr<ClOrvParam> param);
    void Reset();
    ISrvIniData* Ini() const { return m_storage->GetIni(); }
    ClOrvParam* Param() const { return m_param.get(); }
    ClPilotStorage* Storage() const { return m_storage.get(); }

    std::string m_fileRoot;  // the storage's file root for the next Make
    std::string m_sectionName = "Pilot";  // the section current in the ini data

private:
    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<ClPilotStorage> m_storage;
    std::unique_ptr<ClNfDataBase> m_base;
    std::unique_ptr<ClOrvParam> m_param;
};

// A saver that records what the save command asks of it.
class ClRecordingSaver : public ClGuiKitObject, public OrvISaveFolderWriter {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_OrvISaveFolderWriter))
            return E_NOINTERFACE;
        *out = static_cast<OrvISaveFolderWriter*>(this);
        AddRef();
        return S_OK;
    }
    GUIKIT_UNKNOWN()
    STDMETHOD(OpenFile)(DWORD flags, const char* title, HANDLE file) override
    {
        m_calls.push_back("OpenFile " + std::to_string(flags) + " " + (title ? title : "(none)") +
                          (file == INVALID_HANDLE_VALUE ? " -1" : " handle"));
        return m_hrOpen;
    }
    STDMETHOD(Close)() override
    {
        m_calls.push_back("Close");
        return 0;
    }
    STDMETHOD(WriteItem)(TavDList* list, TavAttr*, TavCurObj* current, const char* number, const char* text) override
    {
        m_calls.push_back(std::string("WriteItem ") + (list ? "list" : "none") + (current ? " current" : " -") + " " +
                          (number ? number : "") + (text ? " text" : ""));
        if (m_onWrite)
            m_onWrite();
        return S_OK;
    }
    std::vector<std::string> m_calls;
    HRESULT m_hrOpen = S_OK;
    std::function<void()> m_onWrite;  // run while the list is written
};
