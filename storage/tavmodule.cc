#include "storage/tavmodule.h"

#include <cstring>
#include <memory>
#include <vector>

#include "classlib/services/srvfactorybase.h"
#include "engine/accessdocbase.h"
#include "platform/framework/olelock.h"
#include "storage/tavclassids.h"
#include "storage/tavclasstable.h"
#include "storage/tavioerror.h"

namespace {

// Exists from the server file's load to its unload.
class ClTavModule {
public:
    ClTavModule()
    {
        for (const CRuntimeClass* served : TavServedClasses()) {
            for (const TAV_CLASS_ID& id : g_tavClassIds) {
                if (std::strcmp(id.className, served->m_lpszClassName) == 0) {
                    m_factories.push_back(std::make_unique<COleObjectFactory>(
                        id.clsid, const_cast<CRuntimeClass*>(served), FALSE, id.progId));
                    break;
                }
            }
        }
        ACCESS_DOC_BASE::MmSetErrorHook(TavIoErrorHook);
    }
    ~ClTavModule() { ACCESS_DOC_BASE::MmSetErrorHook(nullptr); }
    ClTavModule(const ClTavModule&) = delete;
    ClTavModule& operator=(const ClTavModule&) = delete;

    COleObjectFactory* Find(REFCLSID clsid) const
    {
        for (const auto& factory : m_factories) {
            if (IsEqualCLSID(factory->GetClassID(), clsid))
                return factory.get();
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<COleObjectFactory>> m_factories;
};

ClTavModule g_module;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!out)
        return E_POINTER;
    *out = nullptr;
    COleObjectFactory* factory = g_module.Find(clsid);
    if (!factory)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->ExternalQueryInterface(&iid, out);
}

STDAPI DllCanUnloadNow()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxOleCanExitApp() ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    return E_NOTIMPL;
}

STDAPI DllUnregisterServer()
{
    return S_OK;
}
