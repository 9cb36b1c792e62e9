// Readers of the value lists (engine/attrib/attrvaluelist.h) that the search
// objects and the boolean attribute look into. A list comes from a base
// file through the engine's buffer of kAttrValueBufSize bytes, so its
// count and length are not trusted: an element is read only when it lies
// whole inside the list's own length and inside that buffer. A list that
// claims more values than it holds yields the values it does hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "classlib/services/sfcdate.h"

// The number of whole elements of elementSize bytes that the list holds
// (at most its count); *first the first of them. 0 for a null list or a
// zero element size.
uint32_t TavListElements(const uint8_t* list, size_t elementSize, const uint8_t** first);

// The first 32-bit value of the list; false when it holds none.
bool TavFirstValue(const uint8_t* list, uint32_t* out);

// The date condition of the date search objects: open ends are empty dates.
struct TAV_DATE_RANGE {
    clDATE m_from;
    clDATE m_to;
    int32_t m_outOf = 0;
};

// The answer of the date filter for a list of 4-byte dates: 2 when some
// date lies inside the range (outOf 0) or outside it (else), -2 otherwise.
// An empty date never matches, inside or outside; neither does a null list.
int TavDateAnswer(const uint8_t* list, const TAV_DATE_RANGE& range);

// The answer of the status filter: 2 when the low 16 bits of the first
// value (a 32-bit status) share a bit with mask, else -2 (no first value
// included).
int TavStatusAnswer(const uint8_t* list, uint16_t mask);

// The boolean attribute's test: whether the first 32 bits of some element
// equal one of count values. Elements are (length - 4) / count bytes long;
// an element shorter than 4 bytes is never equal. *hadValues false when the
// list is null or its count is 0.
bool TavHasActualValue(const uint8_t* list, const uint32_t* values, int count, bool* hadValues);
