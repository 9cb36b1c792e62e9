// ClOrvPageStream: a read-only memory stream over a page text of its own.
//
// A generated page is handed to the viewer as a stream, and the viewer
// may hold it after its maker has built the next page: so the stream
// keeps its own copy of the text, which nothing changes while the stream
// lives. Made with one reference, the maker's.
#pragma once

#include "base/streammem.h"
#include "platform/framework/cstring.h"

class ClOrvPageStream : public ClStreamMem {
public:
    explicit ClOrvPageStream(const CString& text) : m_strText(text)
    {
        Create(reinterpret_cast<unsigned char*>(const_cast<char*>(m_strText.GetString())),
               static_cast<ULONG>(m_strText.GetLength()));
    }
    ClOrvPageStream(const ClOrvPageStream&) = delete;
    ClOrvPageStream& operator=(const ClOrvPageStream&) = delete;

    const CString& GetText() const { return m_strText; }

private:
    const CString m_strText;
};
