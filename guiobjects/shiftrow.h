// The shift tree's row and word records.
//
// A row is one entry of the control: its icon, caption and a text of any
// length that measuring cuts into words and wraps into lines. A row is
// valid only while the control's row array holds it at its m_index.
//
// Word offsets and lengths are 32-bit: a row text may be longer than 255
// bytes in one word, and such a word is measured and drawn whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `after` values that end a line instead of giving a gap.
constexpr uint8_t kShiftWordLineFeed = 254;  // the text has a line feed right after the word
constexpr uint8_t kShiftWordWrap = 255;      // the line wraps after the word

struct CNBShiftWord {
    uint32_t m_offset = 0;      // first byte in the row text
    int32_t m_width = 0;        // pixel extent in the control's font
    int32_t m_height = 0;
    int32_t m_lineHeight = 0;   // height of the line the word belongs to
    uint32_t m_length = 0;      // bytes
    uint8_t m_after = 0;        // gap to the next word, or one of the two codes above
};

// Row flags.
constexpr uint32_t kShiftRowSelected = 2;
constexpr uint32_t kShiftRowCut = 4;

struct CNBShiftRow {
    int32_t m_kind = 0;
    int32_t m_icon = 0;         // index into the icon image list
    int32_t m_data = 0;
    int32_t m_index = 0;        // position in the row array
    int32_t m_height = -1;      // cached height; -1: measure again
    std::string m_text;         // Windows-1251; may hold line feeds
    std::string m_caption;      // drawn centred under the icon
    uint32_t m_flags = 0;
    std::vector<CNBShiftWord> m_words;  // built from the text on the first measurement

    bool IsSelected() const { return (m_flags & kShiftRowSelected) != 0; }
};
