/*
 * Gives access by index to a window's tab objects and reads the numbers in their keys. The two
 * number readers differ on text without a number: "abc" is 0xFFFFFFFF for OviReadUnsigned and 0
 * for OviKeyNumber.
 */
#include "shell/docs/ovitabobjects.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "classlib/services/srvenum.h"
#include "classlib/services/srvobjid.h"

ClComHeld<IUnknown> OviTabObject(ISrvEnum* objects, int index)
{
    IUnknown* object = nullptr;
    if (objects == nullptr)
        return nullptr;
    const HRESULT hr = index < 0 ? objects->GetParent(&object) : objects->GetItem(index, &object);
    return ClComHeld<IUnknown>(SUCCEEDED(hr) ? object : nullptr);
}

// Both texts are emptied first, so an object without ISrvObjID does not leave the caller with keys
// of an earlier one.
void OviTabObjectKeys(IUnknown* object, CString* keyA, CString* keyB)
{
    keyA->Empty();
    keyB->Empty();
    ClComHeld<ISrvObjID> names = OviQuery<ISrvObjID>(object, IID_ISrvObjID);
    if (!names)
        return;
    if (LPCSTR text = names->GetClassID())
        *keyA = text;
    if (LPCSTR text = names->GetObjID())
        *keyB = text;
}

DWORD OviReadUnsigned(LPCSTR text)
{
    if (text == nullptr)
        return 0xFFFFFFFFu;
    char* stop = nullptr;
    const unsigned long long value = std::strtoull(text, &stop, 10);
    // "12abc" gives 12, as reading stops at the first non-digit.
    return stop == text ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

int OviKeyNumber(LPCSTR text)
{
    if (text == nullptr)
        return 0;
    const char* at = text;
    while (std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    // Accumulated as a negative number, so that INT_MIN fits as well.
    long long value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 - (*at - '0');
        if (value < INT_MIN)
            return 0;
    }
    // "2147483648" has accumulated to -2147483648, whose positive value does not fit an int, so
    // the result is 0.
    if (!negative && value < -INT_MAX)
        return 0;
    return static_cast<int>(negative ? value : -value);
}
