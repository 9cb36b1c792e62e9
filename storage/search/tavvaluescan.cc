/*
 * Answers search conditions from byte lists that carry a length and a count in front of their
 * values. TavListElements turns the claimed count into the number of elements that fit, and the
 * other functions walk no further than that. The date and status filters answer 2 or -2, while the
 * value test answers a bool and reports separately whether the list claimed any values.
 */
#include "storage/search/tavvaluescan.h"

#include <algorithm>

#include "engine/attrib/attrvaluelist.h"

uint32_t TavListElements(const uint8_t* list, size_t elementSize, const uint8_t** first)
{
    *first = nullptr;
    if (!list || elementSize == 0)
        return 0;
    // The bytes after the header that the list may own: its length less the
    // count field, never past the engine's buffer.
    const size_t length = std::min<size_t>(AttrListLength(list), kAttrValueBufSize - 4);
    // Without this test the subtraction below would wrap round to a huge size.
    if (length < 4)
        return 0;
    // Division drops a partial last element. A length of 20 with 4-byte elements leaves room for
    // (20 - 4) / 4 = 4, so a claimed count of 9 gives 4.
    const size_t room = (length - 4) / elementSize;
    *first = list + kAttrValueHeader;
    return static_cast<uint32_t>(std::min<size_t>(AttrListCount(list), room));
}

bool TavFirstValue(const uint8_t* list, uint32_t* out)
{
    const uint8_t* value = nullptr;
    if (TavListElements(list, 4, &value) == 0)
        return false;
    *out = LeLoad32(value);
    return true;
}

int TavDateAnswer(const uint8_t* list, const TAV_DATE_RANGE& range)
{
    const uint8_t* value = nullptr;
    const uint32_t count = TavListElements(list, 4, &value);
    const bool fromSet = !range.m_from.IsEmpty();
    const bool toSet = !range.m_to.IsEmpty();
    for (uint32_t i = 0; i < count; ++i, value += 4) {
        const clDATE date(LeLoad32(value));
        if (date.IsEmpty())
            continue;
        // Both ends belong to the range: a date equal to m_to is inside and not outside. With both
        // ends open, any non-empty date is inside and none is outside.
        bool match;
        if (range.m_outOf == 0)
            match = (!fromSet || date.CompareDate(range.m_from) >= 0) && (!toSet || date.CompareDate(range.m_to) <= 0);
        else
            match = (fromSet && date.CompareDate(range.m_from) < 0) || (toSet && date.CompareDate(range.m_to) > 0);
        if (match)
            return 2;
    }
    return -2;
}

int TavStatusAnswer(const uint8_t* list, uint16_t mask)
{
    uint32_t status = 0;
    if (!TavFirstValue(list, &status))
        return -2;
    return (status & mask) != 0 ? 2 : -2;
}

bool TavHasActualValue(const uint8_t* list, const uint32_t* values, int count, bool* hadValues)
{
    *hadValues = false;
    if (!list || AttrListCount(list) == 0)
        return false;
    *hadValues = true;
    const uint32_t length = AttrListLength(list);
    if (length < 4)
        return false;
    // The count is not 0 here, so the division is defined. A length of 28 with 3 values gives
    // elements of 8 bytes, of which the first 4 are compared.
    const size_t elementSize = (length - 4) / AttrListCount(list);
    if (elementSize < 4)
        return false;
    const uint8_t* value = nullptr;
    const uint32_t elements = TavListElements(list, elementSize, &value);
    for (uint32_t i = 0; i < elements; ++i, value += elementSize) {
        const uint32_t first = LeLoad32(value);
        // A negative count is treated as 0, which makes the searched range empty and lets nothing
        // match.
        if (std::find(values, values + std::max(count, 0), first) != values + std::max(count, 0))
            return true;
    }
    return false;
}
