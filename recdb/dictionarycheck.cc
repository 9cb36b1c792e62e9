// Cross-reference checks of a decoded dictionary. A crafted NAME.DBS must
// not make a later layer index outside a table, so every number that is
// used as an index is checked here once, at open:
//  - record types: data file, field run, data-field, uncounted-link and
//    key-member-link counts inside the type's fields, link area size;
//  - fields: data types, anchors (an earlier fixed field of the same type),
//    link fields' kind, set or key number and place inside the link area;
//  - sets and keys: data file, participant runs inside the participant
//    table, key component runs inside theirs;
//  - participants: record type and field number within that type;
//  - key components: data type and field number within each indexed type.
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dictionary.h"

namespace {

// The link value of a link field is 4 bytes.
constexpr uint32_t kLinkValueSize = 4;
// A part of a record holds at most this many bytes.
constexpr uint32_t kMaxPartSize = 4090;

bool RunInside(uint32_t first, uint32_t count, uint32_t tableCount)
{
    return first <= tableCount && count <= tableCount - first;
}

bool Corrupt(int line) { return DbReportCorrupt(kDbErrDictionary, __FILE__, line); }

bool CheckField(const DB_DICTIONARY& d, const DBW_RECORD& record, uint32_t k)
{
    const DBW_FIELD field = d.TypeField(record, k);
    const bool isLink = k >= record.DataFieldCount();
    if (!isLink) {
        if (field.DataType() > kDbLastDataType)
            return Corrupt(__LINE__);
        if (field.IsFixed())
            return true;
        // The anchor is the nearest earlier field with a fixed position.
        const uint32_t anchor = field.OffsetOrAnchor();
        if (anchor >= k || !d.TypeField(record, anchor).IsFixed())
            return Corrupt(__LINE__);
        return true;
    }
    if (field.DataType() < kDbLinkMember || field.DataType() > kDbLinkKeyMember)
        return Corrupt(__LINE__);
    const uint32_t limit = field.NamesKey() ? d.m_keyCount : d.m_setCount;
    if (field.SetOrKey() >= limit)
        return Corrupt(__LINE__);
    // Link values are read at their fixed offset inside the link area.
    if (!field.IsFixed() || field.MaxLength() < kLinkValueSize ||
        static_cast<uint32_t>(field.OffsetOrAnchor()) + field.MaxLength() > record.LinkAreaSize())
        return Corrupt(__LINE__);
    return true;
}

bool CheckRecord(const DB_DICTIONARY& d, uint32_t type)
{
    const DBW_RECORD record = d.Record(type);
    if (record.DataFile() >= d.m_fileCount)
        return Corrupt(__LINE__);
    if (!RunInside(record.FirstField(), record.FieldCount(), d.m_fieldCount))
        return Corrupt(__LINE__);
    const uint32_t fields = record.FieldCount();
    const uint32_t data = record.DataFieldCount();
    // Key member links follow the uncounted links: data + uncounted + i.
    if (data > fields || record.UncountedLinks() > fields - data ||
        record.KeyCount() > fields - data - record.UncountedLinks())
        return Corrupt(__LINE__);
    if (record.LinkAreaSize() > kMaxPartSize)
        return Corrupt(__LINE__);
    for (uint32_t k = 0; k < fields; ++k)
        if (!CheckField(d, record, k))
            return false;
    return true;
}

bool CheckMember(const DB_DICTIONARY& d, uint32_t index)
{
    const DBW_MEMBER member = d.Member(index);
    if (member.RecordType() >= d.m_recordCount)
        return Corrupt(__LINE__);
    if (member.Field() >= d.Record(member.RecordType()).FieldCount())
        return Corrupt(__LINE__);
    return true;
}

bool CheckParticipants(const DB_DICTIONARY& d, const DBW_SET& set)
{
    if (set.DataFile() >= d.m_fileCount)
        return Corrupt(__LINE__);
    if (!RunInside(set.FirstA(), set.CountA(), d.m_memberCount) ||
        !RunInside(set.FirstB(), set.CountB(), d.m_memberCount))
        return Corrupt(__LINE__);
    return true;
}

bool CheckKey(const DB_DICTIONARY& d, uint32_t number)
{
    const DBW_KEY key = d.Key(number);
    const DBW_SET lists = key.AsSet();
    if (!CheckParticipants(d, lists))
        return false;
    if (!RunInside(key.FirstPart(), key.PartCount(), d.m_keyPartCount))
        return Corrupt(__LINE__);
    for (uint32_t p = 0; p < key.PartCount(); ++p) {
        const DBW_KEY_PART part = d.KeyPart(key.FirstPart() + p);
        if (part.DataType() > kDbLastDataType)
            return Corrupt(__LINE__);
        // Components are fields of the indexed types (list B); list B
        // entries were checked against the record table already.
        for (uint32_t b = 0; b < lists.CountB(); ++b) {
            const DBW_RECORD indexed = d.Record(d.Member(lists.FirstB() + b).RecordType());
            if (part.Field() >= indexed.DataFieldCount())
                return Corrupt(__LINE__);
        }
    }
    return true;
}

}  // namespace

bool DbCheckDictionary(const DB_DICTIONARY& d)
{
    for (uint32_t type = 0; type < d.m_recordCount; ++type)
        if (!CheckRecord(d, type))
            return false;
    for (uint32_t i = 0; i < d.m_memberCount; ++i)
        if (!CheckMember(d, i))
            return false;
    for (uint32_t set = 0; set < d.m_setCount; ++set)
        if (!CheckParticipants(d, d.Set(set)))
            return false;
    for (uint32_t key = 0; key < d.m_keyCount; ++key)
        if (!CheckKey(d, key))
            return false;
    return true;
}
