// A server file for the tests: serves kClsidTestObject (and the failing
// class) through DllGetClassObject, and can be unloaded once no object, no
// class object and no lock is alive.
#include <atomic>

#include "platform/com/tests/testserver/testserver.h"

namespace {

std::atomic<long> g_alive{0};  // objects, class objects and server locks

class ClTestObject final : public ITestValue {
public:
    ClTestObject() { ++g_alive; }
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
    STDMETHODIMP GetValue(LONG* value) override
    {
        *value = kTestValue;
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{0};
};

class ClTestFactory final : public IClassFactory {
public:
    explicit ClTestFactory(bool failing) : m_failing(failing) { ++g_alive; }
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
        if (m_failing)
            return E_OUTOFMEMORY;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        ClTestObject* made = new ClTestObject;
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
    bool m_failing;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    bool failing = IsEqualCLSID(clsid, kClsidTestFailing);
    if (!failing && !IsEqualCLSID(clsid, kClsidTestObject))
        return CLASS_E_CLASSNOTAVAILABLE;
    ClTestFactory* factory = new ClTestFactory(failing);
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

STDAPI DllCanUnloadNow() { return g_alive == 0 ? S_OK : S_FALSE; }
