/*
 * Reports failed transfers to the user and recovers transfer data from a plain IUnknown.
 * OrvDataObjectFrom asks for ClOrvDataObject's own interface id, and that answer is what permits
 * the cast back to the class.
 */
#include "common/gui/orvcopypaste.h"

#include "classlib/services/msgboxhook.h"
#include "platform/win/hresult.h"

void OrvShowPasteError(HWND owner, HRESULT result)
{
    if (SUCCEEDED(result))
        return;
    const char* text = "Ошибка копирования/перемещения";
    // HRESULT is signed and these codes have the top bit set, so the comparison is made unsigned.
    switch (static_cast<uint32_t>(result)) {
    case 0x80040201:
        text = "Недопустимое перемещение папок";
        break;
    case 0x80040202:
        text = "Недопустимое перемещение между различными базами документов";
        break;
    case 0x80040203:
        text = "Папка назначения совпадает с источником";
        break;
    default:
        break;
    }
    SfcMessageBox(owner, text, "Копирование/перемещение", MB_OK);
}

HRESULT ClOrvDataObject::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Both ids yield the same IUnknown pointer, which OrvDataObjectFrom relies on when it casts.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ClOrvDataObject))
        return E_NOINTERFACE;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

ULONG ClOrvDataObject::Release()
{
    // Kept in a local, since m_refs no longer exists after the delete.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

COleDataObject* OrvDataObjectFrom(IUnknown* object)
{
    void* found = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_ClOrvDataObject, &found)) || !found)
        return nullptr;
    auto* data = static_cast<ClOrvDataObject*>(static_cast<IUnknown*>(found));
    data->Release();  // the caller's reference keeps it alive
    return data->Data();
}
