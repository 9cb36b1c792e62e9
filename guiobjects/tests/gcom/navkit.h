// The folder documents' test kit: fake navigators and a fake folder object,
// made from ini sections through the kit's server file OrvTestGuiNav.so.
//
// Navigators: the class id says the kind (GuiNavClsid):
//   full     ISrvInitInstance, ISrvGuiObj, OrvINavigatorMode, OrvIViewState;
//   nostate  the same without OrvIViewState;
//   refused  its creation fails.
// A navigator records the parameter it was initialised with (object id and
// object path), the data of InitialUpdate and every call in order; its mode
// starts at 0x3. SaveState answers m_strState (or fails with m_bFailSave).
// The navigators alive are listed in creation order.
//
// The folder object (GuiNavFolderClsid) is the GUI kit's folder view over
// root folder 1 with these section keys:
//   "Access"   its access value (default 3);
//   "Folders"  the root's sub-folders, "id=name|id=name..." in order; a
//              name is the value of TypeId 1 while its folder is current;
//   "NoCursor" 1: it answers no TavCurObj.
// It records removed folders and flushes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "guiobjects/orvnavifaces.h"

enum class GuiNavKind { full = 1, nostate = 2, refused = 3 };

// The "CLSID" value of a navigator section of that kind.
std::string GuiNavClsid(GuiNavKind kind);
// The "CLSID" value of the folder object's section.
std::string GuiNavFolderClsid();

class ClGuiNavigator : public ClGuiKitObject,
                       public ISrvGuiObj,
                       public ISrvInitInstance,
                       public OrvINavigatorMode,
                       public OrvIViewState {
public:
    explicit ClGuiNavigator(GuiNavKind kind);
    ~ClGuiNavigator() override;

    static const std::vector<ClGuiNavigator*>& Alive();
    // Makes the navigators' windows from now on (none: CreateGui answers null).
    static void SetWindowMaker(std::function<HWND(ClGuiNavigator*, CREATESTRUCT*)> maker);

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()

    STDMETHOD(Init)(LPBYTE data, int length) override;

    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) override;
    STDMETHOD_(BOOL, DestroyGui)(CWnd* windowOrView) override;
    STDMETHOD_(void, SetFocus)(HWND gui) override;
    STDMETHOD_(void, OnActivate)() override {}
    STDMETHOD_(void, OnDeactivate)() override {}
    STDMETHOD_(BOOL, OnIdle)(LONG count) override;
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) override;
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) override;
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui) override;
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG* msg, HWND gui) override;

    STDMETHOD(SetValue)(HWND window, DWORD value) override;
    STDMETHOD_(DWORD, GetValue)(HWND window) override;
    STDMETHOD(SelectFolder)(HWND window, DWORD folderId) override;
    STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override;

    STDMETHOD(SaveState)(CString* text, HWND pane) override;
    STDMETHOD(RestoreState)(LPCSTR text, HWND pane) override;
    STDMETHOD(IsShowing)(ULONG_PTR value, HWND pane) override;

    GuiNavKind m_kind;
    std::string m_objPath;    // the object id of the parameter Init got
    std::string m_objPrefix;  // its object path
    BYTE* m_pInitialData = nullptr;
    DWORD m_dwMode = 0x3;
    DWORD m_dwValue = 0;
    HWND m_hWnd = nullptr;
    std::string m_strState = "orvp://{base}/doc/pilot::|0x1|0x2";
    bool m_bFailSave = false;
    std::vector<std::string> m_calls;
};

class ClGuiNavFolder : public ClGuiKitFolderView, public ISrvInitInstance {
public:
    ClGuiNavFolder();
    ~ClGuiNavFolder() override;

    static const std::vector<ClGuiNavFolder*>& Alive();

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return KitAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return KitRelease(); }
    STDMETHOD(Init)(LPBYTE data, int length) override;

    STDMETHOD_(int, GetAccess)() override { return m_nAccess; }
    STDMETHOD(Flush)() override;
    STDMETHOD(GetSubFolders)(ULONG folder, DBA_ARRAY* out, int sorted) override;
    STDMETHOD(DeleteFolder)(ULONG parent, ULONG folder) override;
    STDMETHOD(SetCurrentFolder)(ULONG folder) override;
    GuiKitItem* KitItem() override;

    int m_nAccess = 3;
    bool m_bNoCursor = false;
    std::vector<std::pair<ULONG, std::string>> m_folders;  // the root's, in order
    std::vector<ULONG> m_removed;
    int m_nFlushes = 0;

private:
    ULONG m_nCurrentFolder = 0;
    GuiKitItem m_item;
};

// The class object of the kit's server file for clsid, or null.
IClassFactory* GuiNavFactory(REFCLSID clsid);
