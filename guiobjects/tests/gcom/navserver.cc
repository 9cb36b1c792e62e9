// The folder documents' kit server file: its class objects make the kit's
// navigators and folder object (navkit.h). Loaded by name from the
// program's folder, never linked.
#include "guiobjects/tests/gcom/navkit.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    IClassFactory* factory = GuiNavFactory(clsid);
    if (!factory) {
        *out = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory->QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow()
{
    return S_FALSE;
}
