// A server file for the creation tests: serves kClsidInitTestObject, whose
// value records how ISrvInitInstance::Init was called (initserver.h).
#include "classlib/services/tests/initserver/initserver.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "classlib/services/srvinidata.h"

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_alive{0};  // objects, class objects and server locks

class ClInitTestObject final : public ITestValue, public ISrvInitInstance {
public:
    ClInitTestObject()
    {
        ++g_objects;
        ++g_alive;
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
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
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        if (!ini || length != 0)
            return E_INVALIDARG;
        LPCSTR text = nullptr;
        if (SUCCEEDED(ini->GetKeyValue("Fail", &text, "0")) && std::strcmp(text, "1") == 0)
            return E_FAIL;
        if (FAILED(ini->GetKeyValue("Value", &text, nullptr)) || !text || !*text)
            m_value = kInitValueNoKey;
        else
            m_value = std::atol(text);
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{0};
    LONG m_value = kInitValueNone;
};

class ClInitTestFactory final : public IClassFactory {
public:
    ClInitTestFactory() { ++g_alive; }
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
        ClInitTestObject* made = new ClInitTestObject;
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
    if (!IsEqualCLSID(clsid, kClsidInitTestObject))
        return CLASS_E_CLASSNOTAVAILABLE;
    ClInitTestFactory* factory = new ClInitTestFactory;
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

STDAPI DllCanUnloadNow() { return g_alive == 0 ? S_OK : S_FALSE; }

extern "C" LONG InitServerLiveObjects() { return static_cast<LONG>(g_objects); }
