// Data transfer through the system: a data source (platform/com's
// COleDataSource, an IDataObject) put on the clipboard or dragged, and a
// reader (COleDataObject) of whatever a paste or a drop delivers.
//
// Within this process the source itself is handed over: the reader asks
// it for its formats (delayed ones rendered then) and may set data on it,
// so a paste target can answer the source that offered the data. The
// system clipboard and drags between programs carry each named format
// under its name with the same bytes; formats that arrive from another
// program become a new data source of this process holding exactly the
// bytes the toolkit delivered, with their length: a reader checks what it
// finds in them. Main thread only.
#pragma once

#include <vector>

#include "platform/com/oledatasource.h"
#include "platform/ui/uidroptarget.h"

// Puts the source's formats on the system clipboard (replacing its
// contents; delayed formats are rendered now for other programs). The
// clipboard keeps a reference on the source until another copy replaces
// it. FALSE when the clipboard cannot be opened.
BOOL UiSetClipboard(COleDataSource* source);
// OleSetClipboard as the window layer answers it (installed while the
// layer runs): a source of this process goes on the clipboard as above;
// null empties the clipboard of what this process put there, which lets
// its source go. E_FAIL when the clipboard cannot be opened, or for a
// data object that is not a source of this process.
HRESULT UiOleSetClipboard(IDataObject* data);
// Runs a drag of the source's formats from the pointer's place; the effect
// the target chose (within allowed), DROPEFFECT_NONE when none took it.
DROPEFFECT UiDoDragDrop(COleDataSource* source, DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

// The reader of one transfer's data; holds a reference on it while attached.
class COleDataObject {
public:
    COleDataObject() = default;
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;
    ~COleDataObject() { Release(); }

    // Reads data from now on (null: nothing).
    void Attach(IDataObject* data);
    // The clipboard's data now: the source itself when this process put it
    // there and it is still there, else the named formats the system
    // clipboard holds, read in full. FALSE when nothing could be read.
    BOOL AttachClipboard();
    void Release();

    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // The bytes of format, or FALSE.
    BOOL GetData(CLIPFORMAT format, std::vector<BYTE>* bytes) const;
    // The data read (null when none), with a reference for the caller when
    // addRef is TRUE.
    IDataObject* GetIDataObject(BOOL addRef) const;

private:
    IDataObject* m_pData = nullptr;  // one reference
};
