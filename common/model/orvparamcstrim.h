// ClOrvCStrimParam: a small carrier of a text and a stream. The stream is
// either one handed in (held with one reference) or a read-only memory
// stream over the bytes of the text, made by CreateStream.
//
// The memory stream reads the text's own buffer: whenever the text changes
// the memory stream is bound to the new bytes, so a reader that still holds
// it never reads released memory. Copies read the same bytes from their own
// copy of the text instead of sharing the other's memory stream.
#pragma once

#include "platform/com/objidl.h"
#include "platform/framework/cstring.h"

class ClStreamMem;

class ClOrvCStrimParam {
public:
    ClOrvCStrimParam(LPCSTR name = nullptr, IStream* stream = nullptr);
    ClOrvCStrimParam(const ClOrvCStrimParam& other);
    virtual ~ClOrvCStrimParam();
    virtual ClOrvCStrimParam& operator=(const ClOrvCStrimParam& other);

    // name = the text (null: empty); the held stream is released and a
    // non-null stream is taken with a new reference.
    void Set(LPCSTR name, IStream* stream);
    // A memory stream over the name (a non-null name replaces it first)
    // becomes the held stream; out receives it with a new reference. S_OK,
    // E_POINTER for a null out, E_FAIL when it cannot be made.
    HRESULT CreateStream(IStream** out, LPCSTR name = nullptr);

    // The held stream, no reference added.
    IStream* GetStream() const { return m_pStream; }
    // The memory stream as IUnknown, no reference added; null before CreateStream.
    IUnknown* GetObj() const;
    const CString& GetName() const { return m_strName; }

protected:
    void _Copy(const ClOrvCStrimParam& other);

private:
    void SetName(LPCSTR name);
    void HoldStream(IStream* stream);
    void DropMemStream();

    CString m_strName;
    ClStreamMem* m_pMemStream = nullptr;
    IStream* m_pStream = nullptr;
};
