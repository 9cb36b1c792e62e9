// A server file for the tests: serves kClsidTestObject (and the failing
// class) through DllGetClassObject, and can be unloaded once no object, no
// class object and no lock is alive.
#include "platform/com/tests/testserver/testserver.h"

#include "platform/com/serverkit.h"

namespace {

ClServerCounts g_counts;

class ClTestObject final : public ClServerObject<ClTestObject, ITestValue> {
public:
    using ClServerObject::ClServerObject;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIidTestValue)) {
            *object = static_cast<ITestValue*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP GetValue(LONG* value) override
    {
        *value = kTestValue;
        return S_OK;
    }
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (IsEqualCLSID(clsid, kClsidTestFailing))
        return ServerGetClassObject<ClTestObject>(g_counts, clsid, kClsidTestFailing, iid, object, E_OUTOFMEMORY);
    return ServerGetClassObject<ClTestObject>(g_counts, clsid, kClsidTestObject, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }
