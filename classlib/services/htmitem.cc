/*
 * Turns HTML bytes into a parsed document and hands out its IHTMLDocument2. A memory load wraps
 * the caller's bytes in a stream and goes on through the stream load, which makes a fresh
 * document, reads the stream into a string and parses that. The reference count and the single
 * held document are the only state.
 */
#include "classlib/services/htmitem.h"

#include <string>

#include "base/streammem.h"
#include "platform/html/domfiles.h"
#include "platform/html/htmldocument.h"

ClHtmItem::ClHtmItem() = default;

ClHtmItem::~ClHtmItem()
{
    if (m_document)
        m_document->Release();
}

HRESULT ClHtmItem::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown))
        return E_NOTIMPL;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
}

ULONG ClHtmItem::AddRef()
{
    return ++m_refCount;
}

ULONG ClHtmItem::Release()
{
    ULONG left = --m_refCount;
    if (left == 0)
        delete this;
    // The count comes from the local copy, since the member is gone once the object has deleted
    // itself.
    return left;
}

HRESULT ClHtmItem::CreateInstance()
{
    if (m_document) {
        m_document->Release();
        m_document = nullptr;
    }
    m_document = ClHtmlDomDocument::Create();
    return m_document ? S_OK : E_FAIL;
}

HRESULT ClHtmItem::LoadFromStream(IStream* stream, IHTMLDocument2** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    HRESULT hr = CreateInstance();
    if (FAILED(hr))
        return hr;
    // Checked after CreateInstance, so a null stream still drops the previous document and leaves
    // a new empty one.
    if (!stream)
        return E_FAIL;
    LARGE_INTEGER start{};
    std::string bytes;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) || FAILED(DomReadStream(stream, &bytes)) ||
        FAILED(m_document->Load(bytes)))
        return E_FAIL;
    return m_document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(out));
}

HRESULT ClHtmItem::LoadFromMemory(void* data, unsigned long length, IHTMLDocument2** out)
{
    if (out)
        *out = nullptr;
    // The stream's positions are 32-bit.
    if ((!data && length) || length > 0xFFFFFFFFul)
        return E_INVALIDARG;
    ClStreamMem* stream = new ClStreamMem;
    if (FAILED(stream->Create(static_cast<unsigned char*>(data), static_cast<ULONG>(length)))) {
        stream->Release();
        return E_FAIL;
    }
    HRESULT hr = LoadFromStream(stream, out);
    // The text was read into a string by now, so the stream can go whatever the load gave.
    stream->Release();
    return hr;
}
