// Compiles a schema to the bytes of NAME.DBS and NAME.DBV, with every
// derived value the engine reads:
//  - data fields in declaration order; a field has a fixed position (flag
//    bit 0, its offset in the data part) while every field before it has a
//    fixed length; after a variable one, each field names as its anchor the
//    last field with a fixed position;
//  - link fields after the data fields: the uncounted links first, then the
//    key member links (kind 19) in key order, then the other links, each at
//    its fixed offset in the link area; a link value is 4 bytes, plus a
//    type byte when the other participant list has more than one type;
//  - participant lists from the links (sets: list A kinds 14 and 16, list B
//    kinds 15 and 17; keys: list A kind 18, list B kind 19), in record-type
//    order; key components from fields of the indexed types (list B), which
//    must give each component the same field number; key flag on those fields;
//  - NAME.DBV: record types with their field names in table order, then
//    the link chain (the sets by number, then each key link under its
//    key's number) and the index (key) chain;
//  - data files NAME.dat, NAME1.dat ... NAME(N-1).dat.
// The system record address (NAME.DBS bytes 0-3) is left 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/schema.h"

struct ClCompiledSchema {
    std::vector<uint8_t> m_dbs;
    std::vector<uint8_t> m_dbv;
    std::vector<std::string> m_fileNames;  // NAME.dat, then NAME1.dat, NAME2.dat, ...
};

// name: the database's base name (upper case). False with a message when
// the schema is inconsistent (unknown set or key, file number out of range,
// duplicate or too long names, a key component missing from an indexed type).
bool ClCompileSchema(const ClSchema& schema, const std::string& name, ClCompiledSchema* out, std::string* error);
