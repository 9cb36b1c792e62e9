// Row texts come from bases: any bytes are cut into words, measured at a
// width taken from the first byte and placed for drawing; every word must
// lie inside the text and every line must close.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "guiobjects/shiftmeasure.h"

namespace {

// A font whose bytes have widths 1-16 px, so lines wrap at many places.
class ByteWidths : public CNBTextMeasurer {
public:
    SIZE Measure(const char* text, size_t length) override
    {
        LONG width = 0;
        for (size_t i = 0; i < length; ++i)
            width += 1 + (static_cast<unsigned char>(text[i]) & 15);
        return {width, 16};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int width = data[0] * 4;
    CNBShiftRow row;
    row.m_text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    ByteWidths measurer;
    const int height = MeasureShiftRow(measurer, row, width);
    if (height < 12)
        std::abort();
    for (const CNBShiftWord& word : row.m_words) {
        if (word.m_length == 0 || word.m_offset + word.m_length > row.m_text.size())
            std::abort();
    }
    if (!row.m_words.empty() && row.m_words.back().m_after < kShiftWordLineFeed)
        std::abort();
    if (ShiftWordPositions(row, {0, 0}).size() != row.m_words.size())
        std::abort();
    return 0;
}
