// DBW_RECORD: one record type of the dictionary (NAME.DBS), 18 bytes.
// Record type numbers are positions in the record-type table.
//
// OFFSET SIZE MEANING
//   0     2   data file number: the data file that holds the type's records
//   2     4   number of the type's first field in the field table
//   6     2   number of fields of the type (data fields, then link fields)
//   8     4   size in bytes of the link area at the start of the length part
//  12     2   number of data fields (fields 0 .. this - 1)
//  14     2   number of keys over the type (their member link fields follow
//             the uncounted link fields, in key order)
//  16     2   number of link fields, right after the data fields, that the
//             relation count leaves out
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"

struct DBW_RECORD {
    static constexpr uint32_t kSize = 18;
    uint8_t m_bytes[kSize] = {};

    uint16_t DataFile() const { return LeLoad16(m_bytes + 0); }
    uint32_t FirstField() const { return LeLoad32(m_bytes + 2); }
    uint16_t FieldCount() const { return LeLoad16(m_bytes + 6); }
    uint32_t LinkAreaSize() const { return LeLoad32(m_bytes + 8); }
    uint16_t DataFieldCount() const { return LeLoad16(m_bytes + 12); }
    uint16_t KeyCount() const { return LeLoad16(m_bytes + 14); }
    uint16_t UncountedLinks() const { return LeLoad16(m_bytes + 16); }

    void SetDataFile(uint16_t v) { LeStore16(m_bytes + 0, v); }
    void SetFirstField(uint32_t v) { LeStore32(m_bytes + 2, v); }
    void SetFieldCount(uint16_t v) { LeStore16(m_bytes + 6, v); }
    void SetLinkAreaSize(uint32_t v) { LeStore32(m_bytes + 8, v); }
    void SetDataFieldCount(uint16_t v) { LeStore16(m_bytes + 12, v); }
    void SetKeyCount(uint16_t v) { LeStore16(m_bytes + 14, v); }
    void SetUncountedLinks(uint16_t v) { LeStore16(m_bytes + 16, v); }
};
