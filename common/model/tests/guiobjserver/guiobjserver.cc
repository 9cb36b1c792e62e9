// A server file for the GUI-object enumeration tests: serves
// kClsidTestGuiObj (guiobjserver.h).
#include "common/model/tests/guiobjserver/guiobjserver.h"


#include "classlib/services/srvinidata.h"
#include "common/model/guiobjenum.h"
#include "platform/com/serverkit.h"

namespace {

// One count for the whole server file: it goes to ServerGetClassObject, and both the unload answer
// and the log read it.
ClServerCounts g_counts;
// Only the address is kept, to be compared with what a test passed in; the data may be gone by
// then, so it must not be dereferenced.
const void* g_lastInitData = nullptr;

class ClTestGuiObj final : public ClServerObject<ClTestGuiObj, ISrvInitInstance> {
public:
    using ClServerObject::ClServerObject;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // A request for IID_ISrvGuiObj is answered with the ISrvInitInstance pointer, so only the
        // IUnknown methods may be called through it.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj) || IsEqualIID(iid, IID_ISrvInitInstance)) {
            *object = static_cast<ISrvInitInstance*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP Init(LPBYTE data, int) override
    {
        g_lastInitData = data;
        return S_OK;
    }
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ServerGetClassObject<ClTestGuiObj>(g_counts, clsid, kClsidTestGuiObj, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }

extern "C" void GuiObjServerGetLog(GuiObjServerLog* log)
{
    log->liveObjects = static_cast<LONG>(g_counts.m_objects);
    log->lastInitData = g_lastInitData;
}
