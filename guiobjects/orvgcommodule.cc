// The GUI objects server file (OrvGCom.so): a class factory for every
// served class of the class table, made when the file is loaded and
// destroyed when it is unloaded, and the four exported entry points.
//
// Nothing is registered anywhere: objects are made by class id from the
// configuration, uninitialised (the creator then initialises them through
// ISrvInitInstance). The server may be unloaded when no application lock
// is held (folder documents and the other objects that keep the server
// hold one while they live; so do LockServer calls) and no caller holds
// one of its class factories.
#include "classlib/services/srvfactoryset.h"
#include "guiobjects/orvgcomclasses.h"
#include "platform/framework/olelock.h"

namespace {

const ClSrvFactorySet g_factories(OrvGComServedClasses(), g_orvGComClassIds);

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return g_factories.GetClassObject(clsid, iid, out);
}

STDAPI DllCanUnloadNow()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxOleCanExitApp() && !g_factories.IsHeld() ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    return E_NOTIMPL;
}

STDAPI DllUnregisterServer()
{
    return S_OK;
}
