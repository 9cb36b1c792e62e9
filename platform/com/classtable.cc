// The process's table of class objects registered at run time, and the
// creation functions that answer from it.
#include <mutex>
#include <vector>

#include "platform/com/combase.h"

namespace {

struct ClRegisteredClass {
    CLSID m_clsid;
    IUnknown* m_object;  // holds one reference while registered
    DWORD m_context;
    DWORD m_cookie;
};

struct ClClassTable {
    std::mutex m_lock;
    std::vector<ClRegisteredClass> m_classes;
    DWORD m_lastCookie = 0;
};

ClClassTable& Table()
{
    static ClClassTable table;
    return table;
}

// The registered object for clsid in one of the contexts, with a reference
// the caller releases; null when there is none.
IUnknown* FindClassObject(REFCLSID clsid, DWORD context)
{
    ClClassTable& table = Table();
    std::lock_guard<std::mutex> guard(table.m_lock);
    for (const ClRegisteredClass& entry : table.m_classes) {
        if (IsEqualCLSID(entry.m_clsid, clsid) && (entry.m_context & context) != 0) {
            entry.m_object->AddRef();
            return entry.m_object;
        }
    }
    return nullptr;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags, DWORD* cookie)
{
    if (object == nullptr || cookie == nullptr)
        return E_INVALIDARG;
    ClClassTable& table = Table();
    object->AddRef();
    std::lock_guard<std::mutex> guard(table.m_lock);
    DWORD next = ++table.m_lastCookie;
    if (next == 0)  // 0 is never a cookie, even after the counter wraps
        next = ++table.m_lastCookie;
    table.m_classes.push_back({clsid, object, context, next});
    *cookie = next;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    IUnknown* revoked = nullptr;
    {
        ClClassTable& table = Table();
        std::lock_guard<std::mutex> guard(table.m_lock);
        for (auto it = table.m_classes.begin(); it != table.m_classes.end(); ++it) {
            if (it->m_cookie == cookie) {
                revoked = it->m_object;
                table.m_classes.erase(it);
                break;
            }
        }
    }
    if (revoked == nullptr)
        return CO_E_OBJNOTREG;
    // Released outside the lock: the object's last release may reach the table again.
    revoked->Release();
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    IUnknown* classObject = FindClassObject(clsid, context);
    if (classObject == nullptr)
        return REGDB_E_CLASSNOTREG;
    HRESULT hr = classObject->QueryInterface(iid, object);
    classObject->Release();
    return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return hr;
}
