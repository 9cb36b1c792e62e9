/*
 * Defines the interface ids and implements BSTR and VARIANT handling. A BSTR points 4 bytes into
 * its malloc block, just past the length, so it has to be freed with SysFreeString and not with
 * free. The variant functions build on this: a variant owns its string or one reference,
 * VariantCopy gives the target its own, and VariantClear gives it back.
 */
#include "platform/com/ocidl.h"

#include <cstdlib>
#include <cstring>

ORV_DEFINE_GUID(IID_IDispatch, 0x00020400, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
ORV_DEFINE_GUID(IID_IConnectionPointContainer, 0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34,
                0x1D, 0x07);
ORV_DEFINE_GUID(IID_IEnumConnectionPoints, 0xB196B285, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
                0x07);
ORV_DEFINE_GUID(IID_IConnectionPoint, 0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
ORV_DEFINE_GUID(IID_IEnumConnections, 0xB196B287, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
ORV_DEFINE_GUID(IID_IPropertyNotifySink, 0x9BFBBC02, 0xEFF1, 0x101A, 0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D,
                0x07);

namespace {

// The byte length sits in the 4 bytes before the text.
uint32_t* LengthField(BSTR text)
{
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // Keeps prefix, text and NUL within 32 bits: the longest length let through, 2147483644, needs
    // 4294967294 bytes in all.
    if (length > (0xFFFFFFFFu - sizeof(uint32_t)) / sizeof(OLECHAR) - 1)
        return nullptr;
    size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
    char* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    BSTR out = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
    *LengthField(out) = static_cast<uint32_t>(bytes);
    if (text)
        std::memcpy(out, text, bytes);
    else
        std::memset(out, 0, bytes);
    // The stored length leaves this NUL out, so a text may hold NULs of its own.
    out[length] = 0;
    return out;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    UINT length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(LengthField(text));
}

UINT SysStringByteLen(BSTR text)
{
    return text ? *LengthField(text) : 0;
}

UINT SysStringLen(BSTR text)
{
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

void VariantInit(VARIANTARG* v)
{
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v)
{
    if (!v)
        return E_INVALIDARG;
    switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_UNKNOWN:
        if (v->punkVal)
            v->punkVal->Release();
        break;
    case VT_DISPATCH:
        if (v->pdispVal)
            v->pdispVal->Release();
        break;
    // By-reference types land here: VT_BYREF with VT_BSTR is 0x4008 and matches no case above.
    default: break;
    }
    // Without the reset a second VariantClear would free the same pointer again.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* target, const VARIANTARG* source)
{
    if (!target || !source)
        return E_INVALIDARG;
    // Clearing the target would otherwise destroy the source before it is copied.
    if (target == source)
        return S_OK;
    VariantClear(target);
    *target = *source;
    switch (source->vt) {
    case VT_BSTR:
        if (source->bstrVal) {
            target->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (!target->bstrVal) {
                // A failed copy leaves VT_EMPTY, not a VT_BSTR whose null would read as empty
                // text.
                VariantInit(target);
                return E_OUTOFMEMORY;
            }
        }
        break;
    case VT_UNKNOWN:
    // One case serves both, as pdispVal shares the union slot and IDispatch derives from IUnknown.
    case VT_DISPATCH:
        if (source->punkVal)
            source->punkVal->AddRef();
        break;
    default: break;
    }
    return S_OK;
}
