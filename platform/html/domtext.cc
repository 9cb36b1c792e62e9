/*
 * Converts between UTF-8 and the BSTRs of the DOM interfaces, passing lengths explicitly instead
 * of looking for a terminating zero. The BSTRs made here belong to the caller, who frees them.
 */
#include "platform/html/domtext.h"

#include "platform/win/codepage.h"

BSTR BstrFromUtf8(std::string_view utf8)
{
    std::u16string wide = Utf8ToUtf16(utf8);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string Utf8FromBstr(BSTR text)
{
    if (!text)
        return std::string();
    return Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
}

HRESULT ReturnBstr(BSTR* out, std::string_view utf8)
{
    if (!out)
        return E_INVALIDARG;
    *out = BstrFromUtf8(utf8);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnBstrVariant(VARIANT* out, std::string_view utf8)
{
    if (!out)
        return E_INVALIDARG;
    // Initialised before the allocation, so a failure leaves the caller a VT_EMPTY variant.
    VariantInit(out);
    BSTR text = BstrFromUtf8(utf8);
    if (!text)
        return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    out->bstrVal = text;
    return S_OK;
}
