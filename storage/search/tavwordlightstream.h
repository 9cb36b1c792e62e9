// ClTavHTMLWordLightStream: a document's HTML with the words at given
// positions each wrapped in a begin and an end mark.
//
// Positions are word numbers as the HTML parser counts them (the word
// index's coordinates) in ascending order; zeros are skipped. One word
// callback waits at a time, for the next position: when it fires it marks
// the word and registers the next one. A position at or below the word
// just marked is passed over, so a repeated position marks its word once;
// one below a word already read is never reached and ends the marking.
//
// Re-reading from the start (Rewind) drops the waiting registration and
// waits for the first position again, so every read gives the same bytes.
// The marks are copied at Init; a null mark inserts nothing.
#pragma once

#include "classlib/services/htmlparseriface.h"
#include "common/model/coord.h"
#include "platform/framework/cstring.h"
#include "storage/search/tavlightstream.h"

class ClTavHTMLWordLightStream : public ClTavHTMLLightStream {
    DECLARE_DYNAMIC(ClTavHTMLWordLightStream)

public:
    ClTavHTMLWordLightStream() = default;

    // A new stream initialised with the arguments: its IStream with the
    // only reference in *out and S_OK, or Init's failure and a null *out.
    static HRESULT Create(IStream* source, const A_COORD* positions, const char* beginMark, const char* endMark,
                          IStream** out);

    // E_FAIL for a null source; the parser's creation or registration error.
    HRESULT Init(IStream* source, const A_COORD* positions, const char* beginMark, const char* endMark);
    HRESULT Rewind() override;

private:
    static LONG OnWord(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR value);
    // Waits for the first position from index on that is above after; no
    // registration when none is left.
    HRESULT WaitFrom(IParseText* parser, INT_PTR index, ULONG after);

    CString m_strBegin;
    CString m_strEnd;
    A_COORD m_positions;
    INT_PTR m_nWaited = 0;         // index of the position waited for
    ULONG_PTR m_hWaiting = 0;      // its registration; 0 when none
};
