/*
 * Reduces a bound attribute to yes or no. Init parses the listed numbers into m_actual, and
 * GetValue tests the document's value list, fetched through the base class, against them.
 * GetValueText is a thin layer over GetValue, so both give the same answer. Init has to run first,
 * because m_actual is empty until then.
 */
#include "storage/objects/tavboolattr.h"

#include <cstdlib>

#include "classlib/services/sfctext.h"
#include "platform/framework/olelock.h"
#include "storage/search/tavvaluescan.h"

IMPLEMENT_DYNCREATE(ClTavBoolAttr, ClTavAttrib)

ClTavBoolAttr::ClTavBoolAttr() { AfxOleLockApp(); }

ClTavBoolAttr::~ClTavBoolAttr() { AfxOleUnlockApp(); }

HRESULT ClTavBoolAttr::Init(LPBYTE data, int length)
{
    const HRESULT hr = ClTavAttrib::Init(data, length);
    if (FAILED(hr))
        return hr;
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    const char* text = nullptr;
    const HRESULT read = ini->GetKeyValue("Actual", &text, nullptr);
    if (FAILED(read))
        return read;
    CStringArray parts;
    SfcParseString(text ? text : "", &parts, ",", " ", FALSE);
    m_actual.clear();
    // Base 0 lets strtoul pick the notation: "10, 0x10, 010" gives 10, 16 and 8. A part that is no
    // number becomes 0 and is kept as a value.
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
        m_actual.push_back(static_cast<uint32_t>(std::strtoul(parts[i], nullptr, 0)));
    return S_OK;
}

BOOL ClTavBoolAttr::AllowsNoAttribute()
{
    return TRUE;
}

HRESULT ClTavBoolAttr::SetCurObj(TavCurObj* object)
{
    const HRESULT hr = ClTavAttrib::SetCurObj(object);
    // Other success codes of the base class are folded into S_OK.
    return FAILED(hr) ? hr : S_OK;
}

HRESULT ClTavBoolAttr::GetValue(const void** out)
{
    if (!out)
        return E_POINTER;
    auto truth = [out](uintptr_t value) { *out = reinterpret_cast<const void*>(value); };
    if (CurrentIsItem()) {
        truth(1);
        return S_OK;
    }
    // The slot is set to 0 before the list is read, so the S_FALSE return below leaves a defined
    // value.
    truth(0);
    const void* list = nullptr;
    // A failed read is not reported; the scan gets a null list instead.
    if (FAILED(ClTavAttrib::GetValue(&list)))
        list = nullptr;
    bool hadValues = false;
    const bool has = TavHasActualValue(static_cast<const uint8_t*>(list), m_actual.data(),
                                       static_cast<int>(m_actual.size()), &hadValues);
    if (!hadValues)
        return S_FALSE;
    truth(has ? 1 : 0);
    return S_OK;
}

const char* ClTavBoolAttr::GetValueText(char)
{
    // Starting from null makes the text "0" even if GetValue leaves the slot alone.
    const void* value = nullptr;
    GetValue(&value);
    return value ? "1" : "0";
}
