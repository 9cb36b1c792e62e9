// ClTavClonType ("Z9-Kq.DbTavClonType.1"): the column of a document list
// that marks the row of the list's owner document. Its current object must
// be a document list (TavDList); the row is current when its document's
// number is the owner's. Current rows read "Текущий документ", value 1 and
// image 0; the others the empty text, value 0 and image 1.
//
// GetValue hands out one process-wide record for every object of the
// class (length 8, count 1, the 4-byte value): the next GetValue of any of
// them changes what an earlier pointer shows. GUI thread only.
#pragma once

#include <cstdint>

#include "storage/objects/tavattrib.h"

class ClTavClonType : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavClonType)

public:
    ClTavClonType() = default;
    ~ClTavClonType() override = default;

    // E_FAIL, keeping the previous current object, when object is not a
    // document list.
    HRESULT SetCurObj(TavCurObj* object) override;
    const char* GetValueText(char separator) override;
    HRESULT GetValue(const void** out) override;
    int GetImageIndex() override;

private:
    bool IsCurrent() const;

    uint32_t m_nOwnerDocNumber = 0;
};
