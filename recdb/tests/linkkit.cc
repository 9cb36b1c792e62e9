/*
 * Gives each link test a fresh base on disk, opened for writing, and wraps the link calls in short
 * helpers. Every helper starts from Block, which fills in the source and opens its link, so no
 * position carries over from one call to the next. Listing goes through Walk, which steps until
 * the find stops returning 1. TearDown and ClosedBaseIsSound both check the pages while the base
 * is still open and then close it.
 */
#include "recdb/tests/linkkit.h"

#include <algorithm>

#include "recdb/dbapage.h"
#include "recdb/dblset.h"
#include "recdb/dbopen.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/dbopenkit.h"

namespace linktest {

void PrintTo(const Partner& partner, std::ostream* out)
{
    *out << "{" << std::hex << partner.m_dba << std::dec << " type " << partner.m_type << "}";
}

void LinkBase::SetUp()
{
    ASSERT_EQ(dbtest::MakeBase("links", m_folder.Path(), GetParam()), "");
    ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
}

void LinkBase::TearDown()
{
    // Clears a failure the test may have left armed, so that it cannot hit the checks and the
    // close below.
    TestDblFailSource(0);
    // After ClosedBaseIsSound the base is already closed, and nothing is left to check.
    if (_db_current == nullptr)
        return;
    EXPECT_TRUE(dbtest::PageInvariantsHold(0));
    EXPECT_TRUE(dbtest::PageInvariantsHold(1));
    EXPECT_TRUE(DbCloseDatabase()) << _db_error;
}

::testing::AssertionResult LinkBase::ClosedBaseIsSound()
{
    if (!dbtest::PageInvariantsHold(0) || !dbtest::PageInvariantsHold(1))
        return ::testing::AssertionFailure() << "page invariants";
    if (!DbCloseDatabase())
        return ::testing::AssertionFailure() << "close failed with " << _db_error;
    return checktest::BaseIsSound(dbtest::DbsPath(m_folder.Path()));
}

CLBL Block(dba source, uint16_t sourceType, uint16_t set, bool owner)
{
    CLBL block;
    block.m_sourceDba = source;
    block.m_sourceType = sourceType;
    block.m_setNumber = set;
    block.m_flags = owner ? kDblOwnerSide : 0;
    DblOpen(&block);
    EXPECT_EQ(_db_error, 0);
    return block;
}

uint16_t Link(dba source, uint16_t sourceType, dba target, uint16_t targetType, uint16_t set, bool owner,
              uint16_t* error)
{
    CLBL block = Block(source, sourceType, set, owner);
    block.m_targetDba = target;
    block.m_targetType = targetType;
    const uint16_t result = DblInsert(&block);
    // Later library calls set _db_error again, so it is copied right after the insert.
    if (error != nullptr)
        *error = _db_error;
    return result;
}

uint16_t Unlink(dba source, uint16_t sourceType, dba target, uint16_t targetType, uint16_t set, bool owner)
{
    CLBL block = Block(source, sourceType, set, owner);
    block.m_targetDba = target;
    block.m_targetType = targetType;
    return DblDelete(&block, kDblTarget);
}

namespace {

std::vector<Partner> Walk(dba source, uint16_t sourceType, uint16_t set, bool owner, uint16_t mode)
{
    CLBL block = Block(source, sourceType, set, owner);
    std::vector<Partner> partners;
    // The cap ends a walk over a damaged link that loops, where the test would otherwise hang.
    while (DblFind(&block, mode) == 1 && partners.size() < 10000)
        partners.push_back(Partner{block.m_targetDba, block.m_targetType});
    // A failing find also ends the loop; the error tells a complete list from one cut short.
    EXPECT_EQ(_db_error, 0);
    return partners;
}

}  // namespace

std::vector<Partner> Partners(dba source, uint16_t sourceType, uint16_t set, bool owner)
{
    return Walk(source, sourceType, set, owner, kDblNext);
}

std::vector<Partner> PartnersBackwards(dba source, uint16_t sourceType, uint16_t set, bool owner)
{
    return Walk(source, sourceType, set, owner, kDblPrev);
}

uint32_t LinkValue(dba source, uint16_t sourceType, uint16_t set, bool owner)
{
    const CLBL block = Block(source, sourceType, set, owner);
    uint32_t value = 0;
    uint8_t typeIndex = 0;
    EXPECT_TRUE(DblReadLinkField(block, &value, &typeIndex));
    return value;
}

}  // namespace linktest
