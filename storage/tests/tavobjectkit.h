// What the object tests share: a store that counts its references and its
// destruction, standing for a base's attributes store or folder store, and
// objects of the server made by run-time class as the server makes them.
#pragma once

#include <gtest/gtest.h>

#include "classlib/services/sfccreate.h"
#include "engine/accessdocbase.h"

namespace tavtest {

class ClCountingStore : public ACCESS_DOC_BASE {
public:
    explicit ClCountingStore(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~ClCountingStore() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    const char* GetDbName() override { return "Count"; }
    int32_t References()
    {
        const int32_t count = AddRef();
        Release();
        return count;
    }

protected:
    int OpenDb(const char*, ACC_OPEN_FLAG, int32_t) override { return false; }
    int GetNumberFilesDB() override { return 1; }

private:
    int* m_destroyed;
};

// A new object of the class, uninitialised, as iid; null on failure.
template <class Interface>
Interface* NewObject(const CRuntimeClass* runtimeClass, REFIID iid)
{
    void* out = nullptr;
    EXPECT_EQ(SfcNewInstance(runtimeClass, nullptr, iid, &out, SfcNoInitData(), 0), S_OK);
    return static_cast<Interface*>(out);
}

// Init of the object's ISrvInitInstance with length bytes of record.
inline HRESULT InitWith(IUnknown* object, const void* record, int length)
{
    ISrvInitInstance* init = nullptr;
    if (FAILED(object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init))))
        return E_NOINTERFACE;
    const HRESULT hr = init->Init(static_cast<LPBYTE>(const_cast<void*>(record)), length);
    init->Release();
    return hr;
}

}  // namespace tavtest
