// ClHtmItem: loads an HTML text or stream into a windowless HTML document
// and hands back the document's object model for walking.
//
// Loading is synchronous: the document is parsed by the time LoadFromStream
// returns, so no message loop runs and nothing is waited for. The engine's
// host settings (no applets, no ActiveX controls, download only) have no
// counterpart here: this document runs no script, loads no controls and
// fetches nothing. So the object is only its own IUnknown; it hosts no
// client site and needs no ready-state notification.
//
// The object holds one document at a time (one reference); each load makes
// a new one and drops the previous (documents handed out stay valid while
// their holders keep them). It starts with one reference, its owner's,
// usually a local object that its destructor cleans up; it cannot be
// copied, since copies would release one document twice.
#pragma once

#include "platform/com/objidl.h"
#include "platform/html/htmldom.h"

class ClHtmlDomDocument;

class ClHtmItem : public IUnknown {
public:
    ClHtmItem();
    virtual ~ClHtmItem();
    ClHtmItem(const ClHtmItem&) = delete;
    ClHtmItem& operator=(const ClHtmItem&) = delete;

    // IUnknown answers IUnknown only; any other interface gives E_NOTIMPL.
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // Drops the previous document and makes a new empty one: S_OK or E_FAIL.
    HRESULT CreateInstance();

    // A null out: E_INVALIDARG before anything is made. Otherwise a new
    // document (its failure is returned), the stream read from its start to
    // its end (E_FAIL when it cannot be positioned or read) and parsed;
    // then the document's IHTMLDocument2 into *out and that result.
    HRESULT LoadFromStream(IStream* stream, IHTMLDocument2** out);

    // *out is set to null; the length bytes at data (not copied; they must
    // stay valid during the call) are loaded through a read-only memory
    // stream. Null data with a length, or a length beyond 32 bits:
    // E_INVALIDARG.
    HRESULT LoadFromMemory(void* data, unsigned long length, IHTMLDocument2** out);

private:
    ClHtmlDomDocument* m_document = nullptr;  // one reference, or null
    ULONG m_refCount = 1;
};
