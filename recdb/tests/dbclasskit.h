// Test kit for the class layer: a base made from
// testdata/schemas/classes.schema in a temporary folder (in any container
// form) and opened as a DB_DATA_BASE; the error chain read as a list; and
// ITEM (record type 20) declared with one field of every class.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recdb/dbdatabase.h"
#include "recdb/dbfieldtyped.h"
#include "recdb/dbrecordclass.h"
#include "recdb/tests/containerkit.h"

namespace classtest {

using containertest::Kind;

constexpr uint16_t kItemType = 20;

// One entry of the error chain.
struct ChainEntry {
    uint16_t code;
    uint16_t module;
    int level;
    std::string text;
    bool operator==(const ChainEntry&) const = default;
};
// The chain, oldest entry first.
std::vector<ChainEntry> Chain();
std::vector<uint16_t> ChainCodes();
void PrintTo(const ChainEntry& entry, std::ostream* out);

// The checker's verdict on the closed base at stem, with its problems.
::testing::AssertionResult Sound(const std::string& stem);

// A fresh base "DB" per test; the chain is emptied before and after.
class ClassBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the base in the given form; false (with a test failure) when the maker failed.
    bool Make(Kind kind);
    // The base's path without extension.
    std::string Stem() const { return m_folder.Path() + "DB"; }
    // A new database object over the base (the caller releases it).
    DB_DATA_BASE* Open(DB_OPEN_FLAG flag) const;
    // Packs the closed plain-file base into a cabinet form in a second
    // folder; the stem of that copy ("" with a test failure when packing failed).
    std::string PackCopy(Kind kind);

private:
    containertest::TempFolder m_folder;
    containertest::TempFolder m_packed;
};

// ITEM with a field of every class, in schema order (body_Len left out).
// The fields come before the record: the record's destructor writes back
// through them.
struct Item {
    explicit Item(DB_DATA_BASE* database);
    DB_USHORT_FIELD count{"count"};
    DB_FLAGS16_FIELD flags{"flags"};
    DB_ULONG_FIELD size{"size"};
    DB_DATE_FIELD stamp{"stamp"};
    DB_STRING_FIELD title{"title"};
    DB_FIELD raw{"raw"};
    DB_FIELD_ARRAY_USHORT codes{"codes"};
    DB_FIELD code{"code"};
    DB_FIELD ratio{"ratio"};
    DB_RECORD record;
};

}  // namespace classtest
