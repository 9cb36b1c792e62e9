// DBW_SET (16 bytes) and DBW_KEY (24 bytes): a set or a key (index) of the
// dictionary (NAME.DBS). A key starts with the 16 bytes of a set.
//
// OFFSET SIZE MEANING
//   0     2   data file number that holds the set's nodes (a key's B-tree pages)
//   2     2   not read by the engine
//   4     4   index of the first participant entry of list A
//   8     2   number of entries of list A
//  10     4   index of the first participant entry of list B
//  14     2   number of entries of list B
//  -- DBW_KEY only --
//  16     4   index of the key's first key component entry
//  20     2   number of key components
//  22     2   uniqueness: not 0 when a key value may occur only once
//
// A set's list A holds its member types and list B its owner types. A
// key's list A holds the types that keep an index root (link kind 18); its
// list B the types whose records are indexed (link kind 19), from whose
// fields the key components are taken.
#pragma once

#include <cstdint>

#include "platform/win/lebytes.h"

struct DBW_SET {
    static constexpr uint32_t kSize = 16;
    uint8_t m_bytes[kSize] = {};

    uint16_t DataFile() const { return LeLoad16(m_bytes + 0); }
    uint32_t FirstA() const { return LeLoad32(m_bytes + 4); }
    uint16_t CountA() const { return LeLoad16(m_bytes + 8); }
    uint32_t FirstB() const { return LeLoad32(m_bytes + 10); }
    uint16_t CountB() const { return LeLoad16(m_bytes + 14); }

    void SetDataFile(uint16_t v) { LeStore16(m_bytes + 0, v); }
    void SetListA(uint32_t first, uint16_t count) { LeStore32(m_bytes + 4, first), LeStore16(m_bytes + 8, count); }
    void SetListB(uint32_t first, uint16_t count) { LeStore32(m_bytes + 10, first), LeStore16(m_bytes + 14, count); }
};

struct DBW_KEY {
    static constexpr uint32_t kSize = 24;
    uint8_t m_bytes[kSize] = {};

    // The leading 16 bytes, read as a set.
    DBW_SET AsSet() const
    {
        DBW_SET set;
        for (uint32_t i = 0; i < DBW_SET::kSize; ++i)
            set.m_bytes[i] = m_bytes[i];
        return set;
    }
    uint32_t FirstPart() const { return LeLoad32(m_bytes + 16); }
    uint16_t PartCount() const { return LeLoad16(m_bytes + 20); }
    uint16_t Unique() const { return LeLoad16(m_bytes + 22); }

    void SetAsSet(const DBW_SET& set)
    {
        for (uint32_t i = 0; i < DBW_SET::kSize; ++i)
            m_bytes[i] = set.m_bytes[i];
    }
    void SetParts(uint32_t first, uint16_t count) { LeStore32(m_bytes + 16, first), LeStore16(m_bytes + 20, count); }
    void SetUnique(uint16_t v) { LeStore16(m_bytes + 22, v); }
};
