// ClSrvObjCreator: the description of one object (by class id from a server
// file, or by run-time class) that keeps the object once made;
// ClSrvObjCreatorArr: a growable array of them that makes each object on
// first demand.
//
// A record holds one counted reference to its object (the interface of
// m_iid) and none to its outer unknown; copies share the object, each with
// its own reference. The initialisation data is not owned.
#pragma once

#include "classlib/services/sfccreate.h"
#include "platform/framework/carray.h"

class ClSrvObjCreator {
public:
    ClSrvObjCreator() { Reset(); }
    ClSrvObjCreator(const ClSrvObjCreator& other) { Copy(other); }
    ClSrvObjCreator& operator=(const ClSrvObjCreator& other);
    ~ClSrvObjCreator() { Destroy(); }

    // The object by class id from m_strServerPath (SfcCreateInstance).
    HRESULT CreateInstance();
    // The object by run-time class (SfcNewInstance).
    HRESULT CreateObj();

    CLSID m_clsid;
    IUnknown* m_pOuter;  // not counted
    DWORD m_dwClsContext;
    IID m_iid;
    CString m_strServerPath;
    IUnknown* m_pObject;  // counted; null until made
    LPBYTE m_pInitData;
    DWORD m_dwInitLength;
    const CRuntimeClass* m_pRuntimeClass;  // null: create by class id

private:
    void Reset();
    void Destroy();
    void Copy(const ClSrvObjCreator& other);
    // Releases an object made before, so a second creation does not leak it.
    void ReleaseObject();
};

class ClSrvObjCreatorArr : public CArray<ClSrvObjCreator, const ClSrvObjCreator&> {
public:
    ClSrvObjCreatorArr() = default;
    ~ClSrvObjCreatorArr() override = default;

    // The object of the record at index, made first when it is not made yet
    // (by run-time class when the record has one, else by class id), with
    // one more reference; null for a bad index or a failed creation.
    IUnknown* GetInterface(INT_PTR index);
};
