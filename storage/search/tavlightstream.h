// ClTavHTMLLightStream: the base of the highlighting streams. A read-only,
// restartable IStream over a generated stream (the HTML parser's rewritten
// text, read forward only) that keeps the document's source stream for the
// services the view asks of it.
//
// Position rules:
// - Seek only moves the position; the output stream is never touched.
//   SET takes the low 32 bits of the move and refuses a negative one; CUR
//   adds the move as a signed number and refuses a result below 0 or past
//   the largest 32-bit signed position; END is refused with
//   STG_E_INVALIDFUNCTION. A refused Seek keeps the position.
// - Read catches up with the position: behind what was produced it
//   rewinds (the parser starts over from the source's start), ahead of it
//   it reads the difference and drops it. A position beyond the end reads
//   nothing and gives S_FALSE.
//
// A derived stream that marks whole elements registers a callback for each
// marked element's closing tag (WaitForClosing) and lets it go when the tag
// is met (ClosingMet); Rewind drops the registrations still waiting, so
// every read from the start gives the same bytes.
//
// IServiceProvider answers any service through the source stream's
// QueryInterface, so the view reaches the interfaces of the document's own
// stream.
//
// Made with new by a derived class's Create: the caller gets the object's
// IStream holding its only reference. The object keeps the server locked
// while it lives. GUI thread only.
#pragma once

#include <vector>

#include "classlib/services/htmlparseriface.h"
#include "platform/com/objidl.h"
#include "platform/com/readonlystream.h"
#include "platform/com/servprov.h"
#include "platform/framework/cmdtarget.h"

class ClTavHTMLLightStream : public CCmdTarget {
    DECLARE_DYNAMIC(ClTavHTMLLightStream)

public:
    ClTavHTMLLightStream();
    ~ClTavHTMLLightStream() override;

    // Seeks the output stream to its start and forgets what was produced;
    // closing-tag registrations still waiting go. E_FAIL without an output
    // stream; the output's seek error as it is, and then nothing else changes.
    virtual HRESULT Rewind();
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read);
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition);

    LONG GetPosition() const { return m_nPosition; }
    ULONG GetProduced() const { return m_nProduced; }

protected:
    // Hands a stream whose Init gave initResult to out as its IStream with
    // the object's only reference; a failed one is deleted and out is null.
    static HRESULT Deliver(ClTavHTMLLightStream* stream, HRESULT initResult, IStream** out);
    // A new HTML parser over source, in *parser with one reference; the
    // creation's error as it is.
    static HRESULT NewParser(IStream* source, IParseText** parser);
    // Takes the parser's IStream as the output stream and source as the
    // source stream (one reference each), at position 0 with nothing
    // produced and the source at its start; the parser's own reference is
    // released either way.
    HRESULT AttachParser(IParseText* parser, IStream* source);
    // Registers callback (with user) for parser's next closing tag and keeps
    // the registration as waiting; the registration's error as it is.
    HRESULT WaitForClosing(IParseText* parser, LPCSTR tag, SFCPARSECALLBACK callback, void* user);
    // The closing tag of the registration handle was met: it goes, and is
    // no longer waiting. The parser's answer.
    HRESULT ClosingMet(IParseText* parser, ULONG_PTR handle);

    IStream* m_pOutput = nullptr;   // the parser's rewritten text; one reference
    IUnknown* m_pSource = nullptr;  // the document's stream; one reference
    LONG m_nPosition = 0;           // asked by the last Seek or reached by the last Read
    ULONG m_nProduced = 0;          // bytes read so far from the output stream
    std::vector<ULONG_PTR> m_closing;  // closing-tag registrations still waiting

    BEGIN_INTERFACE_PART(Stream, ClReadOnlyStream)
        STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) override;
        STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    END_INTERFACE_PART(Stream)

    BEGIN_INTERFACE_PART(ServiceProvider, IServiceProvider)
        STDMETHOD(QueryService)(REFGUID service, REFIID iid, void** object) override;
    END_INTERFACE_PART(ServiceProvider)

    DECLARE_INTERFACE_MAP()

private:
    // Reads and drops count bytes of the output; false when fewer came.
    bool Skip(ULONG count);
};
