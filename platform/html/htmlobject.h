// ClHtmlObject<Iface>: what the HTML DOM objects share: the reference count
// (one reference at construction, the creator's) and IDispatch's operations,
// which give E_NOTIMPL because nothing in this DOM is scripted.
#pragma once

#include "platform/com/ocidl.h"

template <class Iface>
class ClHtmlObject : public Iface {
public:
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    STDMETHOD(GetTypeInfoCount)(UINT* count) override { return E_NOTIMPL; }
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return E_NOTIMPL;
    }
    STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override
    {
        return E_NOTIMPL;
    }

protected:
    virtual ~ClHtmlObject() = default;

    // Answers IUnknown, IDispatch and own (the object's interface).
    HRESULT QueryOwn(REFIID iid, REFIID own, void** object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IDispatch) && !IsEqualGUID(iid, own))
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<Iface*>(this);
        return S_OK;
    }

private:
    ULONG m_refs = 1;
};
