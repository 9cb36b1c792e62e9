// ClMsHtmlDoc: the HTML viewer, the one class of the viewer server file.
// It shows one HTML document at a time in an HTML engine (mshtmlengine.h)
// for the HTML document GUI object that made it from its configuration:
// that object hosts its window through ISrvGuiObj, drives it through
// OrvIHtmlBrowser and gets its callbacks through OrvIHtmlBrowserEvents.
//
// Interfaces: ISrvInitInstance (Init), ISrvGuiObj, OrvIHtmlBrowser,
// OrvIHighlight (found words, mshtmlhighlight.h), ISfcLocalSearch (the
// find dialog's target), ISrvIniSink
// ("AnchorHighlight"), and ISrvObjID and ISrvName of an
// aggregated ClSfcObjID.
//
// A page arrives as a stream with a name space and a path and is shown
// under the address "Orvp://" + name space + "/" + path, so that what it
// refers to is asked for in the same name space through the program's
// scheme (mshtmlorvp.h). A followed link never takes the engine anywhere:
// it reaches the host rewritten (mshtmllink.h), and what the host takes
// is remembered in the URL history so that the page shows it as visited.
//
// Commands of the document window (ISrvGuiObj OnCmdMsg, routed through
// the frame and the view into this viewer's map): copy, save, save as,
// print, page setup, print preview (when the engine has one), find, view
// source, select all, bigger and smaller text, the host's anchor click
// and export to the word processor (mshtmlexport.h). They are the engine's
// own where it has them; the rules that need no window are in
// mshtmlpagerules.h.
//
// Life: created by run-time class (the aggregate with it), Init, CreateGui
// (a frame attached to the host's window holding the view ClMsHtmlView,
// in which the engine's window lives), InitialUpdate, SetEventSink, then
// Load for every page. The last release closes the document, and the view
// goes with it. The server stays locked while a viewer lives. GUI thread
// only.
#pragma once

#include <memory>
#include <string>

#include "classlib/services/oledoc.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfclocalsearch.h"
#include "classlib/ui/srvguiobjpart.h"
#include "common/gui/orvhighlight.h"
#include "common/gui/orvhtmlbrowser.h"
#include "common/model/urlhistorystg.h"
#include "htmlview/mshtmlhighlight.h"
#include "platform/framework/cmdui.h"
#include "platform/html/htmlchannel.h"

class ClFrameWnd;
class ClMsHtmlDocObjectItem;
class ClMsHtmlView;
class CWnd;

// The text shown once per process when the engine cannot run.
extern const char kMsHtmlNoEngineMessage[];

class ClMsHtmlDoc : public ClOleDoc {
    DECLARE_DYNCREATE(ClMsHtmlDoc)

public:
    ClMsHtmlDoc();
    ~ClMsHtmlDoc() override;

    // The page is complete: complete flag, edit-mode flag from the engine's
    // design mode, anchor marks switched on again when wanted, the links
    // the URL history holds shown as visited.
    virtual void OnDocumentComplete();
    // data: the ISrvIniData standing on the viewer's section. The caller's
    // section is current again afterwards, whatever happened.
    virtual HRESULT Init(LPBYTE data, int length);
    // A frame attached to cs's parent window (the host's), and the view as
    // its child with id 0xE900: the view's window, or null.
    virtual HWND CreateGui(CREATESTRUCT* cs);
    // Shows the stream's bytes as the page at path in nameSpace. E_FAIL for
    // a null stream, an unreadable one or without an engine; otherwise the
    // engine's answer.
    virtual HRESULT Load(LPCSTR path, LPCSTR nameSpace, IStream* stream);
    // A key message from the host: WM_KEYDOWN only, not Ctrl+Tab or
    // Ctrl+F6, only while a page is shown; sent on to the host's window,
    // TRUE when that answers nonzero.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // A link the user followed in the page (target without "#location").
    // Without an events sink: 0, nothing done. A "javascript:" link runs
    // in the page. Otherwise the host's OnNavigate with the rewritten
    // address; when it takes the link (0 or more) the target goes into the
    // URL history. The host's answer is returned.
    virtual HRESULT Navigate(const std::string& target, const std::string& location, DWORD flags);
    // E_FAIL without the writable flag or without a page; else the
    // engine's design mode, and the edit-mode flag when it took.
    virtual HRESULT SetEditMode(BOOL on);
    virtual BOOL IsWritable() { return m_bWritable; }
    virtual HRESULT OnIniChange(ULONG_PTR cookie, LPCSTR value);
    // A marked named anchor was clicked: its name (a text) goes to the
    // host's OnAnchorClick; anything else does nothing.
    void OnAnchorClick(const HtmlChannelValue& name);
    // The next or previous found word selected (OrvIHighlight).
    virtual HRESULT GoToHighlight(BOOL forward, BOOL stopAtEnd);
    virtual BOOL CanGoToHighlight(BOOL forward, BOOL stopAtEnd);

    // A key pressed while the page has the focus, before the page gets it:
    // offered to the host's pre-translation (the host's window object,
    // which asks the GUI object and through it this viewer), then to the
    // windows above the host. True when taken.
    bool OnPageKey(const MSG& msg);

    // OrvIHtmlBrowser's page operations.
    // The scroll top as a fraction of the page (mshtmlpagerules.h): E_FAIL
    // for a null out, and E_FAIL with -1 without a page or for an empty
    // one.
    HRESULT GetScrollPos(LONG* out);
    // Scrolls to a fraction of the page (a negative one: the top): E_FAIL
    // for a null in or without a page, else S_OK.
    HRESULT SetScrollPos(const LONG* in);
    // The anchor of that name (or element, by the engine's rules) at the
    // top, "" the top-left corner: E_FAIL for a null name, without a page
    // or when there is none.
    HRESULT ScrollToAnchor(LPCSTR name);
    // The page as HTML into stream (null: the source stream), its title
    // cut first: E_FAIL without the writable flag or a page.
    HRESULT Save(IStream* stream);
    // The lower-cased names of the anchors in the text selection, in page
    // order, the selection emptied when there were any: E_FAIL for a null
    // out or without a text selection.
    HRESULT GetSelectionAnchors(CStringArray* out);
    // The page's title cut to its first 80 characters when longer.
    void CutTitle();
    // Whether the page holds a non-empty text selection.
    bool HasTextSelection();
    // The text zoom, -1 when it cannot be read.
    long GetZoom();
    // Writes the page (from the host's GetStream) with what it refers to,
    // or without (OVC_SAVEHTML_PAGE_ONLY), to the file path: only when the
    // address's name space has a file storage in the name-space table and
    // the host gives a stream. OvcSaveHtml's result, else E_FAIL.
    HRESULT SavePageTo(LPCSTR path, DWORD flags, IStream* page = nullptr);

    BOOL OnCreateAggregates() override;
    void OnFinalRelease() override;

    ClMsHtmlDocObjectItem* GetItem() const { return m_pItem.get(); }
    ClFrameWnd* GetFrame() const { return m_pFrame; }
    ClMsHtmlView* GetView() const { return m_pView; }
    bool IsComplete() const { return m_bComplete != 0; }
    bool GetAnchorMode() const { return m_bAnchorMode != 0; }
    IStream* GetSourceStream() const { return m_pSourceStream; }
    const ClMsHtmlHighlights& GetHighlights() const { return m_highlights; }

protected:
    // The marks of named anchors wanted on or off (mshtmlanchormarks.h):
    // shown on or taken from the page shown, if any. The same mode again
    // does nothing; switching off before any marks were shown does
    // nothing but clear the flag.
    void SetAnchorMode(bool on);
    // Shows the links of the page that the URL history holds as visited.
    void MarkVisitedLinks();
    // Counts the highlights of the page just completed: E_FAIL when it
    // has none (or they cannot be counted).
    HRESULT CollectHighlights();
    // Selects highlight index: E_FAIL, the current one kept, when that
    // fails.
    HRESULT GoToHighlightIndex(long index);

    ISrvIniData* m_pIni = nullptr;      // owned reference
    ClSrvIniSection m_section;          // the section current at Init
    IUnknown* m_pObjID = nullptr;       // the aggregate's inner unknown
    ClFrameWnd* m_pFrame = nullptr;     // owned; attached to the host's window
    ClMsHtmlView* m_pView = nullptr;    // owned by its window
    CWnd* m_pHostWnd = nullptr;         // the host window's own object, found at CreateGui
    HWND m_hHostWnd = nullptr;
    std::unique_ptr<ClMsHtmlDocObjectItem> m_pItem;
    ULONG_PTR m_dwAnchorCookie = 0;
    ClMsHtmlHighlights m_highlights;
    int32_t m_bComplete = 0;
    int32_t m_bPreview = 0;             // the engine has a print preview
    OrvIHtmlBrowserEvents* m_pEvents = nullptr;  // owned reference
    IUrlHistoryStg* m_pUrlHistory = nullptr;     // owned reference
    int32_t m_bWritable = 0;
    int32_t m_bEditMode = 0;
    IStream* m_pSourceStream = nullptr;  // owned reference
    int32_t m_bAnchorMode = 0;
    bool m_bAnchorMarksShown = false;    // marks were put on a page once
    bool m_bRegistered = false;          // this viewer counts in the scheme's registrations
    DWORD m_dwZoomRange = 0;             // read at document complete: low word the smallest level, high word the largest
    std::string m_strAddress;            // the page's address, as the engine shows it

    // The command map.
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* ui);
    void OnFileSaveAs();
    void OnFileSave();
    void OnUpdateFileSave(CCmdUI* ui);
    void OnFilePrint();
    void OnFilePageSetup();
    void OnFilePrintPreview();
    void OnUpdateFilePrintPreview(CCmdUI* ui);
    void OnFindText();
    void OnViewHtmlSource();
    void OnEditSelectAll();
    void OnUpdateEditSelectAll(CCmdUI* ui);
    void OnFontBigger();
    void OnUpdateFontBigger(CCmdUI* ui);
    void OnFontSmaller();
    void OnUpdateFontSmaller(CCmdUI* ui);
    void OnHostAnchorClick();
    void OnExportToWord();
    void OnUpdateExportToWord(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    DECLARE_GUIOBJ_PART(ClMsHtmlDoc)

    BEGIN_INTERFACE_PART(Browser, OrvIHtmlBrowser)
        STDMETHOD(Reserved3)() override;
        STDMETHOD(Load)(LPCSTR path, LPCSTR nameSpace, IStream* stream) override;
        STDMETHOD(SetEventSink)(OrvIHtmlBrowserEvents* sink) override;
        STDMETHOD(GetScrollPos)(LONG* out) override;
        STDMETHOD(SetScrollPos)(const LONG* in) override;
        STDMETHOD(ScrollToAnchor)(LPCSTR name) override;
        STDMETHOD(GetTitle)(CString* out) override;
        STDMETHOD_(BOOL, IsWritable)() override;
        STDMETHOD(SetEditMode)(BOOL on) override;
        STDMETHOD_(BOOL, GetEditMode)() override;
        STDMETHOD(IsDirty)() override;
        STDMETHOD(Save)(IStream* stream) override;
        STDMETHOD(GetSelectionAnchors)(CStringArray* out) override;
    END_INTERFACE_PART(Browser)

    BEGIN_INTERFACE_PART(Highlight, OrvIHighlight)
        STDMETHOD(GetHighlightTags)(const char** open, const char** close) override;
        STDMETHOD(GoToHighlight)(BOOL forward, BOOL stopAtEnd) override;
        STDMETHOD_(BOOL, CanGoToHighlight)(BOOL forward, BOOL stopAtEnd) override;
    END_INTERFACE_PART(Highlight)

    // The find dialog's target: the engine's find in the page.
    BEGIN_INTERFACE_PART(LocalSearch, ISfcLocalSearch)
        STDMETHOD(Search)(const char* text, DWORD flags) override;
        STDMETHOD(Mark)() override;
        STDMETHOD(GetFoundRect)(RECT* rect) override;
    END_INTERFACE_PART(LocalSearch)

    BEGIN_INTERFACE_PART(IniSink, ISrvIniSink)
        STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override;
    END_INTERFACE_PART(IniSink)

    DECLARE_INTERFACE_MAP()

private:
    friend class ClMsHtmlView;
    // The view tells its owner it has gone.
    void ViewGone() { m_pView = nullptr; }
};
