/*
 * Opens a fresh database for each index test and drives one tree through the index functions. The
 * driver builds a new path from its stored root for each operation and, after an insert or delete,
 * takes the root back from that path, since either may replace it. Result codes are passed on to
 * the caller; 407 means no such entry and 408 an empty tree.
 */
#include "recdb/tests/indexkit.h"

#include "recdb/dbopen.h"
#include "recdb/tests/dbopenkit.h"

namespace indextest {

IDX_KEY_COMPONENT Component(uint8_t type, uint16_t length, uint8_t flags)
{
    IDX_KEY_COMPONENT c;
    c.m_type = type;
    c.m_length = length;
    c.m_flags = flags;
    return c;
}

int Order(const IDX_KEY_DESC& desc, const IdxEntry& a, const IdxEntry& b)
{
    return IdxCompareKeys(desc, a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()));
}

// A failed assertion leaves SetUp at once, so the base must exist before it is opened. The marks
// are cleared last, so that a test counts only its own tree operations.
void IndexBase::SetUp()
{
    ASSERT_EQ(dbtest::MakeBase("library", m_folder.Path(), containertest::Kind::kPlain), "");
    ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
    IdxTestResetMarks();
}

void IndexBase::TearDown()
{
    // No database is current if SetUp failed to open one. The page check needs the file still
    // open, so it comes before the close.
    if (_db_current) {
        EXPECT_TRUE(dbtest::PageInvariantsHold(kFile));
        EXPECT_TRUE(DbCloseDatabase()) << _db_error;
    }
}

IDX_PATH TreeDriver::Path()
{
    IDX_PATH path;
    // 408 is accepted because an empty tree is a valid start; the operation that uses the path
    // then deals with it.
    const uint16_t code = IdxSetRoot(m_tree, m_root, &path);
    EXPECT_TRUE(code == 0 || code == 408) << code;
    return path;
}

uint16_t TreeDriver::Insert(const IdxEntry& entry)
{
    IDX_PATH path = Path();
    bool exact = false;
    uint16_t code = IdxSearch(m_tree, &path, entry.data(), static_cast<uint32_t>(entry.size()),
                              kIdxSearchGreaterEqual, &exact);
    bool after = false;
    // The new entry goes before the first one not below it. With keys 10 and 20, 15 stops at 20
    // and goes before it, while 25 gets 407 and is put after the last entry. 408 falls through,
    // and the insert creates the first node.
    if (code == 407) {
        if ((code = IdxStep(m_tree, &path, kIdxStepLast)) != 0)
            return code;
        after = true;
    } else if (code == 0 && exact) {
        return 411;
    } else if (code != 0 && code != 408) {
        return code;
    }
    code = IdxInsertEntry(m_tree, &path, entry, after);
    m_root = path.Root();
    return code;
}

uint16_t TreeDriver::Delete(const IdxEntry& key)
{
    IDX_PATH path = Path();
    bool exact = false;
    // Mode 7 accepts only an equal key, so exact needs no check.
    uint16_t code = IdxFind(m_tree, &path, key.data(), static_cast<uint32_t>(key.size()), 7, &exact);
    if (code != 0)
        return code;
    code = IdxDeleteEntry(m_tree, &path);
    m_root = path.Root();
    return code;
}

uint16_t TreeDriver::Find(const IdxEntry& key, uint16_t mode, IdxEntry* found, bool* exact)
{
    IDX_PATH path = Path();
    bool isExact = false;
    uint16_t code = IdxFind(m_tree, &path, key.data(), static_cast<uint32_t>(key.size()), mode, &isExact);
    if (exact)
        *exact = isExact;
    // *found is filled only on success, whereas *exact is written whatever the code.
    if (code == 0)
        code = IdxCurrentEntry(m_tree, path, found);
    return code;
}

std::vector<IdxEntry> TreeDriver::Walk(bool backwards)
{
    std::vector<IdxEntry> out;
    IDX_PATH path = Path();
    uint16_t code = IdxStep(m_tree, &path, backwards ? kIdxStepLast : kIdxStepFirst);
    while (code == 0) {
        IdxEntry entry;
        EXPECT_EQ(IdxCurrentEntry(m_tree, path, &entry), 0);
        dba address = 0;
        EXPECT_EQ(IdxCurrentEntryDba(m_tree, path, &address), 0);
        EXPECT_EQ(address, IdxEntryDba(entry.data()));
        out.push_back(entry);
        code = IdxStep(m_tree, &path, backwards ? kIdxStepPrevious : kIdxStepNext);
    }
    // A walk may end only at the edge or in an empty tree; another code means that a step failed
    // midway.
    EXPECT_TRUE(code == 407 || code == 408) << code;
    return out;
}

::testing::AssertionResult TreeDriver::Sound(std::vector<IdxEntry>* leaves) const
{
    const uint16_t code = IdxCheckTree(m_tree, m_root, leaves);
    if (code != 0)
        return ::testing::AssertionFailure() << "tree check failed with " << code;
    return ::testing::AssertionSuccess();
}

int TreeDriver::Height()
{
    // Root 0 has no level, and a single leaf gives 0.
    if (m_root == 0)
        return -1;
    return Path().m_top;
}

}  // namespace indextest
