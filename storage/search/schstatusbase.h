// ClSchStatusBase: a filter of the documents whose status (the first value
// of a status attribute, one bit per status) shares a bit with a mask. No
// code of the server makes it; it exists by its run-time class for those
// who name it.
//
// Init record (TAV_STATUS_SCH_INIT, a pointer inside: passed with length
// 0): the base, the attribute's TypeId and the mask, of which the low 16
// bits are kept. The first value is read inside the list's own length
// (tavvaluescan.h); a document without values never matches.
//
// Dump: "Filter, Status %08X" with the mask. ISchPersist: no name; the
// archive form is the 16-bit mask.
#pragma once

#include <cstdint>

#include "storage/search/schvaluefilter.h"

struct TAV_STATUS_SCH_INIT {
    CAccMultyDB* m_pBase;
    int32_t m_nTypeId;
    uint32_t m_nMask;
};

class ClSchStatusBase : public ClSchValueFilter {
    DECLARE_DYNCREATE(ClSchStatusBase)

public:
    HRESULT Init(const void* record) override;
    int Answer(const uint8_t* list) const override;
    void Dump(LPSTR buffer, int size) const override;
    HRESULT Serialize(CArchive* archive) override;

private:
    uint16_t m_nMask = 0;
};
