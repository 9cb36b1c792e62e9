// Fuzz target: value lists from base files as the date filter, the status
// filter and the boolean attribute read them. The input's first 12 bytes
// are a date condition, the next 2 a status mask, the next 8 two actual
// values, and the rest the list, placed in a heap block exactly as large
// as the engine's buffer so that a read past it is caught. Every answer
// must be a match or a no-match; a list that holds no whole value matches
// nothing; and a date inside a range cannot also be outside it when the
// list holds one date.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/attrib/attrvaluelist.h"
#include "storage/search/tavvaluescan.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 22)
        return 0;
    TAV_DATE_RANGE range;
    range.m_from = LeLoad32(data);
    range.m_to = LeLoad32(data + 4);
    range.m_outOf = static_cast<int32_t>(LeLoad32(data + 8));
    const uint16_t mask = LeLoad16(data + 12);
    const uint32_t actual[2] = {LeLoad32(data + 14), LeLoad32(data + 18)};
    data += 22;
    size -= 22;

    auto list = std::make_unique<uint8_t[]>(kAttrValueBufSize);
    std::memset(list.get(), 0, kAttrValueBufSize);
    std::memcpy(list.get(), data, size < kAttrValueBufSize ? size : kAttrValueBufSize);

    const uint8_t* first = nullptr;
    const uint32_t dates = TavListElements(list.get(), 4, &first);
    const int answer = TavDateAnswer(list.get(), range);
    if (answer != 2 && answer != -2)
        Fail();
    if (dates == 0 && answer != -2)
        Fail();
    if (dates == 1 && !range.m_from.IsEmpty() && !range.m_to.IsEmpty() && range.m_from <= range.m_to) {
        TAV_DATE_RANGE other = range;
        other.m_outOf = range.m_outOf ? 0 : 1;
        if (answer == 2 && TavDateAnswer(list.get(), other) == 2)
            Fail();
    }

    const int status = TavStatusAnswer(list.get(), mask);
    uint32_t value = 0;
    const bool hasFirst = TavFirstValue(list.get(), &value);
    if (status != (hasFirst && (value & mask) ? 2 : -2))
        Fail();

    bool hadValues = false;
    const bool has = TavHasActualValue(list.get(), actual, 2, &hadValues);
    if (has && !hadValues)
        Fail();
    return 0;
}
