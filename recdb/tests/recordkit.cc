/*
 * Builds and opens a fresh base for each test and moves records between field values and the byte
 * layout the record calls take. A write check packs the values, writes them, reads the record back
 * and splits it again, so both directions are exercised. Other helpers go below the record calls
 * and fix stored records directly to look at roots, parts and page holders. Failures come back as
 * empty values, with the cause in the shared _db_error when a database call failed.
 */
#include "recdb/tests/recordkit.h"

#include "platform/win/lebytes.h"
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/spacemap.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/dbopenkit.h"

namespace rectest {

void RecordBase::SetUp()
{
    ASSERT_EQ(dbtest::MakeBase("records", m_folder.Path(), GetParam()), "");
    ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
}

void RecordBase::TearDown()
{
    // A test that ended with ClosedBaseIsSound has no open base left to check or close.
    if (_db_current == nullptr)
        return;
    EXPECT_TRUE(dbtest::PageInvariantsHold(kRecordFile));
    EXPECT_TRUE(DbCloseDatabase()) << _db_error;
}

::testing::AssertionResult RecordBase::ClosedBaseIsSound()
{
    if (!dbtest::PageInvariantsHold(kRecordFile))
        return ::testing::AssertionFailure() << "page invariants";
    if (!DbCloseDatabase())
        return ::testing::AssertionFailure() << "close failed with " << _db_error;
    return checktest::BaseIsSound(dbtest::DbsPath(m_folder.Path()));
}

void RecordBase::Reopen()
{
    ASSERT_TRUE(DbFlushDatabase()) << _db_error;
    ASSERT_TRUE(DbCloseDatabase()) << _db_error;
    ASSERT_NE(DbOpenDatabase(dbtest::DbsPath(m_folder.Path()).c_str(), kDbOpenWrite, 0), nullptr) << _db_error;
}

namespace {

std::vector<DBW_FIELD> DataFields(uint16_t type)
{
    DBW_RECORD record;
    EXPECT_TRUE(DbwRecord(type, &record));
    std::vector<DBW_FIELD> fields(record.DataFieldCount());
    for (uint16_t n = 0; n < record.DataFieldCount(); ++n)
        EXPECT_TRUE(DbwField(record.FirstField() + n, &fields[n]));
    return fields;
}

}  // namespace

Value CallerForm(uint16_t type, const Values& values)
{
    const std::vector<DBW_FIELD> fields = DataFields(type);
    Value out;
    for (size_t n = 0; n < fields.size(); ++n) {
        const Value& value = values.at(n);
        // The length is stored low byte first and leaves out the terminator: the string "abc"
        // becomes 3, 0, 'a', 'b', 'c', 0. A fixed field is copied as given, so its value must
        // already have the field's full size.
        if (fields[n].IsVariable()) {
            out.push_back(static_cast<uint8_t>(value.size()));
            out.push_back(static_cast<uint8_t>(value.size() >> 8));
        }
        out.insert(out.end(), value.begin(), value.end());
        if (fields[n].IsVariable() && fields[n].DataType() == kDbTypeString)
            out.push_back(0);
    }
    return out;
}

Values SplitCallerForm(uint16_t type, const Value& buffer)
{
    const std::vector<DBW_FIELD> fields = DataFields(type);
    Values values;
    size_t at = 0;
    for (const DBW_FIELD& field : fields) {
        size_t length = field.MaxLength();
        if (field.IsVariable()) {
            if (at + 2 > buffer.size())
                return {};
            length = LeLoad16(buffer.data() + at);
            at += 2;
        }
        if (at + length > buffer.size())
            return {};
        values.emplace_back(buffer.begin() + at, buffer.begin() + at + length);
        at += length;
        // The terminator is skipped unread. If it is missing at the end, as in 3, 0, 'a', 'b',
        // 'c', the position becomes 6 against a size of 5 and the final comparison rejects the
        // buffer.
        if (field.IsVariable() && field.DataType() == kDbTypeString)
            ++at;
    }
    return at == buffer.size() ? values : Values{};
}

Value Filled(uint32_t n, uint32_t seed)
{
    Value out(n);
    for (uint32_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>('A' + (i * 7 + seed) % 26);
    return out;
}

Value Text(const std::string& text) { return Value(text.begin(), text.end()); }

Value RecordBytes(dba address)
{
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (address == 0 || !DbpFixRecord(kRecordFile, address, &bytes, &length))
        return {};
    // Copied before the release, because the pointer is only good while the record is fixed.
    Value out(bytes, bytes + length);
    EXPECT_TRUE(DbpReleaseRecord(bytes));
    return out;
}

Value PartBytes(dba root, uint32_t rootOffset)
{
    const Value bytes = RecordBytes(root);
    // A root is 10 bytes, with the part addresses at offsets 2 and 6; another size means there is
    // no root here to read them from.
    if (bytes.size() != 10)
        return {};
    return RecordBytes(LeLoad32(bytes.data() + rootOffset));
}

uint32_t PartPage(dba root, uint32_t rootOffset)
{
    const Value bytes = RecordBytes(root);
    return bytes.size() == 10 ? DbaPage(LeLoad32(bytes.data() + rootOffset)) : 0;
}

bool NobodyHolds(dba address, uint16_t file)
{
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(file, address, &bytes, &length))
        return false;
    // The count of 1 is the fix made just above. False can also mean that the record could not be
    // fixed at all.
    const bool alone = DbpOnlyHolder(DbpPageOfRecord(bytes), 1);
    DbpReleaseRecord(bytes);
    return alone;
}

bool FillPageOf(dba address)
{
    const uint32_t page = DbaPage(address);
    for (uint32_t i = 0; i < 200; ++i) {
        const dba other = DbrCreateRecord(kVarOnly);
        if (other == 0)
            return false;
        // The page counts as full once a new record lands elsewhere. The fillers, and that last
        // empty record, stay in the base.
        if (DbaPage(other) != page)
            return true;
        if (WriteAndRead(kVarOnly, other, {Text("filler"), Filled(300, i)}).empty())
            return false;
    }
    return false;
}

Values ReadAll(uint16_t type, dba address)
{
    // Large enough for a data part at its limit of 4090 bytes plus length prefixes and
    // terminators.
    Value buffer(8192);
    const uint16_t total = DbrReadRecord(type, address, 0, static_cast<uint16_t>(buffer.size()), buffer.data());
    if (_db_error != 0)
        return {};
    buffer.resize(total);
    return SplitCallerForm(type, buffer);
}

Values WriteAndRead(uint16_t type, dba address, const Values& values)
{
    const Value buffer = CallerForm(type, values);
    // No buffer length is passed, so the values must make up a complete record of this type.
    DbrWriteRecord(type, address, 0, buffer.data());
    if (_db_error != 0)
        return {};
    return ReadAll(type, address);
}

}  // namespace rectest
