/*
 * One global object does setup and teardown in its constructor and destructor; class requests go
 * to its factory set, unload queries to the framework's lock count.
 */
#include "storage/tavmodule.h"

#include "classlib/services/srvfactoryset.h"
#include "engine/store/accessdocbase.h"
#include "platform/framework/olelock.h"
#include "storage/tavclassids.h"
#include "storage/tavclasstable.h"
#include "storage/objects/tavioerror.h"

namespace {

// Exists from the server file's load to its unload.
class ClTavModule {
public:
    ClTavModule() : m_factories(TavServedClasses(), g_tavClassIds)
    {
        ACCESS_DOC_BASE::MmSetErrorHook(TavIoErrorHook);
    }
    // The body runs before m_factories is destroyed.
    ~ClTavModule() { ACCESS_DOC_BASE::MmSetErrorHook(nullptr); }
    // A copy's destructor would clear the hook while g_module still lives.
    ClTavModule(const ClTavModule&) = delete;
    ClTavModule& operator=(const ClTavModule&) = delete;

    const ClSrvFactorySet& Factories() const { return m_factories; }

private:
    ClSrvFactorySet m_factories;
};

ClTavModule g_module;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    // Holds this module's framework state until return, so it must stand before the factory call.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return g_module.Factories().GetClassObject(clsid, iid, out);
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
