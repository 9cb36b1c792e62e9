// IUnknown and IClassFactory.
//
// Interfaces are abstract classes whose virtual functions are declared in the
// order of the interface's slots; they have no virtual destructor, so the
// vtable holds exactly those slots, as COM lays them out.
#pragma once

#include "platform/com/guid.h"
#include "platform/win/hresult.h"

extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;

struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};

// Releases the interface pointer holds, if any, and clears it first, so
// that a release which reaches the holder again finds it empty.
template <class T>
void ComRelease(T*& pointer)
{
    if (pointer) {
        T* held = pointer;
        pointer = nullptr;
        held->Release();
    }
}

// The entry points a server file exports (extern "C", bound by name).
typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID clsid, REFIID iid, void** object);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)();

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI extern "C" HRESULT STDAPICALLTYPE
