// The document reference list's fake reference attribute, for its tests
// and its fuzz target.
#pragma once

#include "common/gui/tests/kit/guikit.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "contracts/tavinterfaces.h"

// A reference attribute: bound to a document, slot 14 answers m_hrKind and
// the value object is the list of referenced documents.
class ClRefAttrFake : public ClGuiKitObject, public TavAttr {
public:
    explicit ClRefAttrFake(ClGuiKitDocList* refs) : m_pRefs(refs) {}
    ~ClRefAttrFake() override
    {
        // Gives back the reference taken by the last successful SetCurObj.
        if (m_pBound)
            m_pBound->Release();
    }
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Both accepted ids get the same TavAttr pointer, so the object keeps one COM identity.
        // Any other id leaves the caller's pointer null.
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavAttr))
            return E_NOINTERFACE;
        *out = static_cast<TavAttr*>(this);
        AddRef();
        return S_OK;
    }
    GUIKIT_UNKNOWN()
    STDMETHOD_(int, GetAccess)() override { return 1; }
    STDMETHOD(Flush)() override { return S_OK; }
    STDMETHOD(Undo)() override { return S_OK; }
    STDMETHOD_(LONG, GetTypeId)() override { return 30; }
    STDMETHOD(SetCurObj)(TavCurObj* object) override
    {
        // A null object is refused and the earlier binding stays.
        if (!object)
            return E_INVALIDARG;
        // The new reference is taken before the old one goes. Binding the same object again would
        // otherwise destroy it if the attribute held its last reference.
        object->AddRef();
        if (m_pBound)
            m_pBound->Release();
        m_pBound = object;
        return S_OK;
    }
    STDMETHOD_(const char*, GetValueText)(char) override { return nullptr; }
    STDMETHOD_(const char*, GetDisplayText)(char) override { return nullptr; }
    STDMETHOD(GetValue)(const void**) override { return E_NOTIMPL; }
    STDMETHOD(GetValueObject)(IUnknown** out) override
    {
        *out = nullptr;
        // Without a bound document the list is withheld, so a caller has to call SetCurObj first.
        // The caller's pointer is already null here.
        if (!m_pBound || !m_pRefs)
            return E_FAIL;
        *out = static_cast<TavDList*>(m_pRefs);
        // This reference is the caller's to release; the attribute holds none on the list itself.
        m_pRefs->AddRef();
        return S_OK;
    }
    STDMETHOD(GetValueFolders)(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHOD(SetValueFolders)(DBA_ARRAY*) override { return E_NOTIMPL; }
    // The default of 1 equals S_FALSE, which SUCCEEDED accepts but a comparison with S_OK does
    // not. Tests set m_hrKind to get another answer.
    STDMETHOD(HasValueObject)() override { return m_hrKind; }
    STDMETHOD(SetValueText)(const char*) override { return E_NOTIMPL; }
    STDMETHOD(SetValue)(const void*) override { return E_NOTIMPL; }
    STDMETHOD(GetImageList)(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetImageIndex)() override { return -1; }
    STDMETHOD(GetDecoration)(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(IsComputed)() override { return S_FALSE; }

    ClGuiKitDocList* m_pRefs;        // not counted; null: no value object
    TavCurObj* m_pBound = nullptr;   // one reference
    HRESULT m_hrKind = 1;
};
