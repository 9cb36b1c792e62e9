/*
 * Makes XML documents from memory or from a file and checks that they parsed. Both loaders create
 * a document, load it from a VARIANT source and pass it to HandOver, where the parse error code,
 * not the result of the load, decides whether the caller gets the document or it is released. The
 * caller owns what it receives.
 */
#include "classlib/services/sfcxml.h"

#include <cstring>
#include <string>

#include "base/streammem.h"
#include "platform/win/codepage.h"

const char g_sfcXmlLogTemplate[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
    "<?xml-stylesheet href=\"OrvLog.xsl\" type=\"text/xsl\"?>"
    "<LOG VER=\"1.0\" USERCNT=\"0\">\r\n</LOG>";

BSTR AsciiToBSTR(const char* text)
{
    // The whole text is converted: no fixed buffer bounds its length.
    if (!text)
        return nullptr;
    std::u16string wide = AnsiToUtf16(text);
    // The explicit length makes an empty text an allocated empty string, distinct from the null
    // returned for a null text.
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

HRESULT SfcXmlCheckParseError(IXMLDOMDocument* document)
{
    if (!document)
        return E_INVALIDARG;
    IXMLDOMParseError* error = nullptr;
    HRESULT hr = document->get_parseError(&error);
    if (FAILED(hr))
        return hr;
    LONG code = 0;
    hr = error->get_errorCode(&code);
    if (SUCCEEDED(hr) && code != 0) {
        BSTR reason = nullptr;
        error->get_reason(&reason);
        SysFreeString(reason);
    }
    error->Release();
    return FAILED(hr) ? hr : static_cast<HRESULT>(code);
}

HRESULT SfcXmlWaitReady(IXMLDOMDocument* document)
{
    if (!document)
        return E_INVALIDARG;
    LONG state = 0;
    HRESULT hr = document->get_readyState(&state);
    if (FAILED(hr))
        return hr;
    return state == 4 ? S_OK : E_FAIL;
}

namespace {

// Keeps the document in *out when it parsed; releases it otherwise.
HRESULT HandOver(IXMLDOMDocument* document, IXMLDOMDocument** out)
{
    // Comparing with 0 rejects a failed query as well as any parse error code, whatever its sign.
    if (SfcXmlCheckParseError(document) != 0) {
        document->Release();
        return E_FAIL;
    }
    *out = document;
    return S_OK;
}

}  // namespace

HRESULT SfcXmlCreateNewDoc(IXMLDOMDocument** out, const char* text)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!text)
        text = g_sfcXmlLogTemplate;
    IXMLDOMDocument* document = nullptr;
    if (FAILED(CreateXmlDomDocument(&document)))
        return E_FAIL;
    ClStreamMem* stream = new ClStreamMem;
    // The stream only reads the text.
    stream->Create(reinterpret_cast<unsigned char*>(const_cast<char*>(text)),
                   static_cast<ULONG>(std::strlen(text)));
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_UNKNOWN;
    // The VARIANT borrows the stream pointer without AddRef, so it is not cleared afterwards; the
    // Release after the load drops the creator's reference.
    source.punkVal = stream;
    VARIANT_BOOL parsed = VARIANT_FALSE;
    if (SUCCEEDED(document->load(source, &parsed)))
        SfcXmlWaitReady(document);
    stream->Release();
    return HandOver(document, out);
}

HRESULT SfcXmlLoadFromFile(IXMLDOMDocument** out, const char* path)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!path)
        return E_INVALIDARG;
    IXMLDOMDocument* document = nullptr;
    if (FAILED(CreateXmlDomDocument(&document)))
        return E_INVALIDARG;
    // With asynchronous loading, load could return before parsing ended and HandOver would read
    // the error code too early.
    if (FAILED(document->put_async(VARIANT_FALSE))) {
        document->Release();
        return E_FAIL;
    }
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = AsciiToBSTR(path);
    VARIANT_BOOL parsed = VARIANT_FALSE;
    document->load(source, &parsed);
    // Here the VARIANT owns its content, so clearing it frees the path string.
    VariantClear(&source);
    return HandOver(document, out);
}
