// ClOrvGuiHDoc: what every HTML document of a base shows through its
// viewer (orvguihtm.h) on top of a plain HTML document: the document
// parameter (which base, which document, position, anchor, highlight
// data), loading the output stream that a derived class prepared,
// restoring the position or the anchor once the page is complete, links
// of the page turned into navigation requests, its context menu and three
// address commands. Only derived classes are created.
//
// Flags of the document parameter read or written here: 0x10 current
// object held, 0x40 scroll position valid (a 31-bit fraction of the page
// height), 0x80 anchor valid, 0x200 go to the first found word once the
// page is complete (derived classes), 0x1000 highlight data held. The
// parameter's object name holds the document's local path (GetLocalPath).
//
// Messages to the host window: a followed link is posted as a navigation
// parameter (0x9002 code 2), the address commands post a heap text (codes
// 6 and 10); the receiver frees both. When a post fails the object frees
// what it made. GUI thread only.
#pragma once

#include "common/gui/orvguihtm.h"
#include "common/model/docid.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/orvnavifaces.h"
#include "guiobjects/orvpilotcmdids.h"
#include "contracts/tavinterfaces.h"

// {2CE67C90-00D4-11D4-9337-00605203251D}
inline constexpr IID IID_OrvIHtmlDocument = {
    0x2CE67C90, 0x00D4, 0x11D4, {0x93, 0x37, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

// The shown document's id and its place in the page. Slots follow
// IUnknown's three in the order declared here.
struct OrvIHtmlDocument : public IUnknown {
    // 3: the document id of the current object; E_FAIL for null.
    STDMETHOD(GetDocID)(ClDocId* out) = 0;
    // 4, 5, 6: the viewer's; E_FAIL without a viewer.
    STDMETHOD(GetScrollPos)(int* out) = 0;
    STDMETHOD(SetScrollPos)(int* in) = 0;
    STDMETHOD(ScrollToAnchor)(LPCSTR name) = 0;
};

// Commands of every HTML document of a base.
constexpr UINT ID_REF_TO_OBJECT = 53291;
constexpr UINT ID_REF_TO_POSITION = 53292;
constexpr UINT ID_SHOW_ADDRESS = 53302;
// The menu resource of the documents' context menus (the pilot's too).
constexpr UINT kOrvHDocMenu = IDR_PILOT_MENU;
// A title taken from the name attribute is cut to this many characters.
constexpr int kDocTitleLength = 128;

class ClOrvGuiHDoc : public ClOrvGuiHtm {
    DECLARE_DYNAMIC(ClOrvGuiHDoc)

public:
    // Go to the first found word once the page is complete.
    static constexpr DWORD kGoToFirstHighlight = 0x200;

    ClOrvGuiHDoc();
    ~ClOrvGuiHDoc() override;

    // data: a navigation parameter (ClOrvDocParam or any ClOrvParam); the
    // ini data's current section is the object's. E_FAIL without the
    // object id aggregate or a parameter, without ini data, or when the
    // parameter cannot be bound; 0 otherwise, also when no viewer was made.
    HRESULT Init(LPBYTE data, int length) override;
    // Loads the output stream at the local path; E_FAIL without a viewer
    // or a stream, or when the viewer refuses it (the stream is dropped).
    HRESULT InitialUpdate(BYTE* data, LONG length) override;
    // The current object's contents address, else the parameter's path;
    // kept in the parameter's object name.
    LPCSTR GetLocalPath() override;
    void ContextMenu(HWND window, const POINT* point) override;
    // Keeps the scroll position (only a valid one, 0x40, is applied again)
    // and forgets the rest, then reloads.
    HRESULT Update(SFC_GUIUPDATE* data, UINT length) override;
    void OnDocumentComplete() override;
    HRESULT OnNavigate(LPCSTR address, LPCSTR location, DWORD flags) override;

    // The address text in *state gets the page's position ("Pos").
    virtual HRESULT SaveState(CString* state);
    // Back to the position, else the anchor, of the address.
    virtual HRESULT RestoreState(LPCSTR text);
    // 0 when parameter (a ClOrvParam) names the document shown; 1 when it
    // does not; E_INVALIDARG for anything else.
    virtual HRESULT IsSameDocument(CObject* parameter);

    ClOrvDocParam& GetDocParam() { return m_param; }

protected:
    ClOrvDocParam m_param;

    // The context menu's popup of kOrvHDocMenu at point.
    void ShowMenu(LPCSTR popup, HWND window, const POINT* point);
    // Posts text (a heap copy, freed by the receiver) with code; false, and
    // nothing posted, when the post fails.
    bool PostText(WPARAM code, const CString& text);
    // The held current object with a reference; null without one.
    TavCurObj* HeldObject() const;
    // The "_DocNameAttr" attribute's text (separator ';') of the held
    // object into *out, read in the object's section (empty without an
    // object); null when the attribute cannot be made.
    LPCSTR ReadNameAttr(CString* out);

    void OnRefToObject();
    void OnRefToPosition();
    void OnShowAddress();

    BEGIN_INTERFACE_PART(HtmlDocument, OrvIHtmlDocument)
        STDMETHOD(GetDocID)(ClDocId* out) override;
        STDMETHOD(GetScrollPos)(int* out) override;
        STDMETHOD(SetScrollPos)(int* in) override;
        STDMETHOD(ScrollToAnchor)(LPCSTR name) override;
    END_INTERFACE_PART(HtmlDocument)

    BEGIN_INTERFACE_PART(ViewState, OrvIViewState)
        STDMETHOD(SaveState)(CString* text, HWND pane) override;
        STDMETHOD(RestoreState)(LPCSTR text, HWND pane) override;
        STDMETHOD(IsShowing)(ULONG_PTR value, HWND pane) override;
    END_INTERFACE_PART(ViewState)

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()

private:
    // The configured object id (the aggregate initialised on the object's
    // section), or empty.
    CString ReadObjectId(ISrvIniData* ini);
    // The position address of 53292 and 53302 into out; false when it
    // cannot be composed.
    bool ComposePositionAddress(CString* out);
};
