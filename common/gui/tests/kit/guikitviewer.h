// The kit's HTML viewer: ISrvGuiObj and OrvIHtmlBrowser as the HTML
// document GUI object drives them, recording every call in order, made
// from an ini section through the kit's viewer server file.
//
// A section names the kit's class and server file (GuiKitViewerClsid())
// and may say:
//   "NoBrowser"     1: the viewer does not answer OrvIHtmlBrowser;
//   "RefuseSink"    1: SetEventSink keeps the sink it is given, then fails;
//   "FailInitial"   1: InitialUpdate fails;
//   "Commands"      the one command id it takes (0: none);
//   "Translate"     the one message it translates (0: none);
//   "Keep"          1: the viewer holds one reference to itself, which the
//                   test gives back (a viewer that outlives its document);
//   "ScrollPos"     the page's scroll position (none: GetScrollPos fails);
//   "Title"         the page's own title (none: GetTitle fails);
//   "Dirty"         1: the page was changed (IsDirty S_OK);
//   "Anchors"       the anchor names of the selection, ","-separated;
//   "Highlight"     1: the viewer answers OrvIHighlight, with the tags
//                   "<hl>" and "</hl>"; "Steps" says how many found words
//                   the page has to step through (forwards from the top).
// Load records its path, name space and the text of the stream from its
// start (m_loads); the scroll, anchor, edit-mode, save and stepping calls
// are recorded in m_calls.
// Init records the section it stood on (its expanded name) and the data
// it was given. The viewers alive are listed in creation order; each keeps
// its sink until it goes, so a test can call the sink as a viewer would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/orvhighlight.h"
#include "common/gui/orvhtmlbrowser.h"
#include "common/gui/tests/kit/guikit.h"

// The "CLSID" value of a kit viewer section: "{...},OrvTestGuiViewer.dll".
std::string GuiKitViewerClsid();

class ClGuiKitViewer : public ClGuiKitObject,
                       public ISrvGuiObj,
                       public OrvIHtmlBrowser,
                       public OrvIHighlight,
                       public ISrvInitInstance {
public:
    ClGuiKitViewer();
    ~ClGuiKitViewer() override;

    static const std::vector<ClGuiKitViewer*>& Alive();
    // Makes the viewers' windows from now on (none: CreateGui answers null).
    static void SetWindowMaker(std::function<HWND(CREATESTRUCT*)> maker);

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    STDMETHOD(Init)(LPBYTE data, int length) override;

    // ISrvGuiObj
    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) override;
    STDMETHOD_(BOOL, DestroyGui)(CWnd* windowOrView) override;
    STDMETHOD_(void, SetFocus)(HWND gui) override;
    STDMETHOD_(void, OnActivate)() override;
    STDMETHOD_(void, OnDeactivate)() override;
    STDMETHOD_(BOOL, OnIdle)(LONG count) override;
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) override;
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) override;
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND gui) override;
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG* msg, HWND gui) override;

    // OrvIHtmlBrowser
    STDMETHOD(Reserved3)() override { return E_NOTIMPL; }
    STDMETHOD(Load)(LPCSTR path, LPCSTR nameSpace, IStream* stream) override;
    STDMETHOD(SetEventSink)(OrvIHtmlBrowserEvents* sink) override;
    STDMETHOD(GetScrollPos)(LONG* out) override;
    STDMETHOD(SetScrollPos)(const LONG* in) override;
    STDMETHOD(ScrollToAnchor)(LPCSTR name) override;
    STDMETHOD(GetTitle)(CString* out) override;
    STDMETHOD_(BOOL, IsWritable)() override { return FALSE; }
    STDMETHOD(SetEditMode)(BOOL on) override;
    STDMETHOD_(BOOL, GetEditMode)() override { return m_bEditMode; }
    STDMETHOD(IsDirty)() override { return m_bDirty ? S_OK : S_FALSE; }
    STDMETHOD(Save)(IStream* stream) override;
    STDMETHOD(GetSelectionAnchors)(CStringArray* out) override;

    // OrvIHighlight
    STDMETHOD(GetHighlightTags)(const char** open, const char** close) override;
    STDMETHOD(GoToHighlight)(BOOL forward, BOOL stopAtEnd) override;
    STDMETHOD_(BOOL, CanGoToHighlight)(BOOL forward, BOOL stopAtEnd) override;

    ULONG RefCount() const { return Refs(); }
    OrvIHtmlBrowserEvents* Sink() const { return m_pSink; }

    std::vector<std::string> m_calls;
    std::string m_initSection;
    LPBYTE m_initData = nullptr;
    HWND m_focus = nullptr;
    // "path|name space|text" of every Load.
    std::vector<std::string> m_loads;
    bool m_bHasPos = false;
    LONG m_nPos = 0;
    bool m_bEditMode = false;
    bool m_bDirty = false;
    int m_nCurrentStep = -1;  // the selected found word, -1 before the first

private:
    OrvIHtmlBrowserEvents* m_pSink = nullptr;  // one reference
    bool m_bNoBrowser = false;
    bool m_bRefuseSink = false;
    bool m_bFailInitial = false;
    UINT m_nCommand = 0;
    UINT m_nTranslate = 0;
    bool m_bHighlight = false;
    int m_nSteps = 0;
    CString m_strTitle;
    bool m_bHasTitle = false;
    CString m_strAnchors;
};

// The kit viewer server file's class object.
IClassFactory* GuiKitViewerFactory();
