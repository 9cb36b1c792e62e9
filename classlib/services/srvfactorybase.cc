/*
 * Makes factories findable by class id in two independent ways. Construction puts a factory on a
 * mutex-guarded list that AfxDllGetClassObject searches, while Register enters it in COM's class
 * table and keeps the cookie that Revoke needs. Both ways lead to the nested class factory, whose
 * CreateInstance makes objects from the stored run-time class.
 */
#include "classlib/services/srvfactorybase.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "classlib/services/sfccreate.h"
#include "platform/com/combase.h"
#include "platform/framework/olelock.h"

namespace {

// Factories of every loaded library; a factory leaves at destruction.
struct ClFactoryList {
    std::mutex m_lock;
    std::vector<COleObjectFactory*> m_factories;
};

ClFactoryList& Factories()
{
    // Built on first use, so factories that are static objects can join during start-up in any
    // order. As the list is complete before the first factory's constructor ends, it is also
    // destroyed after such static factories.
    static ClFactoryList list;
    return list;
}

}  // namespace

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
    INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(COleObjectFactory, ClassFactory)

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* runtimeClass, BOOL multiInstance,
                                     LPCSTR progId)
    : m_clsid(clsid), m_pRuntimeClass(runtimeClass), m_bMultiInstance(multiInstance),
      m_strProgID(progId ? progId : "")
{
    ClFactoryList& list = Factories();
    std::lock_guard<std::mutex> guard(list.m_lock);
    list.m_factories.push_back(this);
}

COleObjectFactory::~COleObjectFactory()
{
    // The class table must let go of m_xClassFactory before the memory it lies in disappears.
    Revoke();
    ClFactoryList& list = Factories();
    std::lock_guard<std::mutex> guard(list.m_lock);
    list.m_factories.erase(std::remove(list.m_factories.begin(), list.m_factories.end(), this),
                           list.m_factories.end());
}

BOOL COleObjectFactory::Register()
{
    // A second registration would overwrite the cookie, and the first could then no longer be
    // revoked.
    if (m_dwRegister != 0)
        return FALSE;
    DWORD cookie = 0;
    HRESULT hr = CoRegisterClassObject(m_clsid, &m_xClassFactory, CLSCTX_LOCAL_SERVER,
                                       m_bMultiInstance ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE, &cookie);
    if (FAILED(hr))
        return FALSE;
    m_dwRegister = cookie;
    return TRUE;
}

void COleObjectFactory::Revoke()
{
    if (m_dwRegister != 0) {
        CoRevokeClassObject(m_dwRegister);
        // With the cookie cleared, another Revoke does nothing and Register may be called again.
        m_dwRegister = 0;
    }
}

HRESULT COleObjectFactory::XClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
    return SfcNewInstance(pThis->m_pRuntimeClass, outer, iid, object, SfcNoInitData(), 0);
}

HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL lock)
{
    if (lock)
        AfxOleLockApp();
    else
        AfxOleUnlockApp();
    return S_OK;
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ClFactoryList& list = Factories();
    std::lock_guard<std::mutex> guard(list.m_lock);
    for (COleObjectFactory* factory : list.m_factories) {
        // If two factories share a class id, the one constructed first answers.
        if (IsEqualCLSID(factory->GetClassID(), clsid))
            return factory->ExternalQueryInterface(&iid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}
