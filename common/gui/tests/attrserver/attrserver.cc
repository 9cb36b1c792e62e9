// The kit's attribute server file: its class object makes the kit's
// attributes (common/gui/tests/kit/guikitattr.h), and the classes of the
// served slots hand out what the test serves (guikitserved.h). Loaded by
// name from the program's folder, never linked.
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitserved.h"

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (IClassFactory* served = GuiKitServedFactory(clsid))
        return served->QueryInterface(iid, out);
    return GuiKitAttrFactory()->QueryInterface(iid, out);
}

extern "C" HRESULT DllCanUnloadNow()
{
    return S_FALSE;
}
