// ClTavRefList: a document list whose tree store is the references store:
// its rows are the documents one document refers to (or that refer to
// it), and TavRefItem answers the type bits and the position text of the
// current row's references, which the reference attributes show.
//
// By default every document with several references to it is one row
// whose record handles are all of them (fold 1); SetFold(0) before a load
// makes one row per reference. The type of a row is the OR of its
// references' types, asked of the store once per item and load: the cache
// holds one entry per item (by item number), negative while unknown.
//
// Made by the objects that show a document's references (by run-time
// class; no ProgID), which load it through Init. GUI thread only.
#pragma once

#include <vector>

#include "storage/objects/tavdoclist.h"

class ClTavRefList : public ClTavDocList {
    DECLARE_DYNCREATE(ClTavRefList)

public:
    static constexpr int32_t kUnknownType = static_cast<int32_t>(0x80000000u);

    ClTavRefList();

    // The document list's load, then every type unknown again.
    HRESULT Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber) override;
    // The OR of the reference types of the row at position (cached).
    virtual uint32_t GetRefType(int position);
    // The position text of the row's first reference; null when none.
    virtual const char* GetRefPosition(int position);

    void SetFold(int32_t fold) { m_nFold = fold; }
    // One unknown entry per item of the list.
    void ResetTypeCache();

protected:
    // The store's type bits of one reference record.
    virtual uint32_t ReferenceTypeOf(uint32_t record);

    std::vector<int32_t> m_types;

    BEGIN_INTERFACE_PART(RefItem, TavRefItem)
        STDMETHOD_(DWORD, GetRefType)() override;
        STDMETHOD_(const char*, GetRefPosition)() override;
    END_INTERFACE_PART(RefItem)

    DECLARE_INTERFACE_MAP()
};
