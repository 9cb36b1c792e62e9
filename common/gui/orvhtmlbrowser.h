// The HTML viewer's two interfaces: OrvIHtmlBrowser, through which an HTML
// document GUI object drives the viewer it created from its configuration,
// and OrvIHtmlBrowserEvents, through which the viewer calls the document
// back (page complete, followed links, streams, the page script's
// parameters, closing the window).
//
// The viewer takes the events object with SetEventSink and holds one
// reference to it until it is given another one or goes itself. Texts are
// Windows-1251. Slots follow IUnknown's three in the order declared here;
// the slots marked reserved keep their places and do nothing.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/objidl.h"
#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"

// {F1AF7E20-2A24-11D3-9254-00605203251D}
inline constexpr IID IID_OrvIHtmlBrowserEvents = {
    0xF1AF7E20, 0x2A24, 0x11D3, {0x92, 0x54, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {2AE89790-0EB3-11D3-9233-00605203251D}
inline constexpr IID IID_OrvIHtmlBrowser = {
    0x2AE89790, 0x0EB3, 0x11D3, {0x92, 0x33, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

struct OrvIHtmlBrowserEvents : public IUnknown {
    // 3: the page and everything it refers to has arrived.
    STDMETHOD(OnDocumentComplete)() = 0;
    // 4: the page's item was deactivated.
    STDMETHOD(OnDocumentDeactivate)() = 0;
    // 5: reserved.
    STDMETHOD(Reserved5)() = 0;
    // 6: a link of the page is followed; location is the link's location
    // part ("#name" for a named anchor). 0 or more: the host took the
    // navigation, the viewer does nothing further.
    STDMETHOD(OnNavigate)(LPCSTR address, LPCSTR location, DWORD flags) = 0;
    // 7: the stream of an address, or (null address) the stream the page was
    // made from; *out with a reference, or null.
    STDMETHOD(GetStream)(LPCSTR address, IStream** out) = 0;
    // 8 and 9: reserved.
    STDMETHOD(Reserved8)() = 0;
    STDMETHOD(Reserved9)(void* first, void* second) = 0;
    // 10: the page's script sets a named parameter.
    STDMETHOD(SetParam)(LPCSTR name, LPCSTR value, BOOL flag) = 0;
    // 11: the page's script reads a named parameter into *out (emptied
    // first); nonzero when the host knows the name.
    STDMETHOD_(BOOL, GetParam)(LPCSTR name, CString* out) = 0;
    // 12: the page's script asks for its window to be closed; 0.
    STDMETHOD(CloseWindow)() = 0;
    // 13: a marked named anchor was clicked.
    STDMETHOD(OnAnchorClick)(LPCSTR name) = 0;
};

struct OrvIHtmlBrowser : public IUnknown {
    // 3: reserved; E_NOTIMPL.
    STDMETHOD(Reserved3)() = 0;
    // 4: shows stream as the document at path in name space.
    STDMETHOD(Load)(LPCSTR path, LPCSTR nameSpace, IStream* stream) = 0;
    // 5: the host's callbacks; E_FAIL for null, else the previous sink is
    // released and this one kept with a reference.
    STDMETHOD(SetEventSink)(OrvIHtmlBrowserEvents* sink) = 0;
    // 6, 7: the page's scroll position.
    STDMETHOD(GetScrollPos)(LONG* out) = 0;
    STDMETHOD(SetScrollPos)(const LONG* in) = 0;
    // 8
    STDMETHOD(ScrollToAnchor)(LPCSTR name) = 0;
    // 9: the page's title into *out (emptied first).
    STDMETHOD(GetTitle)(CString* out) = 0;
    // 10: the page's stream was opened for writing.
    STDMETHOD_(BOOL, IsWritable)() = 0;
    // 11, 12: the page's edit mode.
    STDMETHOD(SetEditMode)(BOOL on) = 0;
    STDMETHOD_(BOOL, GetEditMode)() = 0;
    // 13: S_OK when the page was changed, S_FALSE when not.
    STDMETHOD(IsDirty)() = 0;
    // 14: writes the page to stream (null: the stream it came from).
    STDMETHOD(Save)(IStream* stream) = 0;
    // 15: the names of the anchors in the selection.
    STDMETHOD(GetSelectionAnchors)(CStringArray* out) = 0;
};
