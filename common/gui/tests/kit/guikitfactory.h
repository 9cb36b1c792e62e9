// The class objects of the kit's server files. Each lives as long as the
// process and counts no references; none takes part in aggregation.
#pragma once

#include "platform/com/combase.h"

// What every kit class object shares: its IUnknown, the refusal of
// aggregation and the server lock. Make answers an allowed request.
class ClGuiKitFactoryBase : public IClassFactory {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) final
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return Make(iid, out);
    }
    STDMETHOD(LockServer)(BOOL) override { return S_OK; }

protected:
    ~ClGuiKitFactoryBase() = default;
    // The object asked for, its interface iid in out (null on failure).
    virtual HRESULT Make(REFIID iid, void** out) = 0;
};

// Makes a T (a kit object with one reference, its maker's) and asks it for
// the interface.
template <class T>
class ClGuiKitFactory final : public ClGuiKitFactoryBase {
protected:
    HRESULT Make(REFIID iid, void** out) override
    {
        auto* object = new T;
        HRESULT hr = object->QueryInterface(iid, out);
        object->Release();
        return hr;
    }
};
