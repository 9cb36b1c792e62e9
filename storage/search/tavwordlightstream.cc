/*
 * Marks words through a chain of single callbacks. Init copies the positions and WaitFrom
 * registers the first; when reading reaches that word, OnWord inserts the marks, drops its
 * registration and has WaitFrom register the next. The index and handle of the waiting position
 * describe one registration, so they have to change together. Rewind resets the base stream first
 * and then starts the chain again from index 0.
 */
#include "storage/search/tavwordlightstream.h"


IMPLEMENT_DYNAMIC(ClTavHTMLWordLightStream, ClTavHTMLLightStream)

HRESULT ClTavHTMLWordLightStream::Create(IStream* source, const A_COORD* positions, const char* beginMark,
                                         const char* endMark, IStream** out)
{
    auto* stream = new ClTavHTMLWordLightStream;
    return Deliver(stream, stream->Init(source, positions, beginMark, endMark), out);
}

HRESULT ClTavHTMLWordLightStream::Init(IStream* source, const A_COORD* positions, const char* beginMark,
                                       const char* endMark)
{
    if (!source)
        return E_FAIL;
    // The positions are copied, so the caller's array may go after Init. A null array means no
    // callback and no marks.
    m_positions.RemoveAll();
    if (positions)
        m_positions.Append(*positions);
    m_nWaited = 0;
    m_hWaiting = 0;
    IParseText* parser = nullptr;
    HRESULT hr = NewParser(source, &parser);
    if (FAILED(hr))
        return hr;
    if (m_positions.GetSize()) {
        m_strBegin = beginMark;
        m_strEnd = endMark;
        hr = WaitFrom(parser, 0, 0);
        if (FAILED(hr)) {
            parser->Release();
            return hr;
        }
    }
    hr = AttachParser(parser, source);
    if (FAILED(hr))
        return hr;
    return S_OK;
}

HRESULT ClTavHTMLWordLightStream::WaitFrom(IParseText* parser, INT_PTR index, ULONG after)
{
    m_hWaiting = 0;
    const INT_PTR count = m_positions.GetSize();
    // For positions 0, 5, 5, 9 the first call stops at index 1. After word 5 is marked, the search
    // goes on from index 2 with after = 5, passes the second 5 and stops at 9.
    while (index < count && (m_positions[index] == 0 || m_positions[index] <= after))
        ++index;
    m_nWaited = index;
    if (index >= count)
        return S_OK;
    return parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, m_positions[index], &OnWord, this, &m_hWaiting, 0);
}

LONG ClTavHTMLWordLightStream::OnWord(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR)
{
    auto* self = static_cast<ClTavHTMLWordLightStream*>(user);
    HRESULT hr = S_OK;
    if (!self->m_strBegin.IsEmpty())
        hr = parser->InsertBefore(self->m_strBegin);
    if (SUCCEEDED(hr) && !self->m_strEnd.IsEmpty())
        hr = parser->InsertAfter(self->m_strEnd);
    // The registration and its handle stay as they are on failure, so a later Rewind can still
    // drop it.
    if (FAILED(hr))
        return hr;
    // The old registration goes before WaitFrom overwrites the stored handle. The marked position
    // is read as an argument, before WaitFrom moves the index on.
    parser->UnRegisterCallBack(handle);
    return self->WaitFrom(parser, self->m_nWaited + 1, self->m_positions[self->m_nWaited]);
}

HRESULT ClTavHTMLWordLightStream::Rewind()
{
    HRESULT hr = ClTavHTMLLightStream::Rewind();
    if (FAILED(hr))
        return hr;
    IParseText* parser = nullptr;
    hr = m_pOutput->QueryInterface(IID_IParseText, reinterpret_cast<void**>(&parser));
    if (FAILED(hr))
        return hr;
    // A registration still waiting from the last read would mark its word
    // a second time once the new walk reaches it.
    if (m_hWaiting)
        parser->UnRegisterCallBack(m_hWaiting);
    // WaitFrom starts by clearing the stored handle, so the old registration has to be dropped
    // before this call.
    hr = WaitFrom(parser, 0, 0);
    parser->Release();
    return hr;
}
