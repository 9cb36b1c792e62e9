/*
 * Packs C varargs, described by a string of type codes, into an array of VARIANTs and invokes an
 * event with it on connected sinks. SfcFireEvent only opens the argument list for SfcFireEventV,
 * which has TakeArgument read each value and then lets SfcForEachSink find the connection point
 * and hand over the sinks one by one. The sinks share one parameter block, so the arguments are
 * converted once however many are connected.
 */
#include "classlib/services/sfcevents.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/codepage.h"

namespace {

// Fills v from the next argument of the given type; FALSE for an unknown type.
bool TakeArgument(VARTYPE type, va_list& params, VARIANT* v)
{
    v->vt = type;
    // By reference, only the caller's pointer is stored, so a sink can write through it into the
    // caller's variable.
    if (type & VT_BYREF) {
        switch (type & ~VT_BYREF) {
        case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BSTR: case VT_DISPATCH: case VT_BOOL:
        case VT_VARIANT: case VT_UNKNOWN:
            v->byref = va_arg(params, void*);
            return true;
        default: return false;
        }
    }
    // Varargs pass integers narrower than int as int, and float as double, so each value is read
    // in its promoted type and then narrowed.
    switch (type) {
    case VT_I2: v->iVal = static_cast<SHORT>(va_arg(params, int)); return true;
    case VT_I4: v->lVal = static_cast<LONG>(va_arg(params, int)); return true;
    case VT_I8: v->llVal = static_cast<LONGLONG>(va_arg(params, long long)); return true;
    case VT_I1: v->cVal = static_cast<CHAR>(va_arg(params, int)); return true;
    case VT_UI1: v->bVal = static_cast<BYTE>(va_arg(params, int)); return true;
    case VT_BOOL: v->boolVal = va_arg(params, int) ? VARIANT_TRUE : VARIANT_FALSE; return true;
    case VT_R4: v->fltVal = static_cast<float>(va_arg(params, double)); return true;
    case VT_R8: v->dblVal = va_arg(params, double); return true;
    // No AddRef: the interface is only lent for the duration of the event.
    case VT_DISPATCH: v->pdispVal = va_arg(params, IDispatch*); return true;
    case VT_UNKNOWN: v->punkVal = va_arg(params, IUnknown*); return true;
    case VT_BSTR: {
        const char* text = va_arg(params, const char*);
        std::u16string wide = AnsiToUtf16(text ? text : "");
        v->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        return true;
    }
    case VT_VARIANT: {
        const VARIANT* given = va_arg(params, const VARIANT*);
        if (!given)
            return false;
        *v = *given;  // shared, not owned: the caller keeps it
        return true;
    }
    default: return false;
    }
}

}  // namespace

HRESULT SfcFireEvent(IConnectionPointContainer* container, REFIID iid, DISPID dispid, const char* paramTypes, ...)
{
    va_list params;
    va_start(params, paramTypes);
    HRESULT hr = SfcFireEventV(container, iid, dispid, paramTypes, params);
    va_end(params);
    return hr;
}

HRESULT SfcForEachSink(IConnectionPointContainer* container, REFIID iid, const std::function<void(IUnknown*)>& visit)
{
    if (!container)
        return E_POINTER;
    IConnectionPoint* point = nullptr;
    HRESULT hr = container->FindConnectionPoint(iid, &point);
    IEnumConnections* connections = nullptr;
    if (SUCCEEDED(hr) && point)
        hr = point->EnumConnections(&connections);
    if (SUCCEEDED(hr) && connections) {
        CONNECTDATA data;
        // Next returns each sink with a reference added, which is released after visit; a visitor
        // that keeps the sink must AddRef it.
        while (connections->Next(1, &data, nullptr) == S_OK) {
            if (data.pUnk) {
                visit(data.pUnk);
                data.pUnk->Release();
            }
        }
        connections->Release();
    }
    if (point)
        point->Release();
    return hr;
}

HRESULT SfcFireEventV(IConnectionPointContainer* container, REFIID iid, DISPID dispid, const char* paramTypes,
                      va_list params)
{
    if (!container)
        return E_POINTER;
    const size_t count = paramTypes ? std::strlen(paramTypes) : 0;
    // The arguments go last-first into the parameter block.
    std::vector<VARIANT> args(count);
    std::vector<BSTR> owned;
    va_list walk;
    // Reading from a copy leaves the caller's params at its own position.
    va_copy(walk, params);
    bool known = true;
    for (size_t i = 0; i < count && known; ++i) {
        // With three parameters, i = 0 fills args[2] and i = 2 fills args[0], the reversed order
        // IDispatch::Invoke expects.
        VARIANT* v = &args[count - 1 - i];
        VariantInit(v);
        // A type code with 0x40 is the by-reference form of the type.
        const uint8_t code = static_cast<uint8_t>(paramTypes[i]);
        // For example "\x43" has the 0x40 bit, leaving 0x03, and becomes VT_BYREF | VT_I4.
        const VARTYPE type = (code & 0x40) ? static_cast<VARTYPE>(VT_BYREF | (code & 0x3F)) : code;
        known = TakeArgument(type, walk, v);
        if (known && v->vt == VT_BSTR)
            owned.push_back(v->bstrVal);
    }
    va_end(walk);

    // After an unknown code the size of that argument is unknown too, so later ones cannot be read
    // and no sink is called.
    HRESULT hr = known ? S_OK : DISP_E_BADVARTYPE;
    if (SUCCEEDED(hr)) {
        DISPPARAMS block = {count ? args.data() : nullptr, nullptr, static_cast<UINT>(count), 0};
        hr = SfcForEachSink(container, iid, [&](IUnknown* connected) {
            IDispatch* sink = nullptr;
            // A sink without IDispatch is passed over, and the result of Invoke is dropped so that
            // one sink cannot keep the event from the next.
            if (SUCCEEDED(connected->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&sink))) && sink) {
                sink->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &block, nullptr, nullptr, nullptr);
                sink->Release();
            }
        });
    }
    for (BSTR text : owned)
        SysFreeString(text);
    return hr;
}
