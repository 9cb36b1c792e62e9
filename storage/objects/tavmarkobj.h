// ClTavMarkObj: marks on the documents and folders of one base, for the
// GUI: a 32-bit value per object and mark kind, in memory only, for the
// life of the object. The storage makes one (by run-time class) and hands
// out its TavMarks; listeners connect to its TavMarkEvents connection point
// and hear of every new mark.
//
// An object (a TavCurObj) is a folder when its IsFolder answers non-zero:
// its key is the mark kind, its tree store (GetAttrSource) and its folder
// handle (the 32-bit value GetDocId answers for a folder); a folder object
// whose store or handle is 0 has no key. Otherwise it is a document, keyed
// by the kind and its document number (CopyDocId); an object whose
// CopyDocId fails has no key. Rows of one document with different field
// ids therefore share their marks.
//
// Events (dispatch, fired through SfcFireEventV; a sink's failure is
// ignored): 1 DocMarkSet (document number, VT_I4); 2 FolderMarkSet (the
// tree store's address as a pointer-sized number, VT_I8, and the folder
// handle, VT_I4): the listener compares it with its own store pointer.
//
// The object holds the server lock while it lives. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/framework/cmdtarget.h"
#include "platform/framework/connpoint.h"
#include "contracts/tavinterfaces.h"
#include "storage/objects/tavmarkmap.h"

class ClTavMarkObj : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavMarkObj)

public:
    ClTavMarkObj();
    ~ClTavMarkObj() override;

    struct FolderKey {
        uint32_t m_kind;
        ACCESS_DOC_BASE* m_store;
        uint32_t m_handle;
        // handle × store × kind, the store by the low 32 bits of its address.
        uint32_t Hash() const
        {
            const auto store = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_store));
            return (m_handle * store * m_kind) >> 4;
        }
        bool operator==(const FolderKey& other) const = default;
    };
    struct DocKey {
        uint32_t m_kind;
        uint32_t m_number;
        uint32_t Hash() const { return (m_number * m_kind) >> 4; }
        bool operator==(const DocKey& other) const = default;
    };

    // E_FAIL for a null object or one without a key; S_OK without any
    // change when the object has a mark of that kind; else adds the mark,
    // fires its event and answers S_OK.
    HRESULT SetMark(TavCurObj* object, int kind, int value);
    // Non-zero, with the value in out, when the object has a mark of kind.
    BOOL GetMark(TavCurObj* object, int kind, int* out);
    // The object's marks, only those of *kind when kind is not null; no
    // event. E_POINTER for a null object, else S_OK.
    HRESULT RemoveMarks(TavCurObj* object, const int* kind);

    const ClTavMarkMap<FolderKey>& GetFolderMarks() const { return m_folderMarks; }
    const ClTavMarkMap<DocKey>& GetDocMarks() const { return m_docMarks; }

protected:
    BEGIN_INTERFACE_PART(Marks, TavMarks)
        STDMETHOD(SetMark)(TavCurObj* object, int kind, int value) override;
        STDMETHOD_(BOOL, GetMark)(TavCurObj* object, int kind, int* out) override;
        STDMETHOD_(BOOL, IsMarked)(TavCurObj* object, int kind) override;
        STDMETHOD(RemoveMarks)(TavCurObj* object, int* kind) override;
    END_INTERFACE_PART(Marks)

    DECLARE_INTERFACE_MAP()

private:
    // The folder key of a folder object; false when it has none.
    static bool FolderKeyOf(TavCurObj* object, uint32_t kind, FolderKey* key);
    // The document key of any other object; false when it has none.
    static bool DocKeyOf(TavCurObj* object, uint32_t kind, DocKey* key);
    void FireEvent(DISPID dispid, const char* types, ...);

    CConnectionPoint m_xMarkEvents{this, DIID_TavMarkEvents};
    ClTavMarkMap<FolderKey> m_folderMarks;
    ClTavMarkMap<DocKey> m_docMarks;
};
