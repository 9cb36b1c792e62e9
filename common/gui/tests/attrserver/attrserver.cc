// The kit's attribute server file: its class object makes the kit's
// attributes (common/gui/tests/kit/guikitattr.h). Loaded by name from the
// program's folder, never linked.
#include "common/gui/tests/kit/guikitattr.h"

extern "C" HRESULT DllGetClassObject(REFCLSID, REFIID iid, void** out)
{
    return GuiKitAttrFactory()->QueryInterface(iid, out);
}

extern "C" HRESULT DllCanUnloadNow()
{
    return S_FALSE;
}
