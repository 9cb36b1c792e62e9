/*
 * Implements an object with two interfaces, one that reads a LONG from it and one that passes
 * initialisation data to its OnInit, plus a helper that reads that value from any object.
 */
#include "classlib/services/tests/testvaluetarget.h"

IMPLEMENT_DYNAMIC(ClTestValueTarget, CCmdTarget)
BEGIN_INTERFACE_MAP(ClTestValueTarget, CCmdTarget)
    INTERFACE_PART(ClTestValueTarget, kIidTestValue, Value)
    INTERFACE_PART(ClTestValueTarget, IID_ISrvInitInstance, Init)
END_INTERFACE_MAP()
IMPLEMENT_INTERFACE_UNKNOWN(ClTestValueTarget, Value)
IMPLEMENT_INTERFACE_UNKNOWN(ClTestValueTarget, Init)

HRESULT ClTestValueTarget::XValue::GetValue(LONG* value)
{
    METHOD_PROLOGUE(ClTestValueTarget, Value)
    *value = pThis->m_value;
    return S_OK;
}

HRESULT ClTestValueTarget::XInit::Init(LPBYTE data, int length)
{
    METHOD_PROLOGUE(ClTestValueTarget, Init)
    return pThis->OnInit(data, length);
}

LONG TestValueOf(IUnknown* object)
{
    ITestValue* value = nullptr;
    // An object without the interface reads as 0, which callers can't tell from a stored 0.
    if (FAILED(object->QueryInterface(kIidTestValue, reinterpret_cast<void**>(&value))))
        return 0;
    LONG result = 0;
    value->GetValue(&result);
    value->Release();
    return result;
}
