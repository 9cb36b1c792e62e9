// Creating and deleting records and the link questions: a new record's
// parts (zeroed fixed fields, no data part without fixed fields, all three
// on one page with room for the first write to grow the data part), a create
// failing at any step leaving none of its parts behind, the
// system types' refusals, a delete that removes root and parts, refuses a
// linked record or disconnects it through the link seam (warning 10
// surviving the delete), the relation count leaving uncounted links out,
// the only-relation test, one link field read and written alone, and key
// maintenance called only for keys the record is indexed under and writes
// that touch a key field, with nothing of the record fixed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/dbrhooks.h"
#include "recdb/pagelayout.h"
#include "recdb/spacemap.h"
#include "recdb/recordroot.h"
#include "recdb/tests/recordkit.h"

namespace {

using namespace rectest;
using containertest::Kind;

class DbrCreate : public RecordBase {
protected:
    void TearDown() override
    {
        DbrSetHooks(DbrEngineHooks());
        TestDbrFailCreate(0);
        RecordBase::TearDown();
    }
    // Link fields of LINKED: a (uncounted), k (the key's member link), b, c.
    uint16_t Link(uint32_t i)
    {
        DBW_RECORD record;
        EXPECT_TRUE(DbwRecord(kLinked, &record));
        return static_cast<uint16_t>(record.DataFieldCount() + i);
    }
    void SetLink(dba address, uint16_t field, uint32_t value)
    {
        DBR_LRB request;
        request.SetCount(1);
        request.m_entries[0].SetType(kLinked);
        request.m_entries[0].SetDba(address);
        request.m_entries[0].SetField(field);
        uint8_t bytes[4];
        LeStore32(bytes, value);
        DbrWriteFields(&request, 0, bytes);
        ASSERT_EQ(_db_error, 0);
    }
};
INSTANTIATE_TEST_SUITE_P(Plain, DbrCreate, ::testing::Values(Kind::kPlain));

constexpr uint16_t kA = 0, kK = 1, kB = 2, kC = 3;

TEST_P(DbrCreate, NewRecordsHoldZeroFieldsAndEmptyValues)
{
    const dba fixed = DbrCreateRecord(kFixed);
    ASSERT_NE(fixed, 0u) << _db_error;
    EXPECT_EQ(ReadAll(kFixed, fixed), (Values{Value(2), Value(4), Value(10), Value(8)}));
    const dba varOnly = DbrCreateRecord(kVarOnly);
    EXPECT_EQ(DbrRootDataPart(RecordBytes(varOnly).data()), 0u);
    EXPECT_EQ(PartBytes(varOnly, kDbrRootLengthPartAt), Value(3));
    const dba linked = DbrCreateRecord(kLinked);
    EXPECT_EQ(DbrCheckRelations(kLinked, linked), 0);
    EXPECT_EQ(DbrCreateRecord(99), 0u);
    EXPECT_EQ(_db_error, kDbErrRecordType);
}

// Every record of the records' data file, found by trying each slot of its
// first pages (a page that is no data page ends the search in it).
std::set<dba> StoredRecords()
{
    std::set<dba> found;
    for (uint32_t page = 1; page < 32; ++page) {
        for (uint32_t slot = 1; slot <= kDbaMaxSlot; ++slot) {
            uint8_t* bytes = nullptr;
            uint16_t length = 0;
            if (DbpFixRecord(kRecordFile, DbaMake(page, slot), &bytes, &length)) {
                found.insert(DbaMake(page, slot));
                EXPECT_TRUE(DbpReleaseRecord(bytes));
            } else if (_db_error == kDbErrBadPage) {
                break;
            }
        }
    }
    _db_error = 0;
    return found;
}

TEST_P(DbrCreate, ACreateFailingPartWayLeavesNoPartBehind)
{
    ASSERT_NE(DbrCreateRecord(kMixed), 0u);
    const std::set<dba> before = StoredRecords();
    ASSERT_FALSE(before.empty());
    // Steps: before anything is made; after every record of it is made.
    for (uint32_t step : {1u, 2u}) {
        SCOPED_TRACE(step);
        TestDbrFailCreate(step);
        EXPECT_EQ(DbrCreateRecord(kMixed), 0u);
        EXPECT_EQ(_db_error, kDbErrPageAccess);
        EXPECT_EQ(StoredRecords(), before);
    }
    const dba made = DbrCreateRecord(kMixed);
    ASSERT_NE(made, 0u) << _db_error;
    EXPECT_EQ(StoredRecords().size(), before.size() + 3);
}

// The free value the space map gives data page `page` of the records' file.
uint16_t FreeOf(uint32_t page)
{
    uint16_t entry = 0;
    EXPECT_TRUE(DbpReadMapEntry(kRecordFile, DbDataPageMap(page), DbDataPageEntry(page), &entry));
    return DbMapFree(entry);
}

// Page 1 is left with a gap that takes a new record's data part (4 bytes
// and its slot entry) but not the whole record: the parts must not be
// spread into it, and no record's first write may have to move its data
// part away from its root.
TEST_P(DbrCreate, ARecordsPartsShareOnePageAndItsFirstWriteGrowsItsDataPartThere)
{
    ASSERT_GT(FreeOf(1), 10u);
    dba filler = 0;
    uint8_t* bytes = nullptr;
    ASSERT_TRUE(DbpCreateRecord(kRecordFile, 0, static_cast<uint16_t>(FreeOf(1) - 2 - 8), &filler, &bytes));
    ASSERT_TRUE(DbpReleaseRecord(bytes));
    ASSERT_EQ(DbaPage(filler), 1u);
    ASSERT_EQ(FreeOf(1), 8u);
    // Labels of every length up to the field's maximum of 16, so pages fill
    // up unevenly and records go on to later pages.
    for (uint32_t i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const dba made = DbrCreateRecord(kLinked);
        ASSERT_NE(made, 0u) << _db_error;
        const Value root = RecordBytes(made);
        const dba lengthPart = DbrRootLengthPart(root.data());
        const dba dataPart = DbrRootDataPart(root.data());
        EXPECT_EQ(DbaPage(lengthPart), DbaPage(made));
        EXPECT_EQ(DbaPage(dataPart), DbaPage(made));
        const Values values{Filled(4, i), Text(std::string(i % 17, static_cast<char>('a' + i % 26)))};
        ASSERT_EQ(WriteAndRead(kLinked, made, values), values);
        EXPECT_EQ(DbrRootDataPart(RecordBytes(made).data()), dataPart);
    }
    EXPECT_EQ(FreeOf(1), 8u);
}

TEST_P(DbrCreate, SystemTypesAreCreatedOnlyWithoutASystemRecordAndNeverDeleted)
{
    ASSERT_NE(_db_current->m_systemDba, 0u);
    EXPECT_EQ(DbrCreateRecord(5), 0u);
    EXPECT_EQ(_db_error, kDbErrSystemCreate);
    DbrDeleteRecord(0, _db_current->m_systemDba, kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbErrSystemDelete);
    EXPECT_EQ(RecordBytes(_db_current->m_systemDba).size(), kDbrRootSize);

    const uint32_t saved = _db_current->m_systemDba;
    _db_current->m_systemDba = 0;
    const dba made = DbrCreateRecord(5);
    _db_current->m_systemDba = saved;
    ASSERT_NE(made, 0u) << _db_error;
    DbrDeleteRecord(5, made, 0);
    EXPECT_EQ(_db_error, kDbErrSystemDelete);
}

TEST_P(DbrCreate, DeleteRemovesRootAndBothParts)
{
    const dba address = DbrCreateRecord(kMixed);
    ASSERT_FALSE(WriteAndRead(kMixed, address, {Value(4), Text("abc"), {}, {}, Value(2), Text("n")}).empty());
    const Value root = RecordBytes(address);
    DbrDeleteRecord(kMixed, address, 0);
    ASSERT_EQ(_db_error, 0);
    EXPECT_TRUE(RecordBytes(address).empty());
    EXPECT_TRUE(RecordBytes(DbrRootLengthPart(root.data())).empty());
    EXPECT_TRUE(RecordBytes(DbrRootDataPart(root.data())).empty());
    DbrDeleteRecord(kMixed, address, 0);
    EXPECT_EQ(_db_error, kDbErrWrongType);
}

TEST_P(DbrCreate, ALinkedRecordIsRefusedWithoutDisconnection)
{
    const dba address = DbrCreateRecord(kLinked);
    SetLink(address, Link(kB), 0x00400001);
    for (uint16_t mode : {uint16_t{0}, uint16_t{2}}) {
        DbrDeleteRecord(kLinked, address, mode);
        EXPECT_EQ(_db_error, kDbErrLinkNotNull);
        EXPECT_EQ(RecordBytes(address).size(), kDbrRootSize);
    }
    // Without the link layer nothing can disconnect it either.
    DbrSetHooks(DBR_HOOKS{});
    DbrDeleteRecord(kLinked, address, kDbrDisconnect);
    EXPECT_EQ(_db_error, kDbErrLinkNotNull);
    EXPECT_EQ(RecordBytes(address).size(), kDbrRootSize);
}

// A stand-in for the link layer: clears the field and reports what it was told.
std::vector<uint16_t> g_disconnected;
uint16_t g_disconnectResult = 0;
uint16_t ClearLink(uint16_t type, dba address, uint16_t field)
{
    g_disconnected.push_back(field);
    DBR_LRB request;
    request.SetCount(1);
    request.m_entries[0].SetType(type);
    request.m_entries[0].SetDba(address);
    request.m_entries[0].SetField(field);
    const uint8_t zero[4] = {};
    DbrWriteFields(&request, 0, zero);
    return _db_error != 0 ? _db_error : g_disconnectResult;
}

TEST_P(DbrCreate, DisconnectionWarningSurvivesTheDelete)
{
    DBR_HOOKS hooks;
    hooks.m_disconnect = ClearLink;
    DbrSetHooks(hooks);
    struct Case {
        uint16_t m_result;
        uint16_t m_error;
        bool m_deleted;
    };
    for (const Case& c : {Case{0, 0, true}, Case{kDbWarnNoRelation, kDbWarnNoRelation, true},
                          Case{kDbErrPageHeld, kDbErrPageHeld, false}}) {
        SCOPED_TRACE(c.m_result);
        const dba address = DbrCreateRecord(kLinked);
        SetLink(address, Link(kA), 0x00400002);
        SetLink(address, Link(kC), 0x00400003);
        g_disconnected.clear();
        g_disconnectResult = c.m_result;
        DbrDeleteRecord(kLinked, address, kDbrDisconnect);
        EXPECT_EQ(_db_error, c.m_error);
        EXPECT_EQ(RecordBytes(address).empty(), c.m_deleted);
        const std::vector<uint16_t> expected =
            c.m_deleted ? std::vector<uint16_t>{Link(kA), Link(kC)} : std::vector<uint16_t>{Link(kA)};
        EXPECT_EQ(g_disconnected, expected);
    }
}

TEST_P(DbrCreate, RelationCountLeavesUncountedLinksOut)
{
    const dba address = DbrCreateRecord(kLinked);
    SetLink(address, Link(kA), 7 << 22 | 1);
    EXPECT_EQ(DbrCheckRelations(kLinked, address), 0);
    SetLink(address, Link(kK), 7 << 22 | 2);
    SetLink(address, Link(kC), 7 << 22 | 3);
    EXPECT_EQ(DbrCheckRelations(kLinked, address), 2);
    EXPECT_EQ(DbrCheckRelations(kMixed, address), 0);
    EXPECT_EQ(_db_error, kDbErrWrongType);
}

TEST_P(DbrCreate, OnlyRelationAnswers)
{
    const dba address = DbrCreateRecord(kLinked);
    // All zero: flag 0 gives 0, flag 1 gives 1.
    EXPECT_EQ(DbrCheckUnicRelvm(kLinked, address, Link(kB), 0), 0);
    EXPECT_EQ(DbrCheckUnicRelvm(kLinked, address, Link(kB), 1), 1);
    SetLink(address, Link(kB), 7 << 22 | 1);
    EXPECT_EQ(DbrCheckUnicRelvm(kLinked, address, Link(kB), 0), 1);
    SetLink(address, Link(kA), 7 << 22 | 1);
    EXPECT_EQ(DbrCheckUnicRelvm(kLinked, address, Link(kB), 0), 2);
    SetLink(address, Link(kA), 0);
    SetLink(address, Link(kC), 7 << 22 | 1);
    EXPECT_EQ(DbrCheckUnicRelvm(kLinked, address, Link(kB), 0), 2);
    EXPECT_EQ(DbrCheckUnicRelvm(kLinked, address, 30, 0), 0);
    EXPECT_EQ(_db_error, kDbErrNoSuchField);
}

// One link field read and written on its own moves the bytes a request of
// that field moves, and touches no other link.
TEST_P(DbrCreate, ALinkFieldAloneMovesWhatARequestMoves)
{
    const dba address = DbrCreateRecord(kLinked);
    SetLink(address, Link(kB), 7 << 22 | 5);
    uint8_t bytes[8] = {};
    EXPECT_EQ(DbrReadLink(kLinked, address, Link(kB), sizeof bytes, bytes), 4);
    EXPECT_EQ(LeLoad32(bytes), 7u << 22 | 5);

    uint8_t written[4];
    LeStore32(written, 9 << 22 | 3);
    DbrWriteLink(kLinked, address, Link(kC), written);
    ASSERT_EQ(_db_error, 0);
    DBR_LRB request;
    request.SetCount(2);
    for (uint16_t i = 0; i < 2; ++i) {
        request.m_entries[i].SetType(kLinked);
        request.m_entries[i].SetDba(address);
    }
    request.m_entries[0].SetField(Link(kB));
    request.m_entries[1].SetField(Link(kC));
    uint8_t both[8] = {};
    EXPECT_EQ(DbrReadFields(&request, 0, sizeof both, both), 8);
    EXPECT_EQ(LeLoad32(both + request.m_entries[0].BufferOffset()), 7u << 22 | 5);
    EXPECT_EQ(LeLoad32(both + request.m_entries[1].BufferOffset()), 9u << 22 | 3);
    EXPECT_EQ(DbrCheckRelations(kLinked, address), 2);

    struct Case {
        const char* what;
        uint16_t type;
        uint16_t field;
        uint16_t size;
        uint16_t error;
    };
    const Case refusals[] = {
        {"a data field", kLinked, 0, 8, kDbErrNoSuchField},
        {"a field past the last", kLinked, 30, 8, kDbErrNoSuchField},
        {"a buffer too small", kLinked, Link(kB), 3, kDbErrBufferSmall},
        {"another type", kMixed, Link(kB), 8, kDbErrWrongType},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(DbrReadLink(c.type, address, c.field, c.size, bytes), 0) << c.what;
        EXPECT_EQ(_db_error, c.error) << c.what;
        if (c.error == kDbErrBufferSmall)
            continue;
        DbrWriteLink(c.type, address, c.field, written);
        EXPECT_EQ(_db_error, c.error) << c.what;
    }
    EXPECT_EQ(DbrReadLink(kLinked, address, Link(kB), sizeof bytes, bytes), 4);
    EXPECT_EQ(LeLoad32(bytes), 7u << 22 | 5);
}

struct KeyCall {
    uint32_t m_key;
    uint32_t m_linkValue;
    bool m_wholeRecord;
    bool m_check;
    bool m_unheld;  // nothing of the record was fixed: the index code may move it
};
std::vector<KeyCall> g_keyCalls;
uint16_t g_keyResult = 0;
uint16_t NoteKey(uint16_t, dba address, uint32_t key, uint32_t linkValue, const uint8_t*, const DBR_LRB* request,
                 bool check)
{
    g_keyCalls.push_back({key, linkValue, request == nullptr, check, NobodyHolds(address)});
    return g_keyResult;
}

TEST_P(DbrCreate, KeysAreMaintainedOnlyWhereTheRecordIsIndexed)
{
    DBR_HOOKS hooks;
    hooks.m_updateKey = NoteKey;
    DbrSetHooks(hooks);
    const dba address = DbrCreateRecord(kLinked);
    g_keyCalls.clear();
    const Values values{Value{1, 0, 0, 0}, Text("x")};
    ASSERT_EQ(WriteAndRead(kLinked, address, values), values);
    EXPECT_TRUE(g_keyCalls.empty());  // in no index yet

    SetLink(address, Link(kK), 7 << 22 | 9);
    ASSERT_EQ(WriteAndRead(kLinked, address, values), values);
    // Every key is checked before any is moved.
    ASSERT_EQ(g_keyCalls.size(), 2u);
    EXPECT_TRUE(g_keyCalls[0].m_check);
    EXPECT_FALSE(g_keyCalls[1].m_check);
    EXPECT_EQ(g_keyCalls[1].m_key, 0u);
    EXPECT_EQ(g_keyCalls[1].m_linkValue, 7u << 22 | 9);
    EXPECT_TRUE(g_keyCalls[1].m_wholeRecord);
    EXPECT_TRUE(g_keyCalls[0].m_unheld && g_keyCalls[1].m_unheld);

    // A field write that leaves the key's fields alone does not call it.
    g_keyCalls.clear();
    DBR_LRB request;
    request.SetCount(1);
    request.m_entries[0].SetType(kLinked);
    request.m_entries[0].SetDba(address);
    request.m_entries[0].SetField(1);
    const uint8_t label[] = {1, 0, 'y', 0};
    DbrWriteFields(&request, 0, label);
    EXPECT_TRUE(g_keyCalls.empty());
    request.m_entries[0].SetField(0);
    const uint8_t id[] = {2, 0, 0, 0};
    DbrWriteFields(&request, 0, id);
    ASSERT_EQ(g_keyCalls.size(), 2u);
    EXPECT_FALSE(g_keyCalls[1].m_wholeRecord);
    EXPECT_TRUE(g_keyCalls[0].m_unheld && g_keyCalls[1].m_unheld);

    // 121 skips the key; any other error stops the write before it changes anything.
    g_keyResult = kDbSkipKey;
    ASSERT_EQ(WriteAndRead(kLinked, address, values), values);
    g_keyResult = kDbErrPageHeld;
    DbrWriteRecord(kLinked, address, 0, CallerForm(kLinked, {Value{5, 5, 5, 5}, Text("z")}).data());
    EXPECT_EQ(_db_error, kDbErrPageHeld);
    g_keyResult = 0;
    EXPECT_EQ(ReadAll(kLinked, address), values);
}

}  // namespace
