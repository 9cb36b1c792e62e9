/*
 * Lays out a row's text in three stages that share the row's word records. CutShiftWords finds the
 * words and marks line feeds in m_after, MeasureShiftRow fills in extents, gaps and wrap codes and
 * caches the height, and ShiftWordPositions turns these into drawing points. A row must be
 * measured before its positions are asked for.
 */
#include "guiobjects/shiftmeasure.h"

#include <algorithm>

namespace {

constexpr int kRowPadding = 12;
constexpr int kDrawGapLimit = 25;
// A justified gap never takes a value that reads as a line end.
constexpr int kLargestGap = kShiftWordLineFeed - 1;
constexpr int kCappedGap = 240;

// Shares the free width of a closed line among the gaps between its words,
// from left to right, each gap taking free / gaps left in whole pixels.
void JustifyLine(std::vector<CNBShiftWord>& words, size_t first, size_t last, int textWidth)
{
    int free = textWidth;
    for (size_t i = first; i <= last; ++i)
        free -= words[i].m_width;
    // The last word is left out because its m_after holds the wrap code. With 41 free pixels and
    // three words the gaps are 41 / 2 = 20 and then 21 / 1 = 21, so no pixel is lost to rounding.
    for (size_t i = first; i < last; ++i) {
        int gap = free / static_cast<int>(last - i);
        if (gap > kLargestGap)
            gap = kCappedGap;
        words[i].m_after = static_cast<uint8_t>(std::max(gap, 0));
        free -= gap;
    }
}

void SetLineHeight(std::vector<CNBShiftWord>& words, size_t first, size_t end, int height)
{
    for (size_t i = first; i < end; ++i)
        words[i].m_lineHeight = height;
}

}  // namespace

std::vector<CNBShiftWord> CutShiftWords(const std::string& text)
{
    std::vector<CNBShiftWord> words;
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        // The cast keeps Windows-1251 letters above 127 from turning negative and being taken for
        // blanks.
        if (static_cast<unsigned char>(text[i]) <= 32) {
            ++i;
            continue;
        }
        CNBShiftWord word;
        word.m_offset = static_cast<uint32_t>(i);
        while (i < size && static_cast<unsigned char>(text[i]) > 32)
            ++i;
        word.m_length = static_cast<uint32_t>(i - word.m_offset);
        // Only a line feed touching the word counts. Further ones are skipped as blanks, so
        // "a\n\nb" gives two lines with no empty one between.
        if (i < size && text[i] == '\n')
            word.m_after = kShiftWordLineFeed;
        words.push_back(word);
    }
    return words;
}

int MeasureShiftRow(CNBTextMeasurer& measurer, CNBShiftRow& row, int textWidth)
{
    // The cached height is returned whatever textWidth is, so m_height must be set back to -1 when
    // the width or the font changes.
    if (row.m_height != -1)
        return row.m_height;
    // Words are kept from an earlier measurement, so a changed text needs m_words emptied as well.
    // The line feed codes in them stay valid because gaps are held to 253 or less.
    if (row.m_words.empty())
        row.m_words = CutShiftWords(row.m_text);
    std::vector<CNBShiftWord>& words = row.m_words;

    const SIZE space = measurer.Measure(" ", 1);
    for (CNBShiftWord& word : words) {
        const SIZE extent = measurer.Measure(row.m_text.data() + word.m_offset, word.m_length);
        word.m_width = extent.cx;
        word.m_height = extent.cy;
    }

    // The line being filled: its first word, word count, the sum of the
    // word widths, the width with single spaces and the greatest height.
    int total = 0;
    size_t lineFirst = 0;
    size_t lineCount = 0;
    int lineWidth = 0;
    int lineHeight = 0;
    const size_t count = words.size();
    for (size_t i = 0; i < count; ++i) {
        CNBShiftWord& word = words[i];
        const bool last = i + 1 == count;
        if (word.m_after == kShiftWordLineFeed) {
            lineHeight = std::max(lineHeight, word.m_height);
            total += lineHeight;
            SetLineHeight(words, lineFirst, i + 1, lineHeight);
            lineFirst = i + 1;
            lineCount = 0;
            lineWidth = 0;
            lineHeight = 0;
            continue;
        }
        word.m_after = static_cast<uint8_t>(std::clamp<LONG>(space.cx, 0, kLargestGap));
        // lineWidth already holds a space after each word. With width 100, a space of 5 and words
        // of 40, 40 and 30, it grows to 45 and 90; 90 + 30 is too wide, so the third word wraps
        // and the first gap is stretched to 20.
        const bool fits = lineWidth + word.m_width <= textWidth;
        if (fits && !last) {
            ++lineCount;
            lineWidth += word.m_width + space.cx;
            lineHeight = std::max(lineHeight, word.m_height);
            continue;
        }
        if (lineCount == 0) {
            // Alone on its line: it takes the line even when it overflows.
            total += word.m_height;
            word.m_after = kShiftWordWrap;
            word.m_lineHeight = word.m_height;
            lineFirst = i + 1;
            continue;
        }
        // A last word that does not fit passes through both this block and the next: it first
        // closes the line before it, then forms the final line itself.
        if (!fits) {
            words[i - 1].m_after = kShiftWordWrap;
            total += lineHeight;
            JustifyLine(words, lineFirst, i - 1, textWidth);
            SetLineHeight(words, lineFirst, i - 1, lineHeight);
            lineFirst = i;
            lineCount = 1;
            lineWidth = word.m_width + space.cx;
            lineHeight = word.m_height;
        }
        if (last) {
            // The last line is never justified.
            total += word.m_height;
            word.m_after = kShiftWordWrap;
            SetLineHeight(words, lineFirst, count, std::max(lineHeight, word.m_height));
        }
    }

    int height = total;
    // A text that is empty or all blanks still gets the height of one line.
    if (words.empty())
        height = std::max(lineHeight, static_cast<int>(measurer.Measure("X", 1).cy));
    row.m_height = height + kRowPadding;
    return row.m_height;
}

std::vector<POINT> ShiftWordPositions(const CNBShiftRow& row, POINT origin)
{
    std::vector<POINT> positions;
    positions.reserve(row.m_words.size());
    LONG x = origin.x;
    LONG y = origin.y;
    int gap = kDrawGapLimit;
    int previousLineGap = kDrawGapLimit;
    for (const CNBShiftWord& word : row.m_words) {
        positions.push_back({x, y});
        // Both line-end codes are at or above kShiftWordLineFeed, so this one test keeps them from
        // being drawn as gaps.
        if (word.m_after >= kShiftWordLineFeed) {
            x = origin.x;
            y += word.m_height;
            previousLineGap = gap;
        } else {
            x += word.m_width;
            gap = word.m_after;
            // On the first line a gap of 40 is drawn as 25, the starting value of previousLineGap.
            x += gap <= kDrawGapLimit ? gap : previousLineGap;
        }
    }
    return positions;
}
