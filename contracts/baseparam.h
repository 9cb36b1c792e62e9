// SBaseParam: the base parameters a store exchanges with its callers, kept
// in the store's SYSTEM record. Packed, in this order:
//
// OFFSET SIZE MEANING
//    0     2  first word, untouched by both transfers
//    2     2  project id ("ProjectID")
//    4   100  project name, zero-terminated ("ProjectName")
//  104     4  number of documents ("NumberArt")
//  108     4  number of document records ("NumberFields")
//  112     4  version ("Version"); its bytes are the base's date: day,
//             month, 16-bit year
//  116     4  private version ("VerPrivate")
//  120     2  store type ("TypeDB")
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct SBaseParam {
    uint16_t m_first;
    uint16_t m_projectId;
    char m_projectName[100];
    uint32_t m_numberArt;
    uint32_t m_numberFields;
    uint32_t m_version;
    uint32_t m_verPrivate;
    uint16_t m_typeDb;

    uint8_t GetDay() const { return static_cast<uint8_t>(m_version & 0xFF); }
    uint8_t GetMonth() const { return static_cast<uint8_t>((m_version >> 8) & 0xFF); }
    uint16_t GetYear() const { return static_cast<uint16_t>(m_version >> 16); }
};
#pragma pack(pop)

static_assert(sizeof(SBaseParam) == 122, "the parameters are exchanged packed");
