// Test kit for links: a writable base made from testdata/schemas/links.schema
// (set nodes in data file 1) with the disconnection hook installed and the
// page invariants of both data files checked when a test ends, and helpers
// that link, unlink and list partners by browsing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "recdb/dbl.h"
#include "recdb/tests/containerkit.h"

namespace linktest {

constexpr uint16_t kPerson = 20;
constexpr uint16_t kGroup = 21;
constexpr uint16_t kTagA = 22;
constexpr uint16_t kTagB = 23;
constexpr uint16_t kList = 24;
constexpr uint16_t kGroups = 0;  // set: PERSON members, GROUP owners
constexpr uint16_t kTags = 1;    // set: PERSON members, TAGA and TAGB owners
constexpr uint16_t kLists = 2;   // numbered set of LIST over PERSON

struct Partner {
    dba m_dba = 0;
    uint16_t m_type = 0;
    bool operator==(const Partner&) const = default;
    auto operator<=>(const Partner& other) const
    {
        if (DbpCompareDba(m_dba, other.m_dba) != 0)
            return DbpCompareDba(m_dba, other.m_dba) <=> 0;
        return m_type <=> other.m_type;
    }
};
void PrintTo(const Partner& partner, std::ostream* out);

class LinkBase : public ::testing::TestWithParam<containertest::Kind> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes the base (its pages checked first) and runs the checker on it:
    // every link symmetric, every set tree sound.
    ::testing::AssertionResult ClosedBaseIsSound();

private:
    containertest::TempFolder m_folder;
};

// An open block on the source's link over set (owner: the owner side).
CLBL Block(dba source, uint16_t sourceType, uint16_t set, bool owner);
// DblInsert from source to target; the result, `_db_error` in *error.
uint16_t Link(dba source, uint16_t sourceType, dba target, uint16_t targetType, uint16_t set, bool owner,
              uint16_t* error = nullptr);
// DblDelete with mode 6 on the source's block.
uint16_t Unlink(dba source, uint16_t sourceType, dba target, uint16_t targetType, uint16_t set, bool owner);
// The partners by stepping forward (mode 1) from a fresh open.
std::vector<Partner> Partners(dba source, uint16_t sourceType, uint16_t set, bool owner);
// The same by stepping backwards (mode 2).
std::vector<Partner> PartnersBackwards(dba source, uint16_t sourceType, uint16_t set, bool owner);
// The raw link value in the source's link field.
uint32_t LinkValue(dba source, uint16_t sourceType, uint16_t set, bool owner);

}  // namespace linktest
