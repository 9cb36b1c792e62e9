// The search window's input forms, a server file of the GUI shell
// (OrvFindForms.so): the text form.
#include "platform/com/serverkit.h"
#include "shell/findforms/textform.h"

namespace {

ClServerCounts g_counts;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ServerGetClassObject<ClOrvTextForm>(g_counts, clsid, kClsidOrvTextForm, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }
