// The GUI objects' test kit: in-memory storage objects that the GUI
// objects talk to through the storage interfaces, with the answers the
// storage objects give (E_FAIL for an index that is not a row, a negative
// current row when none, capabilities 3 or 0, the paste refusals), counting
// their calls and references.
//
// Every kit object is heap-made with one reference (its maker's) and
// deletes itself at the last Release; GuiKitLiveObjects() tells how many
// are alive, so a test can show that everything it made went away.
//
// The model: a list shows GuiKitItem rows; an item is a folder (with a
// folder handle) or a document (with a document number), and carries, per
// attribute TypeId, its values and its image index. Attributes read the
// item that their bound current object stands on.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/model/docid.h"
#include "contracts/tavinterfaces.h"

// The number of kit objects alive.
int GuiKitLiveObjects();

// The base of every kit object: the reference count and the live count.
class ClGuiKitObject {
public:
    ClGuiKitObject();
    virtual ~ClGuiKitObject();
    ClGuiKitObject(const ClGuiKitObject&) = delete;
    ClGuiKitObject& operator=(const ClGuiKitObject&) = delete;

    ULONG KitAddRef() { return ++m_refs; }
    ULONG KitRelease();
    ULONG Refs() const { return m_refs; }

private:
    ULONG m_refs = 1;
};

// AddRef and Release of a kit object with several interface bases.
#define GUIKIT_UNKNOWN()                                          \
    STDMETHOD_(ULONG, AddRef)() override { return KitAddRef(); } \
    STDMETHOD_(ULONG, Release)() override { return KitRelease(); }

struct GuiKitItem {
    bool m_bFolder = false;
    ULONG m_nHandle = 0;  // the folder handle, or the document number
    std::map<LONG, std::vector<std::string>> m_values;  // TypeId -> values
    std::map<LONG, int> m_images;                       // TypeId -> image index
    // A value object (an IStream over this text) for these TypeIds.
    std::map<LONG, std::string> m_objects;
    // A file outside the base (its current object is no base document).
    bool m_bForeign = false;

    static GuiKitItem Folder(ULONG handle, const std::string& name, LONG nameType = 1);
    static GuiKitItem Document(ULONG number, const std::string& name, LONG nameType = 1);
};

// A current object that stands on one item (or none).
class ClGuiKitCursor : public TavCurObj {
public:
    virtual GuiKitItem* KitItem() = 0;

    // TavCurObj over KitItem().
    STDMETHOD_(BOOL, IsFolder)() override;
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return nullptr; }
    // A folder's handle as a pointer; a document's id.
    STDMETHOD_(const ClDocId*, GetDocId)() override;
    STDMETHOD(CopyDocId)(ClDocId* out) override;
    STDMETHOD_(const CString*, GetFileName)() override { return nullptr; }
    STDMETHOD_(BOOL, IsBaseDocument)() override { return KitItem() != nullptr && !KitItem()->m_bForeign; }
    STDMETHOD(AddToBase)(IUnknown*) override { return E_FAIL; }
    STDMETHOD(DeleteFromBase)(IUnknown*) override { return E_FAIL; }

private:
    ClDocId m_id;
};

// A document's own current object, as a list's Clone makes it.
class ClGuiKitDoc : public ClGuiKitObject, public ClGuiKitCursor {
public:
    explicit ClGuiKitDoc(const GuiKitItem& item) : m_item(item) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()
    GuiKitItem* KitItem() override { return &m_item; }
    STDMETHOD(Clone)(void** out) override;

private:
    GuiKitItem m_item;
};
