// A server file for the GUI-object enumeration tests: serves
// kClsidTestGuiObj (guiobjserver.h).
#include "common/model/tests/guiobjserver/guiobjserver.h"

#include <atomic>

#include "classlib/services/srvinidata.h"
#include "common/model/guiobjenum.h"

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_alive{0};  // objects, class objects and server locks
const void* g_lastInitData = nullptr;

class ClTestGuiObj final : public ISrvInitInstance {
public:
    ClTestGuiObj()
    {
        ++g_objects;
        ++g_alive;
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj) || IsEqualIID(iid, IID_ISrvInitInstance)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0) {
            delete this;
            --g_objects;
            --g_alive;
        }
        return left;
    }
    STDMETHODIMP Init(LPBYTE data, int) override
    {
        g_lastInitData = data;
        return S_OK;
    }

private:
    std::atomic<ULONG> m_refs{0};
};

class ClTestGuiObjFactory final : public IClassFactory {
public:
    ClTestGuiObjFactory() { ++g_alive; }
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
        const ULONG left = --m_refs;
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
        auto* made = new ClTestGuiObj;
        made->AddRef();
        const HRESULT hr = made->QueryInterface(iid, object);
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
    if (!IsEqualCLSID(clsid, kClsidTestGuiObj))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new ClTestGuiObjFactory;
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

STDAPI DllCanUnloadNow() { return g_alive == 0 ? S_OK : S_FALSE; }

extern "C" void GuiObjServerGetLog(GuiObjServerLog* log)
{
    log->liveObjects = static_cast<LONG>(g_objects);
    log->lastInitData = g_lastInitData;
}
