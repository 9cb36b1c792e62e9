// ClOrvGuiHtm: the GUI object of an HTML document. A document that a host
// view shows through ISrvGuiObj but that draws nothing itself: it creates
// a viewer (ISrvGuiObj and OrvIHtmlBrowser) from its configuration section
// "BrowseDoc", hands every window-level call to it, and receives the
// viewer's callbacks through its events object (orvhtmbrowsersink.h). The
// GUI documents of other libraries derive their HTML documents from it and
// fill in the output stream, the name space and the virtual operations.
//
// Interfaces: ISrvInitInstance (Init), ISrvGuiObj, ISrvIniSink (the key
// "Updated" of the object's section reloads the viewer), and ISrvObjID and
// ISrvName of an aggregated ClSfcObjID configured from the same section.
//
// Start-up: created by run-time class (the aggregate is made then), Init
// with the ISrvIniData standing on the object's section, CreateGui from
// the host (its parent window becomes the host window, target of every
// message the object sends or posts), InitialUpdate; loading lasts from
// InitialUpdate until the viewer reports the page complete.
//
// Init: 1. the ini data given is kept (a null one keeps the one held; none
// held: E_FAIL); 2. its current section is saved as the object's section;
// 3. the aggregate is initialised from it; 4. "Updated" is advised;
// 5. GetLocalPath; 6. the viewer is created from "BrowseDoc" with the ini
// data as its initialisation data, asked for its browser interface and
// given a new events object. Any failure of 3 to 6 drops browser and
// viewer (E_FAIL); the object's section is made current again whatever
// happened. A second Init gives up the viewer and advise of the first.
//
// Lifetime: the document is deleted by its last release; the library stays
// locked while it lives. Destruction releases the browser, the output
// stream, the viewer and the aggregate, unadvises "Updated", releases the
// ini data and gives the section handle back; its events object, should
// the viewer keep it, no longer reaches it. GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "classlib/ui/cldoc.h"
#include "classlib/ui/srvguiobjpart.h"
#include "common/gui/orvhtmlbrowser.h"

class ClOrvHtmBrowserSink;

class ClOrvGuiHtm : public ClDoc {
    DECLARE_DYNCREATE(ClOrvGuiHtm)

public:
    ClOrvGuiHtm();
    ~ClOrvGuiHtm() override;

    // data: the ISrvIniData standing on the object's section.
    virtual HRESULT Init(LPBYTE data, int length);
    // E_FAIL without a viewer; loading until the page is complete; the
    // viewer's failure drops the output stream (E_FAIL).
    virtual HRESULT InitialUpdate(BYTE* data, LONG length);
    // The document's local path, computed and kept by derived classes; null here.
    virtual LPCSTR GetLocalPath();
    // The viewer's window for cs; null without a viewer.
    virtual void* CreateViews(CREATESTRUCT* cs);
    // window and point of WM_CONTEXTMENU, or null and null from the keyboard
    // and the right button; nothing here.
    virtual void ContextMenu(HWND window, const POINT* point);
    // The viewer's OnUpdate; E_FAIL without a viewer.
    virtual HRESULT Update(SFC_GUIUPDATE* data, UINT length);
    // Update(null, 0).
    virtual HRESULT OnUpdate();
    // The "Updated" cookie reloads (0); any other cookie is left to derived
    // classes (1).
    virtual int OnChanged(ULONG_PTR cookie, LPCSTR value);
    // Ends loading.
    virtual void OnDocumentComplete();
    virtual void OnDocumentDeactivate();
    // A followed link; 0 here (taken, nothing done).
    virtual HRESULT OnNavigate(LPCSTR address, LPCSTR location, DWORD flags);
    virtual HRESULT OnAnchorClick(LPCSTR name);
    virtual void SetParam(LPCSTR name, LPCSTR value, BOOL flag);
    // The parameter's text in out, or null when unknown (always here).
    virtual LPCSTR GetParam(LPCSTR name, CString& out);
    // The output stream, without a new reference.
    virtual IStream* GetOutStream();
    // The viewer first; what it does not take goes the document's way.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND window);
    using ClDoc::OnCmdMsg;

    // Makes the aggregated ClSfcObjID (not initialised yet).
    BOOL OnCreateAggregates() override;

    CString GetNameSpace() const { return m_strNameSpace; }
    // To the host window; 0 when there is none. A posted lParam that the
    // receiver frees names its drop function (platform/ui/uimessage.h);
    // when the post fails (0) the sender still owns it. Virtual so that
    // tests without windows can take the messages.
    virtual LRESULT SendMsg(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT PostMsg(UINT message, WPARAM wParam, LPARAM lParam, void (*drop)(LPARAM) = nullptr);
    // Asks the host window to close the object's window (0x9002 code 9),
    // when there is a host window.
    void CloseWindow();

    // Whether msg asks for the object's context menu: the right button
    // down or double-clicked, the menu key, Shift+F10.
    static bool IsContextMenuMessage(const MSG& msg);

    bool IsLoading() const { return m_nLoading != 0; }
    HWND GetHostWindow() const { return m_hHostWnd; }
    OrvIHtmlBrowser* GetBrowser() const { return m_pBrowser; }
    ISrvGuiObj* GetViewer() const { return m_pViewer; }
    ISrvIniData* GetIniData() const { return m_pIni; }
    const ClSrvIniSection& GetSection() const { return m_section; }

protected:
    ISrvIniData* m_pIni = nullptr;        // owned reference
    ClSrvIniSection m_section;            // the object's own section
    IUnknown* m_pObjID = nullptr;         // the aggregate's inner unknown
    OrvIHtmlBrowser* m_pBrowser = nullptr;  // owned reference
    ISrvGuiObj* m_pViewer = nullptr;      // owned reference
    IStream* m_pOutStream = nullptr;      // owned reference, set by derived classes
    HWND m_hHostWnd = nullptr;
    int32_t m_nLoading = 0;
    ULONG_PTR m_dwUpdatedCookie = 0;
    CString m_strNameSpace;

    LRESULT OnContextMenuMsg(WPARAM wParam, LPARAM lParam);

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    DECLARE_GUIOBJ_PART(ClOrvGuiHtm)

    BEGIN_INTERFACE_PART(IniSink, ISrvIniSink)
        STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override;
    END_INTERFACE_PART(IniSink)

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()

private:
    friend class ClOrvHtmBrowserSink;

    // Steps 4 to 6 of Init; false when the viewer could not be made or
    // refused the events object.
    bool CreateViewer();
    void ReleaseViewer();

    ClOrvHtmBrowserSink* m_pSink = nullptr;  // not counted; cleared when it goes
};
