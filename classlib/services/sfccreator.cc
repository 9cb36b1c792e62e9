/*
 * Creates COM objects from stored descriptions and keeps each one in its record for reuse. A
 * lookup by index makes the record's object through one of two factory calls on first demand, and
 * later lookups get the kept pointer. Copying, assignment and destruction adjust the reference
 * count around that pointer.
 */
#include "classlib/services/sfccreator.h"

ClSrvObjCreator& ClSrvObjCreator::operator=(const ClSrvObjCreator& other)
{
    // Without this test, assigning a record to itself would release the object and clear the
    // fields before Copy read them.
    if (this != &other) {
        Destroy();
        Copy(other);
    }
    return *this;
}

HRESULT ClSrvObjCreator::CreateInstance()
{
    ReleaseObject();
    return SfcCreateInstance(m_clsid, m_pOuter, m_dwClsContext, m_iid, reinterpret_cast<void**>(&m_pObject),
                             m_strServerPath, m_pInitData, static_cast<int>(m_dwInitLength));
}

HRESULT ClSrvObjCreator::CreateObj()
{
    ReleaseObject();
    return SfcNewInstance(m_pRuntimeClass, m_pOuter, m_iid, reinterpret_cast<void**>(&m_pObject), m_pInitData,
                          static_cast<int>(m_dwInitLength));
}

// Clears the object pointer without releasing it, because the constructor also runs this on fields
// not yet set. With a live object, ReleaseObject must run first, as in Destroy.
void ClSrvObjCreator::Reset()
{
    m_clsid = GUID_NULL;
    m_pOuter = nullptr;
    m_dwClsContext = 0;
    m_iid = GUID_NULL;
    m_strServerPath.Empty();
    m_pObject = nullptr;
    m_pInitData = nullptr;
    m_dwInitLength = 0;
    m_pRuntimeClass = nullptr;
}

void ClSrvObjCreator::Destroy()
{
    ReleaseObject();
    Reset();
}

void ClSrvObjCreator::Copy(const ClSrvObjCreator& other)
{
    m_clsid = other.m_clsid;
    m_pOuter = other.m_pOuter;
    m_dwClsContext = other.m_dwClsContext;
    m_iid = other.m_iid;
    m_strServerPath = other.m_strServerPath;
    m_pObject = other.m_pObject;
    if (m_pObject)
        m_pObject->AddRef();
    m_pInitData = other.m_pInitData;
    m_dwInitLength = other.m_dwInitLength;
    m_pRuntimeClass = other.m_pRuntimeClass;
}

void ClSrvObjCreator::ReleaseObject()
{
    if (m_pObject) {
        m_pObject->Release();
        m_pObject = nullptr;
    }
}

IUnknown* ClSrvObjCreatorArr::GetInterface(INT_PTR index)
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    // Must be a reference, so that the object made below stays in the array's own record.
    ClSrvObjCreator& record = ElementAt(index);
    if (!record.m_pObject) {
        HRESULT hr = record.m_pRuntimeClass ? record.CreateObj() : record.CreateInstance();
        if (FAILED(hr))
            return nullptr;
    }
    if (record.m_pObject)
        record.m_pObject->AddRef();
    return record.m_pObject;
}
