// Test kit for stored records: a writable base made from
// testdata/schemas/records.schema (record types 20-24 are the user types),
// reopened on request and checked with the page-invariant checker when a
// test ends; and the caller's form of whole records built from and split
// into field values (transfer flags 0).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recdb/dba.h"
#include "recdb/tests/containerkit.h"

namespace rectest {

constexpr uint16_t kFixed = 20;    // a u16, b u32, c bytes 10, d double
constexpr uint16_t kMixed = 21;    // id u32, name string 20 var, blob bytes 255 var, wide bytes 256 var, tail s16, note string 3000 var
constexpr uint16_t kVarOnly = 22;  // text string 30 var, more bytes 600 var
constexpr uint16_t kLinked = 23;   // id u32, label string 16 var; links a (uncounted), k (key), b, c
constexpr uint16_t kGroup = 24;
constexpr uint16_t kRecordFile = 0;

using Value = std::vector<uint8_t>;
using Values = std::vector<Value>;

class RecordBase : public ::testing::TestWithParam<containertest::Kind> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Flushes, closes and opens the base again.
    void Reopen();
    // Closes the base (its pages checked first) and runs the checker on it.
    ::testing::AssertionResult ClosedBaseIsSound();

private:
    containertest::TempFolder m_folder;
};


// The caller's form of the data fields of type with the given values.
Value CallerForm(uint16_t type, const Values& values);
// The values in a caller's form buffer of type.
Values SplitCallerForm(uint16_t type, const Value& buffer);
// A value of n bytes derived from seed.
Value Filled(uint32_t n, uint32_t seed);
// A string value (its text without NUL).
Value Text(const std::string& text);

// The root's bytes, and the bytes of its length part or data part (by
// root offset 2 or 6); empty when missing.
Value RecordBytes(dba address);
Value PartBytes(dba root, uint32_t rootOffset);
// The page of a part (root offset 2 or 6) of a record; 0 when missing.
uint32_t PartPage(dba root, uint32_t rootOffset);
// Whether the page of `address` (in data file `file`) is held by nobody
// but a fix made here.
bool NobodyHolds(dba address, uint16_t file = kRecordFile);
// Fills the rest of the record's page so that its parts cannot grow there.
bool FillPageOf(dba address);

// Writes the whole record and reads it back; empty on failure.
Values WriteAndRead(uint16_t type, dba address, const Values& values);
Values ReadAll(uint16_t type, dba address);

}  // namespace rectest
