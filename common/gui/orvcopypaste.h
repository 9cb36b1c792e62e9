// What the list and tree GUI objects share around the storage objects'
// copy-paste interface (OrvCopyPaste).
//
// The interface takes a transfer's data as IDataObject*: the data object
// the window layer's reader holds (OrvDataObject), in this process the
// very data source another view or tree made.
// A refused paste or drop is told to the user with one of four texts
// chosen by the code (OrvShowPasteError).
//
// A caller that takes a selection's data by IUnknown (the binder dialog)
// gets a ClOrvDataObject: a COM object holding the data of a data source,
// read back with OrvDataObjectFrom.
#pragma once

#include <atomic>

#include "platform/com/guid.h"
#include "platform/com/unknwn.h"
#include "platform/ui/uidataobj.h"

// The data data reads; null for null or an empty reader.
inline IDataObject* OrvDataObject(COleDataObject* data)
{
    return data ? data->GetIDataObject(FALSE) : nullptr;
}

// The failed paste's message box (MB_OK, caption "Копирование/перемещение")
// over owner: the folder move refused (0x80040201), a move between bases
// (0x80040202), the target the same as the source (0x80040203), or any
// other failure. Nothing for a success.
void OrvShowPasteError(HWND owner, HRESULT result);

// {5C2B6E1A-3F4D-4B8E-9A61-0D7C2E4F8B13}: the interface id of ClOrvDataObject.
inline constexpr IID IID_ClOrvDataObject = {0x5C2B6E1A, 0x3F4D, 0x4B8E, {0x9A, 0x61, 0x0D, 0x7C, 0x2E, 0x4F, 0x8B, 0x13}};

class ClOrvDataObject : public IUnknown {
public:
    // Made with one reference, the data of source attached.
    explicit ClOrvDataObject(COleDataSource& source) { m_data.Attach(source.GetIDataObject(FALSE)); }
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override;
    COleDataObject* Data() { return &m_data; }

private:
    virtual ~ClOrvDataObject() = default;
    std::atomic<ULONG> m_refs{1};
    COleDataObject m_data;
};

// The data held by a ClOrvDataObject, or null for any other object.
COleDataObject* OrvDataObjectFrom(IUnknown* object);
