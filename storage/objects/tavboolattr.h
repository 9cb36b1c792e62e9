// ClTavBoolAttr ("Z9-Kq.DbTavBoolAttr.1"): an attribute kind whose value is
// a truth value: a document has it when one of its values of the bound
// attribute is among those listed under "Actual" (numbers split at commas,
// blanks trimmed, each in C notation: 0x hexadecimal, a leading 0 octal).
// A folder as current object always has it. Init succeeds without a
// matching attribute.
//
// GetValue's out is no value list but the truth value itself, in the
// pointer-sized slot: 0 or 1, zero-extended. A document without values
// gives 0 and S_FALSE. GetValueText gives "1" or "0".
//
// The values of the bound attribute are read inside the list's own length
// (tavvaluescan.h). Holds one more server lock of its own while it lives.
// GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/objects/tavattrib.h"

class ClTavBoolAttr : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavBoolAttr)

public:
    ClTavBoolAttr();
    ~ClTavBoolAttr() override;

    HRESULT Init(LPBYTE data, int length) override;
    BOOL AllowsNoAttribute() override;
    HRESULT SetCurObj(TavCurObj* object) override;
    const char* GetValueText(char separator) override;
    HRESULT GetValue(const void** out) override;

    const std::vector<uint32_t>& GetActualValues() const { return m_actual; }

private:
    std::vector<uint32_t> m_actual;
};
