// The attributes of one reference of a reference list: their current
// object is the list positioned on the reference (TavRefItem).
//
// ClTavRefAttr, their common base, needs no attribute of the base (Init
// succeeds whatever "TypeId" says), computes its values (IsComputed:
// S_FALSE) and holds the list's TavRefItem with one reference.
// ClTavRefAnchor ("Z9-Kq.DbRefAnchor.1") shows the reference's position
// text; ClTavRefType ("Z9-Kq.DbRefType.1") its type: the reference store's
// caption of the bits, their value and an image 0 to 3 chosen by the same
// tests (cancelling, partly cancelling, changing, informational).
//
// ClTavRefType's GetValue hands out one process-wide record for all its
// objects (tavvaluerecord.h). Without a current reference the texts are
// null, the value E_FAIL and the image -1. GUI thread only.
#pragma once

#include "storage/objects/tavattrib.h"

class ClTavRefAttr : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavRefAttr)

public:
    ClTavRefAttr() = default;
    ~ClTavRefAttr() override;

    BOOL AllowsNoAttribute() override;
    HRESULT IsComputed() override;
    // E_FAIL, keeping the current reference, when object is not a
    // reference list.
    HRESULT SetCurObj(TavCurObj* object) override;

protected:
    TavRefItem* m_pRefItem = nullptr;  // one reference
};

class ClTavRefAnchor : public ClTavRefAttr {
    DECLARE_DYNCREATE(ClTavRefAnchor)

public:
    const char* GetValueText(char separator) override;
};

class ClTavRefType : public ClTavRefAttr {
    DECLARE_DYNCREATE(ClTavRefType)

public:
    const char* GetValueText(char separator) override;
    HRESULT GetValue(const void** out) override;
    int GetImageIndex() override;
};
