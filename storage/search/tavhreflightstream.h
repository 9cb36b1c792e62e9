// ClTavHTMLHrefLightStream: a document's HTML with every link that leads
// to a target address wrapped whole ("<a ...>" to "</a>") in a begin and an
// end mark.
//
// A link leads to the target when its HREF, resolved against the
// document's address (ClOrvURL::Combine), has the target's protocol, name
// space and path, ignoring letter case, and the target's anchor is empty or
// equal to the link's, ignoring case; object ids and queries are not
// compared. The parser runs in tags-only mode. A marked link registers a
// callback for the next "</a>", which adds the end mark after it.
//
// Re-reading from the start (Rewind) drops closing registrations still
// waiting, so every read gives the same bytes. The marks are copied at
// Init; a null mark inserts nothing.
#pragma once

#include "classlib/services/htmlparseriface.h"
#include "common/model/orvurl.h"
#include "platform/framework/cstring.h"
#include "storage/search/tavlightstream.h"

class ClTavHTMLHrefLightStream : public ClTavHTMLLightStream {
    DECLARE_DYNAMIC(ClTavHTMLHrefLightStream)

public:
    ClTavHTMLHrefLightStream() = default;

    // A new stream initialised with the arguments: its IStream with the
    // only reference in *out and S_OK, or Init's failure and a null *out.
    static HRESULT Create(IStream* source, const ClOrvURL* documentAddress, const ClOrvURL* targetAddress,
                          const char* beginMark, const char* endMark, IStream** out);

    // E_FAIL for a null source or address; the parser's creation or
    // registration error.
    HRESULT Init(IStream* source, const ClOrvURL* documentAddress, const ClOrvURL* targetAddress,
                 const char* beginMark, const char* endMark);

    // True when a link's address, already resolved, leads to the target.
    bool LeadsToTarget(const ClOrvURL& link) const;

private:
    static LONG OnLink(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR value);
    static LONG OnLinkEnd(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR value);

    CString m_strBegin;
    CString m_strEnd;
    ClOrvURL m_docAddress;
    ClOrvURL m_targetAddress;
};
