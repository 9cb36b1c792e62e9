// A server file for the highlighter creation tests: serves kClsidTestLight
// (lightserver.h).
#include "common/model/tests/lightserver/lightserver.h"

#include <atomic>

#include "classlib/services/srvinidata.h"
#include "common/model/hilightdata.h"
#include "storage/tavinterfaces.h"

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_alive{0};  // objects, class objects and server locks
std::atomic<long> g_initCalls{0};
const void* g_lastCurrent = nullptr;
LONG g_lastHilightId = 0;

class ClTestLight final : public IPrepLight, public ISrvInitInstance {
public:
    ClTestLight()
    {
        ++g_objects;
        ++g_alive;
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPrepLight))
            *object = static_cast<IPrepLight*>(this);
        else if (IsEqualIID(iid, IID_ISrvInitInstance))
            *object = static_cast<ISrvInitInstance*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --m_refs;
        if (left == 0) {
            delete this;
            --g_objects;
            --g_alive;
        }
        return left;
    }
    STDMETHODIMP Init(LPBYTE, int) override
    {
        ++g_initCalls;
        return S_OK;
    }
    STDMETHODIMP CreateLightStream(IStream*, const char*[2], IStream** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP Prepare(TavCurObj* current, const ClHilightData* data) override
    {
        g_lastCurrent = current;
        g_lastHilightId = data ? data->GetId() : 0;
        return data && data->GetId() == kAcceptedHilightId ? S_OK : E_FAIL;
    }

private:
    std::atomic<ULONG> m_refs{0};
};

class ClTestLightFactory final : public IClassFactory {
public:
    ClTestLightFactory() { ++g_alive; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --m_refs;
        if (left == 0) {
            delete this;
            --g_alive;
        }
        return left;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        ClTestLight* made = new ClTestLight;
        made->AddRef();
        HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        lock ? ++g_alive : --g_alive;
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{0};
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    if (!IsEqualCLSID(clsid, kClsidTestLight))
        return CLASS_E_CLASSNOTAVAILABLE;
    ClTestLightFactory* factory = new ClTestLightFactory;
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

STDAPI DllCanUnloadNow() { return g_alive == 0 ? S_OK : S_FALSE; }

extern "C" void LightServerGetLog(LightServerLog* log)
{
    log->liveObjects = static_cast<LONG>(g_objects);
    log->initCalls = static_cast<LONG>(g_initCalls);
    log->lastCurrent = g_lastCurrent;
    log->lastHilightId = g_lastHilightId;
}
