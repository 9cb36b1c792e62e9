// The schema of a record database as the base maker reads it: record
// types with their data and link fields, sets and keys (see README.md for
// the text form). Names are Windows-1251 text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ClSchemaField {
    std::string m_name;
    uint8_t m_type = 0;        // DB_FIELD_TYPE
    uint16_t m_maxLength = 0;
    bool m_variable = false;
};

struct ClSchemaLink {
    std::string m_name;
    uint8_t m_kind = 0;        // link kind 14..19
    std::string m_target;      // the set (kinds 14-17) or key (18, 19) it belongs to
    bool m_uncounted = false;
};

struct ClSchemaRecord {
    std::string m_name;
    uint16_t m_file = 0;
    std::vector<ClSchemaField> m_fields;
    std::vector<ClSchemaLink> m_links;  // in declaration order
};

struct ClSchemaSet {
    std::string m_name;
    uint16_t m_file = 0;
};

struct ClSchemaKeyPart {
    std::string m_field;
    bool m_descending = false;
};

struct ClSchemaKey {
    std::string m_name;
    uint16_t m_file = 0;
    bool m_unique = false;
    std::vector<ClSchemaKeyPart> m_parts;
};

// A name of the link vocabulary that carries a key's number: the container
// link that walks from an indexed record back to the owners of the index
// (opened as "key number, owner side") looks its name up there.
struct ClSchemaKeyLink {
    std::string m_name;
    std::string m_key;
};

struct ClSchema {
    uint16_t m_fileCount = 1;
    std::vector<ClSchemaRecord> m_records;
    std::vector<ClSchemaSet> m_sets;
    std::vector<ClSchemaKey> m_keys;
    std::vector<ClSchemaKeyLink> m_keyLinks;
};

// Parses schema text. False with a message naming the line on an error.
bool ClParseSchema(const std::string& text, ClSchema* schema, std::string* error);
