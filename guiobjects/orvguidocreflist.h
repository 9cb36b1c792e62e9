// ClOrvGuiDocRefList: the list of the documents that one document refers
// to, shown in a tab of that document's window. The document is the
// current object of the navigation parameter the object is initialised
// with; a reference attribute of it gives the referenced documents as a
// document list, which a ClOrvFolderList feeds to a list pane of the
// pilot's kind. Opening an item navigates to its document.
//
// The section (read through the parameter's ISrvIniData):
//   "_RefAttrib"           the reference attribute's section (required;
//                          bound to the document it must answer 1 from
//                          slot 14, the value-object kind a list comes
//                          from);
//   "_DocNameAttr"         the section of the attribute whose text (values
//                          joined by ";") titles the tab;
//   "PilotListStyle"       the list style (required, blanks removed;
//                          watched: a change rebuilds the list pane);
//   "_PilotListStyle_*"    one sub-section per list style: "ObjID" the
//                          style, "CLSID" the list pane's class;
//   "Updated"              watched: a change titles the tab again and
//                          updates the views;
//   "MarkOverlayImageList" with it the list shows and follows the marks;
//   "SearchDlgFlag"        flags of the find dialog;
//   and the folder list's own keys (columns, sorts, attributes).
//
// Windows: CreateGui attaches a frame object to the host window it is
// given (the host keeps its window; the frame only routes commands) and
// makes a host view (control id 0xE900) for the list pane in it. The host
// window hears the object's GUI commands (WM_SFC_USERCOMMAND): the title
// (code 4, the object's own text), a document to open (code 2, a
// parameter the receiver owns) and the reference to the view (code 6, a
// string the receiver frees).
//
// Without windows the object still works for its tests: the references
// opened, the list loaded and bound, its state saved and restored and its
// style changed with no view.
//
// A list style whose pane cannot be made leaves the object with no list
// pane and no view until a later style succeeds; until then its commands,
// keys and message translation do nothing.
//
// Lifetime: a COM object made by its class factory (the ClSfcObjID
// aggregate with it), deleted by its last release; the server stays loaded
// while it lives. GUI thread only.
#pragma once

#include "classlib/services/sfcwin.h"
#include "classlib/ui/srvguiobjpart.h"
#include "common/model/orvlistparam.h"
#include "guiobjects/orvlistnavigator.h"
#include "guiobjects/orvnavifaces.h"

class CCmdUI;
class ClFrameWnd;
class ClOrvDocParam;
class ClOrvGuiBookMark;
class ClOrvParam;
class ClSfcComView;
struct OrvIListSorts;
struct AFX_EVENT;

class ClOrvGuiDocRefList : public ClOrvListNavigator {
    DECLARE_DYNCREATE(ClOrvGuiDocRefList)

public:
    static constexpr UINT kListId = 0xE900;
    static constexpr DWORD kViewStyle = 0x50800000;  // WS_CHILD | WS_VISIBLE | WS_BORDER
    // The title's length in the host's tab.
    static constexpr int kTitleLength = 128;

    ClOrvGuiDocRefList();
    ~ClOrvGuiDocRefList() override;

    // Init (ClOrvListNavigator) binds the object to the parameter's
    // document too: it fails also when the parameter gives no current
    // object, or when the reference attribute cannot be made, bound or is
    // not of kind 1.
    // The referenced documents, the list style (required), the watched
    // keys, the marks and the saver; E_FAIL (document and references
    // released) at the first that cannot be had.
    HRESULT OpenReferences();
    // The list pane of the style, the folder list over the references and
    // the dialogs (no windows); E_FAIL with none of them kept.
    HRESULT LoadList();
    // The list pane's initial update and an empty update (through the view
    // when there is one), then it goes to the list state.
    void BindList();
    // OpenReferences, LoadList, the windows in cs->hwndParent and
    // BindList: the view's window, null on failure.
    HWND CreateGui(CREATESTRUCT* cs);
    void DestroyGui() override;

    // The "_DocNameAttr" text as the title, sent to the host (code 4) when
    // there is one.
    void Title();
    // A new "PilotListStyle": 0 when it is the style shown, S_OK, or
    // E_FAIL (no list until the next successful change; also without ini
    // data or before the list was loaded).
    HRESULT ChangeListStyle(LPCSTR value);
    // "Updated" changed: the title again and every view updated.
    void OnUpdated();
    HRESULT SaveState(CString* text);
    HRESULT RestoreState(LPCSTR text);

    // The list pane's notifications (WM_NOTIFY, id 0xE900); the result is
    // the notification's.
    LRESULT OnListNotify(UINT code, const ORV_NMCOMLIST* notify);
    // NM_KEYDOWN of the list: F3 finds; another key goes to the host.
    LRESULT OnListKeyDown(const NMKEY* key);
    // The item's document opened (posted to the host, code 2); nothing
    // for -1.
    void OpenItem(int item);
    // The marks changed: the view is drawn again.
    void OnMarksChanged();

    // Commands (each does nothing without its objects or without a list).
    void OnSort();
    void OnSaveList();
    void OnFindText();
    void OnRefToView();
    void OnUpdateCommand(CCmdUI* cmdUI);

    // ISrvGetInterface: the folder list's OrvIListData (a reference
    // added), E_NOTIMPL for anything else.
    HRESULT GetListInterface(REFIID iid, void** out);

    const ClOrvDocParam* GetParam() const { return m_pParam; }
    const ClOrvListParam& GetListState() const { return m_list; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetListStyle() const { return m_strListStyle; }
    TavCurObj* GetDocument() const { return m_pDocument; }
    TavAttr* GetRefAttr() const { return m_pRefAttr; }
    TavDList* GetReferences() const { return m_pRefs; }
    ClSfcComView* GetView() const { return m_pView; }
    ClFrameWnd* GetFrame() const { return m_pFrame; }
    HWND GetHost() const { return m_hHost; }

protected:
    // The host window's GUI commands (WM_SFC_USERCOMMAND); 0 or FALSE
    // without a host.
    virtual LRESULT SendToHost(WPARAM code, LPARAM data);
    virtual BOOL PostToHost(WPARAM code, LPARAM data);
    // Every view updated after "Updated" changed.
    virtual void UpdateViews();
    // The view drawn again now.
    virtual void RedrawView();
    // The dialogs and the menu the commands open (tests replace them): the
    // sort dialog over sorts (its result); the find dialog on target; the
    // popup of the pilot's menu at a screen point (the command chosen, 0
    // for none).
    virtual INT_PTR RunSortDialog(OrvIListSorts* sorts, LONG_PTR* sort, int* direction);
    virtual int RunFindDialog(ISfcLocalSearch* target);
    virtual UINT TrackMenu(LPCSTR popup, const POINT& point);

    HRESULT Bind(const ClOrvParam* param) override;
    void ReleaseLoaded();
    void Unadvise();
    void Forget() override;
    // The list's selection as a data object to dialog.
    void SendSelectionTo(ClOrvGuiBookMark* dialog) override;
    // The object's name (its object id's), empty without one.
    CString GetObjectName() const;

    // Windows (orvguidocreflistwnd.cc).
    bool AttachFrame(HWND host);
    // A new view hosting the list pane in the host window; false (no view)
    // when its window or the pane's cannot be made.
    bool MakeView();
    void DestroyView();

    BOOL OnMarkEvent1(AFX_EVENT* event);

    // Message map handlers.
    void OnListNotifyMsg(NMHDR* header, LRESULT* result);
    void OnKeyDownMsg(NMHDR* header, LRESULT* result);

    ClOrvDocParam* m_pParam = nullptr;  // owned
    ClOrvListParam m_list;
    HWND m_hHost = nullptr;
    TavCurObj* m_pDocument = nullptr;
    TavAttr* m_pRefAttr = nullptr;
    TavDList* m_pRefs = nullptr;
    CString m_strTitle;
    CString m_strListStyle;
    ULONG_PTR m_dwUpdateCookie = 0;

    // Windows (m_pFrame: attached to the host window, owned).
    ClSfcComView* m_pView = nullptr; // deletes itself with its window

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(GetIface, ISrvGetInterface)
        STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE data, int length,
                                const CRuntimeClass* runtimeClass) override;
    END_INTERFACE_PART(GetIface)

    DECLARE_GUIOBJ_PART(ClOrvGuiDocRefList)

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
    DECLARE_EVENTSINK_MAP()
};
