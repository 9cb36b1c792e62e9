// ClTavDirectRef ("Z9-Kq.DbTavDirectRef.1"): the references a document
// makes, as the value object of an attribute bound to the references
// store: a list of the referenced documents (ClTavDirectRefList), one row
// per referenced document (one per reference with "DoNotCompactDocList").
// A folder object has no such list (E_UNEXPECTED).
//
// ClTavDirectRefList is a reference list filled only by Load: from the
// reference items that hold the document, each item's id naming the
// referenced document (its low part the document number, its high part
// the field id's upper half). Its rows' folder handles are the items'
// folders; its clipboard data says it came from a direct-reference list
// (flag 4). It reports the reference list's run-time class. GUI thread
// only.
#pragma once

#include "storage/objects/tavattrib.h"
#include "storage/objects/tavreflist.h"

class ClTavDirectRef : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavDirectRef)

public:
    HRESULT GetValueObject(IUnknown** out) override;
    // Not an HRESULT: 1 when the references store holds the document, 0
    // when not (and for a folder object); E_FAIL without a document id, a
    // base or a references store.
    HRESULT HasValueObject() override;
};

class ClTavDirectRefList : public ClTavRefList {
public:
    // Its data flag: the rows are direct references.
    static constexpr uint32_t kDirectRefFlag = 4;

    // E_NOTIMPL: the list is filled by Load.
    HRESULT Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber) override;
    // The reference item's folder of the row at position; 0 without a
    // references store.
    uint32_t GetDocHandle(int position) override;
    BOOL RenderObjList(BOOL cut, BOOL foldersOnly, STGMEDIUM* medium) override;

    // The documents that document id refers to, from the references store
    // of typeId in base; E_FAIL without a store, without references or
    // when the rows cannot be made.
    HRESULT Load(CAccMultyDB* base, int32_t typeId, const ClDocId& id, int32_t ownerNumber);
};
