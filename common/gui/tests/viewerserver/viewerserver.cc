// The kit's viewer server file: its class object makes the kit's viewers
// (common/gui/tests/kit/guikitviewer.h). Loaded by name from the
// program's folder, never linked.
#include "common/gui/tests/kit/guikitviewer.h"

extern "C" HRESULT DllGetClassObject(REFCLSID, REFIID iid, void** out)
{
    return GuiKitViewerFactory()->QueryInterface(iid, out);
}

extern "C" HRESULT DllCanUnloadNow()
{
    return S_FALSE;
}
