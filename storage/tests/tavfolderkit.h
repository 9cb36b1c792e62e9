// What the folder object's tests share: the attribute kit's base with the
// classifier attribute "Rubric" (13) opened editable, folder objects made
// and initialised on its section as the GUI makes them, a small tree
// built straight into the classifier's store, a sink of the list events,
// and data sources holding hand-made format bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/com/oledatasource.h"
#include "storage/objects/tavfolder.h"
#include "storage/tests/tavattribkit.h"

namespace attribtest {

// Counts the list events it hears.
class ClListSink : public TavListEvents {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_TavListEvents))
            return (*out = nullptr), E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(ListChanged)() override
    {
        ++m_changes;
        return S_OK;
    }
    STDMETHOD(DataObjectReleased)(IDataObject* data) override
    {
        m_released.push_back(data);
        return S_OK;
    }

    ULONG m_refs = 1;
    int m_changes = 0;
    std::vector<IDataObject*> m_released;
};

// A data source that records the performed effects set on it.
class ClRecordingSource : public COleDataSource {
public:
    std::vector<std::vector<BYTE>> m_set;

protected:
    BOOL OnSetData(const FORMATETC*, STGMEDIUM* medium, BOOL) override
    {
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(medium->hGlobal));
        m_set.emplace_back(bytes, bytes + GlobalSize(medium->hGlobal));
        return TRUE;
    }
};

class TavFolderTest : public TavAttribTest {
protected:
    // The base open for editing with the sections "Rubric" (plus more
    // keys) and "Author" (no reference book).
    void OpenWith(const std::string& more = "");
    // A new folder object on the section, Init expected to succeed.
    ClTavFolder* Folder(const std::string& section = "Rubric");
    TavFolderView* View(ClTavFolder* folder);
    OrvCopyPaste* CopyPaste(ClTavFolder* folder);
    ACCESS_FOLDER* Store();
    // A folder named name made under parent in the classifier.
    uint32_t Make(uint32_t parent, const char* name);
    // The names of the folder's sub-folders in stored order.
    std::vector<std::string> Names(uint32_t folder);
    // A data source offering format with bytes (made with one reference, the test's).
    ClRecordingSource* Source(const char* format, const std::vector<BYTE>& bytes);
    // The "OrvCFSTR_ObjList" bytes of the fixture base's classifier.
    std::vector<BYTE> ObjList(uint32_t flags, const std::vector<uint32_t>& folders, int typeId = 13);

    std::vector<ClRecordingSource*> m_sources;
};

}  // namespace attribtest
