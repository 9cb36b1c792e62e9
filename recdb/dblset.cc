// Set lookup and link field transfer.
#include "recdb/dblset.h"

#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbl.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"

namespace {

// The set of a block, read from the dictionary of the current database.
bool SetOf(uint16_t number, uint16_t flags, DBW_SET* set)
{
    // MemberAt uses the current database without a test of its own, so a lookup has to come
    // through here first.
    if (_db_current == nullptr)
        return DbFail(kDbErrSet);
    const DB_DICTIONARY& d = _db_current->m_dictionary;
    // With this flag the number counts keys instead of sets. The key is then handed on in the form
    // of a set, so the callers treat both alike.
    if (flags & kDblKeyNumber) {
        if (number >= d.m_keyCount)
            return DbFail(kDbErrKey);
        *set = d.Key(number).AsSet();
        return true;
    }
    if (number >= d.m_setCount)
        return DbFail(kDbErrSet);
    *set = d.Set(number);
    return true;
}

// A run of entries in the dictionary's participant table: where it starts and how many there are.
struct LIST {
    uint32_t m_first = 0;
    uint16_t m_count = 0;
};

LIST SourceList(const DBW_SET& set, uint16_t flags)
{
    // The flag decides which list the source's type is looked up on; OtherList is the exact
    // mirror, and the two must stay opposite.
    return (flags & kDblOwnerSide) ? LIST{set.FirstB(), set.CountB()} : LIST{set.FirstA(), set.CountA()};
}

LIST OtherList(const DBW_SET& set, uint16_t flags)
{
    return (flags & kDblOwnerSide) ? LIST{set.FirstA(), set.CountA()} : LIST{set.FirstB(), set.CountB()};
}

// The participant entry at index i of the list; the open checked that the
// list lies in the participant table, this guards what it could not.
bool MemberAt(const LIST& list, uint16_t i, DBW_MEMBER* member)
{
    const DB_DICTIONARY& d = _db_current->m_dictionary;
    // Added in 64 bits, so that a large first index cannot wrap round and pass the test.
    if (uint64_t{list.m_first} + i >= d.m_memberCount)
        return DbFail(kDbErrNotParticipant);
    *member = d.Member(list.m_first + i);
    return true;
}

}  // namespace

bool DblLookupSet(uint16_t sourceType, uint16_t number, uint16_t flags, DBL_SIDE* side)
{
    DBW_RECORD record;
    // DbwRecord clears the engine error first, and the record it delivers supplies the field
    // bounds tested below.
    if (!DbwRecord(sourceType, &record) || !SetOf(number, flags, &side->m_set))
        return false;
    const LIST source = SourceList(side->m_set, flags);
    const LIST other = OtherList(side->m_set, flags);
    for (uint16_t i = 0; i < source.m_count; ++i) {
        DBW_MEMBER member;
        if (!MemberAt(source, i, &member))
            return false;
        if (member.RecordType() != sourceType)
            continue;
        // Link fields come after the data fields. For a type with 6 data fields and 8 fields in
        // all, only 6 and 7 are accepted.
        if (member.Field() < record.DataFieldCount() || member.Field() >= record.FieldCount())
            return DbFail(kDbErrField);
        side->m_field = member.Field();
        side->m_nodeFile = side->m_set.DataFile();
        // Three types on the other list and one on the source list give 1, the reverse gives 2,
        // and several on both give 3.
        side->m_kind = static_cast<uint16_t>((other.m_count > 1 ? 1 : 0) | (source.m_count > 1 ? 2 : 0));
        return true;
    }
    return DbFail(kDbErrNotParticipant);
}

bool DblTypeIndex(const CLBL& block, uint16_t targetType, uint8_t* index)
{
    DBW_SET set;
    if (!SetOf(block.m_setNumber, block.m_flags, &set))
        return false;
    // In a list of 300 types only positions 0 to 255 are searched; a type further on is reported
    // as not participating.
    const LIST other = OtherList(set, block.m_flags);
    // A type index is one byte; longer lists cannot be addressed past it.
    for (uint16_t i = 0; i < other.m_count && i <= 0xFF; ++i) {
        DBW_MEMBER member;
        if (!MemberAt(other, i, &member))
            return false;
        if (member.RecordType() == targetType) {
            *index = static_cast<uint8_t>(i);
            return true;
        }
    }
    return DbFail(kDbErrNotParticipant);
}

bool DblTargetType(const CLBL& block, uint8_t index, uint16_t* type)
{
    DBW_SET set;
    if (!SetOf(block.m_setNumber, block.m_flags, &set))
        return false;
    const LIST other = OtherList(set, block.m_flags);
    // With a single type there is nothing to choose, so the index is ignored. An empty list fails
    // the next test for every index.
    if (other.m_count == 1)
        index = 0;
    else if (index >= other.m_count)
        return DbFail(kDbErrTypeIndex);
    DBW_MEMBER member;
    if (!MemberAt(other, index, &member))
        return false;
    *type = member.RecordType();
    return true;
}

bool DblReadLinkField(const CLBL& block, uint32_t* value, uint8_t* typeIndex)
{
    DBL_SIDE side;
    if (!DblLookupSet(block.m_sourceType, block.m_setNumber, block.m_flags, &side))
        return false;
    uint8_t bytes[8] = {};
    DbrReadLink(block.m_sourceType, block.m_sourceDba, side.m_field, sizeof bytes, bytes);
    // The lookup above left the error at 0, so a code found here comes from the read.
    if (_db_error != kDbOk)
        return false;
    *value = LeLoad32(bytes);
    *typeIndex = (side.m_kind & kDblTypedPartners) ? bytes[4] : 0;
    return true;
}

void DblLinkFieldBytes(uint32_t value, uint8_t typeIndex, uint8_t bytes[kDblLinkFieldSize])
{
    LeStore32(bytes, value);
    // An empty link has a single stored form, whatever index is passed. A value of 0x00012345 with
    // index 2 is stored as 45 23 01 00 02.
    bytes[4] = value == 0 ? 0 : typeIndex;
}

bool DblWriteLinkField(const CLBL& block, uint32_t value, uint8_t typeIndex)
{
    DBL_SIDE side;
    if (!DblLookupSet(block.m_sourceType, block.m_setNumber, block.m_flags, &side))
        return false;
    uint8_t bytes[kDblLinkFieldSize];
    DblLinkFieldBytes(value, typeIndex, bytes);
    DbrWriteLink(block.m_sourceType, block.m_sourceDba, side.m_field, bytes);
    return _db_error == kDbOk;
}

bool DblStoreLink(CLBL* block, uint32_t value, uint8_t typeIndex)
{
    if (!DblWriteLinkField(*block, value, typeIndex))
        return false;
    // The block follows the record: when the write fails, it keeps the link it had.
    block->SetLink(value, typeIndex);
    return true;
}
