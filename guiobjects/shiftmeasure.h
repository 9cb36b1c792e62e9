// Measuring a shift-tree row: cutting its text into words, wrapping and
// justifying the words into lines for an available width, and the
// positions at which drawing puts the words.
//
// Text is measured through CNBTextMeasurer, the extent of a byte run in the
// control's current font; the window gives one over its device context and
// tests give a fixed-width fake.
#pragma once

#include <cstddef>
#include <vector>

#include "guiobjects/shiftrow.h"
#include "platform/win/types.h"

class CNBTextMeasurer {
public:
    virtual ~CNBTextMeasurer() = default;
    // Width and height of length bytes of text in the current font.
    virtual SIZE Measure(const char* text, size_t length) = 0;
};

// Cuts text into words: maximal runs of bytes above 32. A word with a line
// feed right after it ends its line (kShiftWordLineFeed); a carriage return
// before the line feed therefore keeps the line whole.
std::vector<CNBShiftWord> CutShiftWords(const std::string& text);

// The row's height for a text rectangle textWidth wide: a cached height is
// returned at once; otherwise the words are cut (once), measured and laid
// out in lines, every line but the last justified, and the height (the sum
// of the line heights, or one line of "X" for a text without words, plus 12)
// is cached in the row.
int MeasureShiftRow(CNBTextMeasurer& measurer, CNBShiftRow& row, int textWidth);

// Where drawing puts each word of a measured row whose text rectangle
// starts at origin: gaps above 25 pixels are drawn as the previous line's
// gap (25 on the first line), so a sparsely justified line stays short.
std::vector<POINT> ShiftWordPositions(const CNBShiftRow& row, POINT origin);
