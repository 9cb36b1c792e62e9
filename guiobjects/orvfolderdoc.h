// ClOrvFolderDoc: the GUI object that a base window shows for one
// reference book of a base (a classifier, the search results, a folio). It
// owns the reference book's storage objects (its folder object and its
// attribute object), chooses a navigator from its configuration section
// and hosts that navigator in host views of its own (ClSfcComView), one
// per CreateGui.
//
// Interfaces: ISrvInitInstance, ISrvGuiObj, OrvINavigatorMode, ISrvIniSink,
// OrvIViewState, and ISrvObjID / ISrvName of an aggregated ClSfcObjID read
// from the document's own section.
//
// The section (read through the navigation parameter's ISrvIniData):
//   "Mode"            navigator mode bits (integer notation), added to the
//                     mode of every navigator made afterwards; "" adds none;
//   "NavigatorStyle"  the navigator shown (blanks removed; required,
//                     watched: a change rebuilds the navigators);
//   "_Object"         the folder object (TavFolderView); its "Updated" is
//                     watched and redraws the views;
//   "_Attrib"         the attribute object (TavAttr), bound to the folder
//                     object's current object;
//   "_NavigatorStyle_*" one sub-section per navigator: "ObjID" its style
//                     (empty: any), "CLSID" its class (ISrvGuiObj).
//
// The navigators talk to the document through 0x9000 notifications from
// host views with ids 0xE900..0xEA00 (orvnavnotify.h), which it turns into
// 0x9002 commands posted to the frame that contains the host view.
//
// Lifetime: created by its class factory (the aggregate is made then),
// deleted by its last release; the server stays loaded while it lives.
// GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "classlib/ui/cldoc.h"
#include "classlib/ui/srvguiobjpart.h"
#include "guiobjects/orvnavifaces.h"
#include "platform/ui/uimessage.h"
#include "contracts/tavinterfaces.h"

class ClOrvParam;
class ClSfcComView;

class ClOrvFolderDoc : public ClDoc {
    DECLARE_DYNCREATE(ClOrvFolderDoc)

public:
    // The child ids of the host views.
    static constexpr UINT kFirstViewId = 0xE900;
    static constexpr UINT kLastViewId = 0xEA00;
    // The style of a host view.
    static constexpr DWORD kViewStyle = 0x52000000;  // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS

    ClOrvFolderDoc();
    ~ClOrvFolderDoc() override;

    // Makes the aggregated ClSfcObjID (initialised by Init).
    BOOL OnCreateAggregates() override;

    // Binds the document to its section, storage objects and watched keys;
    // param is copied and gets "/" and the document's ObjID appended to
    // its object path. E_FAIL at the first step that fails, leaving the
    // document bound to nothing (it makes no navigator); the section
    // current at the call is current again afterwards.
    virtual HRESULT Init(const ClOrvParam* param);

    // The navigator for param (a copy of it, with the document's ObjID
    // appended when append), made from the section that its name selects,
    // given the folder object and the configured mode; null when there is
    // no parameter, no configuration or no navigator. One reference.
    ISrvGuiObj* CreateNavigator(const ClOrvParam* param, bool append);
    // The navigator for param hosted in host (null: a new host view that
    // joins the document), created as a child of parent; null on failure.
    ClSfcComView* CreateNavigatorView(const ClOrvParam* param, HWND parent, ClSfcComView* host, bool append);
    // A new "NavigatorStyle": every view whose navigator can save its
    // state gets the navigator of that style, in the same host view. S_OK,
    // or E_FAIL at the first view that cannot be rebuilt (views before it
    // keep the new navigator; that view stays empty).
    HRESULT ChangeNavigatorStyle(LPCSTR value);

    // mode = bits | (mask & mode), marked as set; answers the old mode.
    DWORD SetMode(DWORD mask, DWORD bits);

    // Lets the kind adjust a navigation parameter before it is posted
    // (code 2); nothing here.
    virtual void AdjustParam(ClOrvParam* param);
    // A notification code that only a kind handles (code 3 for the find
    // document): TRUE with *result set when taken; FALSE here.
    virtual BOOL OnKindNotify(UINT id, UINT code, LPARAM data, LRESULT* result);

    // Posts a GUI command to the frame that contains the host view with the
    // control id id. drop frees data when the command cannot be delivered;
    // a post that fails frees it at once. FALSE when there is no such view.
    virtual BOOL PostToViewFrame(UINT id, WPARAM code, LPARAM data, UI_DROP_PARAM drop);
    // Whether the document has a host view with the control id id.
    virtual BOOL HasView(UINT id);

    // The host view whose window is window, or null.
    ClSfcComView* FindHostView(HWND window) const;

    const ClOrvParam* GetParam() const { return m_pParam; }
    const CString& GetNavigatorStyle() const { return m_strNavigatorStyle; }
    DWORD GetMode() const { return m_dwMode; }
    bool IsModeSet() const { return m_nModeSet != 0; }
    TavFolderView* GetFolder() const { return m_pFolder; }
    TavAttr* GetAttr() const { return m_pAttr; }
    ISrvIniData* GetIniData() const { return m_pIni; }
    const ClSrvIniSection& GetSection() const { return m_section; }
    // The document's own ObjID, "" without one.
    CString GetObjID() const;

protected:
    // Appends "/" and the document's ObjID to param's object path.
    void AppendObjID(ClOrvParam* param) const;
    // Init's steps after the ini data is kept.
    HRESULT Bind(const ClOrvParam* param);
    // Gives up what Init bound: cookies, storage objects, section, ini
    // data and parameter.
    void Forget();
    void ReleaseStorageObjects();
    void Unadvise();

    // ISrvIniSink: the style cookie changes the style, the update cookie
    // redraws the views.
    HRESULT OnIniChange(ULONG_PTR cookie, LPCSTR value);

    // Container notifications of the host views.
    void OnAddressNotify(UINT id, NMHDR* data, LRESULT* result);
    void OnNavigateNotify(UINT id, NMHDR* data, LRESULT* result);
    void OnFolderNotify(UINT id, NMHDR* data, LRESULT* result);
    void OnChangedNotify(UINT id, NMHDR* data, LRESULT* result);
    void OnReferenceNotify(UINT id, NMHDR* data, LRESULT* result);
    void OnViewKeyDown(UINT id, NMHDR* data, LRESULT* result);

    ClOrvParam* m_pParam = nullptr;     // owned copy
    ISrvIniData* m_pIni = nullptr;      // one reference
    ClSrvIniSection m_section;          // the document's own section
    IUnknown* m_pObjID = nullptr;       // the aggregate's inner unknown
    TavFolderView* m_pFolder = nullptr;  // one reference
    TavAttr* m_pAttr = nullptr;         // one reference
    CString m_strNavigatorStyle;
    ULONG_PTR m_dwStyleCookie = 0;
    ULONG_PTR m_dwUpdateCookie = 0;
    int32_t m_nModeSet = 0;
    DWORD m_dwMode = 0;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    DECLARE_GUIOBJ_PART(ClOrvFolderDoc)

    BEGIN_INTERFACE_PART(NavigatorMode, OrvINavigatorMode)
        STDMETHOD(SetValue)(HWND window, DWORD value) override;
        STDMETHOD_(DWORD, GetValue)(HWND window) override;
        STDMETHOD(SelectFolder)(HWND window, DWORD folderId) override;
        STDMETHOD_(DWORD, SetMode)(DWORD mask, DWORD bits) override;
    END_INTERFACE_PART(NavigatorMode)

    BEGIN_INTERFACE_PART(IniSink, ISrvIniSink)
        STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override;
    END_INTERFACE_PART(IniSink)

    BEGIN_INTERFACE_PART(ViewState, OrvIViewState)
        STDMETHOD(SaveState)(CString* text, HWND pane) override;
        STDMETHOD(RestoreState)(LPCSTR text, HWND pane) override;
        STDMETHOD(IsShowing)(ULONG_PTR value, HWND pane) override;
    END_INTERFACE_PART(ViewState)

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()
};
