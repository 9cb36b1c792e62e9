// What a small server file outside the class library repeats, written once:
// the counts that decide DllCanUnloadNow, reference counting for the
// server's objects, a class factory of one class, and handing out an
// interface of a fresh object. The test servers and the compile step use it.
//
// A server file keeps one ClServerCounts in its anonymous namespace and
// hands it to everything it makes; nothing here is shared between server
// files loaded into one process. Its own classes keep their own
// QueryInterface and methods.
#pragma once

#include <atomic>

#include "platform/com/unknwn.h"

// How many of a server's objects are alive, and how many things keep the
// server loaded: its objects, its class objects and its server locks.
struct ClServerCounts {
    std::atomic<long> m_objects{0};
    std::atomic<long> m_alive{0};

    HRESULT CanUnloadNow() const { return m_alive == 0 ? S_OK : S_FALSE; }
};

// Takes one reference on made for the call, asks it for iid and drops the
// reference again: made is deleted when it does not answer iid.
template <class Made>
HRESULT ServerHandOut(Made* made, REFIID iid, void** object)
{
    made->AddRef();
    HRESULT hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
}

// Reference counting for a server object of class Derived that implements
// Interfaces: it counts itself as an object and as keeping the server alive
// from construction until its last Release deletes it.
template <class Derived, class... Interfaces>
class ClServerObject : public Interfaces... {
public:
    explicit ClServerObject(ClServerCounts& counts) : m_counts(counts)
    {
        ++m_counts.m_objects;
        ++m_counts.m_alive;
    }
    ClServerObject(const ClServerObject&) = delete;
    ClServerObject& operator=(const ClServerObject&) = delete;

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0) {
            ClServerCounts& counts = m_counts;
            delete static_cast<Derived*>(this);
            --counts.m_objects;
            --counts.m_alive;
        }
        return left;
    }

protected:
    ~ClServerObject() = default;

private:
    ClServerCounts& m_counts;
    std::atomic<ULONG> m_refs{0};
};

// The class object of Object (constructed from the server's counts): it
// refuses aggregation, and keeps the server loaded while it lives and while
// it is locked. A factory made with a failure gives that failure from every
// CreateInstance instead of an object.
template <class Object>
class ClServerFactory final : public IClassFactory {
public:
    explicit ClServerFactory(ClServerCounts& counts, HRESULT failure = S_OK)
        : m_counts(counts), m_failure(failure)
    {
        ++m_counts.m_alive;
    }
    ClServerFactory(const ClServerFactory&) = delete;
    ClServerFactory& operator=(const ClServerFactory&) = delete;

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
            ClServerCounts& counts = m_counts;
            delete this;
            --counts.m_alive;
        }
        return left;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        *object = nullptr;
        if (FAILED(m_failure))
            return m_failure;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return ServerHandOut(new Object(m_counts), iid, object);
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        lock ? ++m_counts.m_alive : --m_counts.m_alive;
        return S_OK;
    }

private:
    ClServerCounts& m_counts;
    HRESULT m_failure;
    std::atomic<ULONG> m_refs{0};
};

// DllGetClassObject's answer for a server that serves Object as clsid
// served: a new class object of it asked for iid, or CLASS_E_CLASSNOTAVAILABLE
// for any other class. failure as for ClServerFactory.
template <class Object>
HRESULT ServerGetClassObject(ClServerCounts& counts, REFCLSID clsid, REFCLSID served, REFIID iid,
                                 void** object, HRESULT failure = S_OK)
{
    *object = nullptr;
    if (!IsEqualCLSID(clsid, served))
        return CLASS_E_CLASSNOTAVAILABLE;
    return ServerHandOut(new ClServerFactory<Object>(counts, failure), iid, object);
}
