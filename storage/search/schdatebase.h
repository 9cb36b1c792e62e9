// The date search objects and their records.
//
// ClSchDateBase: a filter over one date attribute of the base (made by the
// date control ClTavDate). A document matches when one of its dates lies
// inside the range (or outside it, for an "out of" condition); a document
// without a date never matches, in either mode (tavvaluescan.h).
//
// Condition record of the date controls (TavSchSource slot 4), 12 bytes,
// little-endian, as the inquiry forms hand it over:
//
//   OFFSET  SIZE  MEANING
//   0       4     from: a date (classlib/services/sfcdate.h), 0 = open
//   4       4     to: a date, 0 = open
//   8       4     out of: 0 inside the range, non-zero outside it
//
// Init record of the date search objects (TAV_DATE_SCH_INIT): it holds a
// pointer, so it is passed with length 0 and is no stored quantity.
//
// Dump: "Filter, Date ", "out of " when so, from, " - ", to; dates as
// day.month.year, an open end as the empty text. ISchPersist: no name;
// the archive form is from then to, each its raw 32 bits.
#pragma once

#include <cstdint>

#include "storage/search/schvaluefilter.h"
#include "storage/search/tavvaluescan.h"

static_assert(sizeof(TAV_DATE_RANGE) == 12, "the date condition is 12 bytes");

struct TAV_DATE_SCH_INIT {
    void* m_pStore;  // CAccMultyDB* for the filter, ACCESS_DOC_BASE* (a folder store) for the folder search
    int32_t m_nTypeId;
    TAV_DATE_RANGE m_range;
};

// "<kind>, Date [out of ]<from> - <to>" cut to size - 1 characters.
void TavDumpDateRange(const char* kind, const TAV_DATE_RANGE& range, LPSTR buffer, int size);
// The archive form of a range's dates; E_FAIL when a load is cut.
HRESULT TavSerializeDateRange(CArchive* archive, TAV_DATE_RANGE* range);

class ClSchDateBase : public ClSchValueFilter {
    DECLARE_DYNCREATE(ClSchDateBase)

public:
    HRESULT Init(const void* record) override;
    int Answer(const uint8_t* list) const override;
    void Dump(LPSTR buffer, int size) const override;
    HRESULT Serialize(CArchive* archive) override;

    const TAV_DATE_RANGE& GetRange() const { return m_range; }

private:
    TAV_DATE_RANGE m_range;
};
