// Data transfer: named formats with their bytes, offered by a data source
// on the clipboard or in a drag, and read through a data object.
//
// Formats are registered by name (UiRegisterClipboardFormat): one number
// per name in the process, from 0xC000 up, so "OrvCFSTR_ObjList" means
// the same format to every library. A format carries bytes and their
// length, nothing else.
//
// The system clipboard and drags between programs carry each named format
// under its name with the same bytes. Within this process the source's
// own data set is handed over (no copy through the toolkit). Bytes that
// come from another program are outside input: a reader gets exactly the
// bytes the toolkit delivered, with their length, and checks what it
// finds in them. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/cmdtarget.h"
#include "platform/ui/uidroptarget.h"

typedef UINT CLIPFORMAT;

// The format of name (Windows-1251, compared exactly); 0 for a null or
// empty name.
CLIPFORMAT UiRegisterClipboardFormat(const char* name);
// The name of a registered format; "" for any other number.
std::string UiClipboardFormatName(CLIPFORMAT format);

// The formats and bytes of one transfer, in the order they were put.
class ClUiDataSet {
public:
    struct Entry {
        CLIPFORMAT m_format;
        std::vector<BYTE> m_bytes;
    };
    // Puts format's bytes, replacing what it had.
    void Set(CLIPFORMAT format, const void* bytes, size_t size);
    const Entry* Find(CLIPFORMAT format) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

class COleDataSource : public CCmdTarget {
public:
    COleDataSource();
    ~COleDataSource() override;

    // Offers bytes under format (a copy is kept).
    void CacheData(CLIPFORMAT format, const void* bytes, size_t size);
    void Empty();
    // Puts the formats on the system clipboard (replacing its contents);
    // FALSE when the clipboard cannot be opened.
    BOOL SetClipboard();
    // Runs a drag of the formats from the pointer's place; the effect the
    // target chose (within allowed), DROPEFFECT_NONE when none took it.
    DROPEFFECT DoDragDrop(DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

    std::shared_ptr<const ClUiDataSet> DataSet() const { return m_data; }

private:
    std::shared_ptr<ClUiDataSet> m_data;
};

class COleDataObject {
public:
    COleDataObject() = default;

    // The data of a source of this process (kept alive while attached).
    void Attach(std::shared_ptr<const ClUiDataSet> data);
    // The clipboard's formats now: the source itself when this process put
    // it there and it is still there, else the named formats the system
    // clipboard holds, read in full. FALSE when nothing could be read.
    BOOL AttachClipboard();
    void Release();

    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // The bytes of format, or FALSE.
    BOOL GetData(CLIPFORMAT format, std::vector<BYTE>* bytes) const;

private:
    std::shared_ptr<const ClUiDataSet> m_data;
};
