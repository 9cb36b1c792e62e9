// A server file for the creation tests: serves kClsidInitTestObject, whose
// value records how ISrvInitInstance::Init was called (initserver.h).
#include "classlib/services/tests/initserver/initserver.h"

#include <cstdlib>
#include <cstring>

#include "classlib/services/srvinidata.h"
#include "platform/com/serverkit.h"

namespace {

// Serves one COM class through the standard DLL exports. DllGetClassObject passes g_counts to the
// server kit, and DllCanUnloadNow and InitServerLiveObjects read the same counts. ITestValue and
// ISrvInitInstance are two faces of one object, so what Init stores is what GetValue answers.
ClServerCounts g_counts;

class ClInitTestObject final : public ClServerObject<ClInitTestObject, ITestValue, ISrvInitInstance> {
public:
    using ClServerObject::ClServerObject;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // IUnknown is answered through the ITestValue base each time, as COM wants one identity
        // pointer per object.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kIidTestValue))
            *object = static_cast<ITestValue*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetValue(LONG* value) override
    {
        *value = m_value;
        return S_OK;
    }
    STDMETHODIMP Init(LPBYTE data, int length) override
    {
        if (length == static_cast<int>(sizeof(LONG))) {
            std::memcpy(&m_value, data, sizeof(LONG));
            return S_OK;
        }
        // With length 0 the data is an interface pointer, not bytes; it is used only after the
        // null and length checks.
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        if (!ini || length != 0)
            return E_INVALIDARG;
        LPCSTR text = nullptr;
        // "Fail" is read before "Value", so a failing Init leaves m_value unchanged.
        if (SUCCEEDED(ini->GetKeyValue("Fail", &text, "0")) && std::strcmp(text, "1") == 0)
            return E_FAIL;
        if (FAILED(ini->GetKeyValue("Value", &text, nullptr)) || !text || !*text)
            m_value = kInitValueNoKey;
        else
            m_value = std::atol(text);
        return S_OK;
    }

private:
    LONG m_value = kInitValueNone;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return ServerGetClassObject<ClInitTestObject>(g_counts, clsid, kClsidInitTestObject, iid, object);
}

STDAPI DllCanUnloadNow() { return g_counts.CanUnloadNow(); }

extern "C" LONG InitServerLiveObjects() { return static_cast<LONG>(g_counts.m_objects); }
