// ClOrvHtmBrowserSink: the events object that an HTML document GUI object
// (ClOrvGuiHtm) hands to its viewer. It answers OrvIHtmlBrowserEvents only
// and passes every callback to its owner.
//
// Lifetime: a plain COM object with one reference, its maker's; the viewer
// keeps it with a reference of its own and it goes with the last release.
// It keeps the library locked while it lives. Its owner pointer holds no
// reference: owner and sink know each other without counting, and
// whichever goes first tells the other (the owner clears the sink's
// pointer, the sink clears the owner's), so a viewer that keeps the sink
// after the document has gone reaches no freed document: the callbacks
// then do nothing (OnNavigate, GetStream and OnAnchorClick answer E_FAIL,
// GetParam 0, the others 0).
//
// Streams (slot 7): a null address gives the owner's output stream with a
// reference (or null) and 0. An address is read without lower-casing; its
// name space (the owner's own when it names none) is looked up in the
// process's name-space table, whose file storage opens the address's path
// (mode 0x20): the storage's own result comes back, with *out null on
// failure. The path reaches the storage as the address gives it: keeping
// it inside the storage's files is the storage's job.
#pragma once

#include "common/gui/orvhtmlbrowser.h"
#include "platform/framework/cmdtarget.h"

class ClOrvGuiHtm;

class ClOrvHtmBrowserSink : public CCmdTarget {
public:
    explicit ClOrvHtmBrowserSink(ClOrvGuiHtm* owner);
    ~ClOrvHtmBrowserSink() override;

    // The page script's parameters, passed on to the owner.
    virtual void SetParam(LPCSTR name, LPCSTR value, BOOL flag);
    // The owner's text, or null (also without an owner).
    virtual LPCSTR GetParam(LPCSTR name, CString* out);

    // The owner is going: no callback reaches it any more.
    void DetachOwner() { m_pOwner = nullptr; }
    ClOrvGuiHtm* GetOwner() const { return m_pOwner; }
    OrvIHtmlBrowserEvents* GetEvents() { return &m_xBrowserEvents; }

    // The resolution of slot 7 for an owner with that output stream and
    // name space.
    static HRESULT ResolveStream(LPCSTR address, IStream* outStream, LPCSTR ownNameSpace, IStream** out);

protected:
    BEGIN_INTERFACE_PART(BrowserEvents, OrvIHtmlBrowserEvents)
        STDMETHOD(OnDocumentComplete)() override;
        STDMETHOD(OnDocumentDeactivate)() override;
        STDMETHOD(Reserved5)() override;
        STDMETHOD(OnNavigate)(LPCSTR address, LPCSTR location, DWORD flags) override;
        STDMETHOD(GetStream)(LPCSTR address, IStream** out) override;
        STDMETHOD(Reserved8)() override;
        STDMETHOD(Reserved9)(void* first, void* second) override;
        STDMETHOD(SetParam)(LPCSTR name, LPCSTR value, BOOL flag) override;
        STDMETHOD_(BOOL, GetParam)(LPCSTR name, CString* out) override;
        STDMETHOD(CloseWindow)() override;
        STDMETHOD(OnAnchorClick)(LPCSTR name) override;
    END_INTERFACE_PART(BrowserEvents)

    DECLARE_INTERFACE_MAP()

private:
    ClOrvGuiHtm* m_pOwner;  // not counted
};
