// What the object tests share: objects of the server made by run-time class
// as the server makes them, and initialised through their ISrvInitInstance.
#pragma once

#include <gtest/gtest.h>

#include "classlib/services/sfccreate.h"
#include "engine/tests/countingstore.h"

namespace tavtest {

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
