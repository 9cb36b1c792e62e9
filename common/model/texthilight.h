// The highlight data of the text search control: what a found document
// needs so that its query's words can be found in it again. The search
// forms and query files write it; the control reads it back from stored
// and imported inquiries, so it is read as hostile bytes.
//
//   OFFSET  SIZE  MEANING
//   0       4     refinement flag, little-endian (non-zero: 1, the words
//                 of the headings only; 0: the whole text)
//   4       n     the query text, up to and including its NUL
//   4 + n   4     near distance, little-endian; optional: 6 when fewer
//                 than 4 bytes follow the NUL
//
// Data of 4 bytes or less, or whose text has no NUL inside the data, is
// refused; nothing is read past the data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/model/hilightdata.h"
#include "platform/framework/cstring.h"

struct TAV_TEXT_HILIGHT {
    static constexpr uint32_t kDefaultDistance = 6;

    uint32_t m_nRefine = 0;  // 0 or 1
    CString m_strText;
    uint32_t m_nDistance = kDefaultDistance;
};

// Decodes size bytes at data into out; false (out untouched) when refused.
bool ReadTextHilight(const uint8_t* data, size_t size, TAV_TEXT_HILIGHT* out);

// Replaces out's id and bytes with the encoded form of in (the distance
// always written); false (out unchanged) when it does not fit.
bool WriteTextHilight(LONG id, const TAV_TEXT_HILIGHT& in, ClHilightData* out);
