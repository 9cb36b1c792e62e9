#include "classlib/services/sfccreate.h"

#include "base/comhelp.h"
#include "platform/framework/cmdtarget.h"

HRESULT SfcInitInstance(IUnknown* object, REFIID iid, void** out, LPBYTE data, int length)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!object)
        return E_POINTER;
    if (data != SfcNoInitData()) {
        ISrvInitInstance* init = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init))) && init) {
            HRESULT hr = init->Init(data, length);
            init->Release();
            if (FAILED(hr))
                return E_FAIL;
        }
    }
    if (IsEqualIID(iid, IID_IUnknown)) {
        object->AddRef();
        *out = object;
        return S_OK;
    }
    return object->QueryInterface(iid, out);
}

HRESULT SfcNewInstance(const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid, void** out, LPBYTE data,
                       int length)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CObject* made = runtimeClass ? runtimeClass->CreateObject() : nullptr;
    CCmdTarget* target = DYNAMIC_DOWNCAST(CCmdTarget, made);
    if (!target) {
        delete made;
        return E_OUTOFMEMORY;
    }
    // From here the creation reference (m_dwRef 1) is dropped on every way
    // out, so a failed object goes away through its own final release.
    if (outer) {
        // An aggregated object hands its outer unknown only its inner
        // unknown: any other interface would be counted on the outer and
        // leave the object with no reference of its own.
        if (!target->IsAggregationEnabled() || !IsEqualIID(iid, IID_IUnknown)) {
            target->InternalRelease();
            return CLASS_E_NOAGGREGATION;
        }
        target->SetOuterUnknown(outer);
    }
    if (!target->OnCreateAggregates()) {
        target->InternalRelease();
        return E_OUTOFMEMORY;
    }
    IUnknown* own = outer ? target->GetInnerUnknown() : target->GetInterface(&IID_IUnknown);
    HRESULT hr = own ? SfcInitInstance(own, iid, out, data, length) : E_NOINTERFACE;
    target->InternalRelease();
    return hr;
}

HRESULT SfcCreateInstance(CLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out, LPCSTR serverPath,
                          LPBYTE data, int length)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // Same rule as SfcNewInstance: an aggregated object answers only its
    // inner unknown to its creator.
    if (outer && !IsEqualIID(iid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    IUnknown* object = nullptr;
    HRESULT hr = SrvCreateInstance(clsid, outer, context, IID_IUnknown, reinterpret_cast<void**>(&object), serverPath);
    if (FAILED(hr))
        return hr;
    if (!object)
        return E_UNEXPECTED;
    hr = SfcInitInstance(object, iid, out, data, length);
    object->Release();
    return hr;
}
