// Field writes into records whose variable-length fields are still empty.
#include "recdb/dbrwritefresh.h"

#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dbrhooks.h"
#include "recdb/fieldcursor.h"

namespace {

bool g_useFresh = true;
uint32_t g_freshWrites = 0;

// The walk over the stored form up to the last field written: positions
// summed from the dictionary, each variable-length field passed checked to
// be empty. Any field that does not fit that picture ends the walk.
class ClEmptyWalk {
public:
    ClEmptyWalk(const DBW_RECORD& record, const DBR_PART& lengths)
        : m_record(record), m_lengths(lengths)
    {
        m_lengthPos = record.LinkAreaSize();
    }

    // Walks up to data field n (above the last one reached) and describes
    // it; m_lengthPos and m_dataPos are then its positions, which the
    // general walk reaches too: a field with a fixed position has no
    // variable-length field before it and stands where the sum says, and
    // any other field is anchored at the nearest field with a fixed position.
    bool To(uint16_t n, DBW_FIELD* field)
    {
        for (;;) {
            if (!DbwField(m_record.FirstField() + m_next, field))
                return false;
            if (field->IsFixed()) {
                if (m_variableSeen || field->OffsetOrAnchor() != m_dataPos)
                    return false;
                m_anchor = m_next;
            } else if (m_anchor == kDbrNoField || field->OffsetOrAnchor() != m_anchor) {
                return false;
            }
            if (m_next++ == n)
                return true;
            if (!Pass(*field))
                return false;
        }
    }

    // Passes over field, which must be empty when its length is variable.
    bool Pass(const DBW_FIELD& field)
    {
        if (!field.IsVariable()) {
            // No data part reaches past 4090 bytes: a dictionary that says
            // otherwise is left to the general walk.
            m_dataPos += field.MaxLength();
            return m_dataPos <= kDbrMaxPartSize;
        }
        const uint32_t width = field.MaxLength() < 256 ? 1 : 2;
        if (m_lengths.m_bytes == nullptr || m_lengthPos + width > m_lengths.m_length)
            return false;
        const uint8_t* at = m_lengths.m_bytes + m_lengthPos;
        if ((width == 1 ? at[0] : LeLoad16(at)) != 0)
            return false;
        m_lengthPos += width;
        m_variableSeen = true;
        return true;
    }

    uint32_t m_lengthPos = 0;
    uint32_t m_dataPos = 0;

private:
    const DBW_RECORD& m_record;
    const DBR_PART& m_lengths;
    uint16_t m_next = 0;
    uint16_t m_anchor = kDbrNoField;  // the last field with a fixed position
    bool m_variableSeen = false;
};

// Where one entry's value lies in the caller's buffer, and the width of
// its stored length (0 for a fixed-length field).
struct ClFreshValue {
    uint32_t m_at;
    uint16_t m_length;
    uint8_t m_width;
};

// Fills each entry as the general write measures it (buffer offset,
// positions, old length, change), chains the entries in their order and
// finds their values. False when the short way does not apply.
bool Plan(DBR_LRB* request, DBR_PARTS* parts, const DBW_RECORD& record, const uint8_t* buffer, ClFreshValue* values,
          bool* touchesKeys)
{
    const uint16_t count = request->Count();
    ClEmptyWalk walk(record, parts->Length());
    DBR_CURSOR in = DbrWriteCursor(record, parts, buffer);
    uint32_t offset = 0;
    for (uint16_t i = 0; i < count; ++i) {
        DBR_LRB_ENTRY& entry = request->m_entries[i];
        const uint16_t n = entry.Field();
        if (n >= record.DataFieldCount() || (i != 0 && n <= request->m_entries[i - 1].Field()))
            return false;
        DBW_FIELD field;
        if (!walk.To(n, &field))
            return false;
        entry.SetBufferOffset(offset);
        entry.SetLengthPos(walk.m_lengthPos);
        entry.SetDataPos(walk.m_dataPos);
        if (!walk.Pass(field))
            return false;
        in.m_field = field;
        in.m_flags = entry.Flags() & (kDbrFullLength | kDbrNoPrefix);
        in.m_bufferOffset = offset;
        uint16_t length = 0;
        if (!DbrLocateFieldIn(&in, &values[i].m_at, &length))
            return false;
        values[i].m_length = length;
        values[i].m_width = !field.IsVariable() ? 0 : field.MaxLength() < 256 ? 1 : 2;
        offset = in.m_bufferOffset;
        const uint16_t old = field.IsVariable() ? 0 : field.MaxLength();
        entry.SetOldLength(old);
        entry.SetChange(int32_t{length} - int32_t{old});
        entry.SetNext(static_cast<uint16_t>(i + 1 == count ? kDbrChainEnd : i + 1));
        if (field.Flags() & kDbFieldKey)
            *touchesKeys = true;
    }
    // The data part must hold every value the walk passed.
    return DbrFixParts(parts, kDbrDataPart, kDbrFixRead) && walk.m_dataPos <= parts->Data().m_length;
}

// Whether the record is in no index of its keys: their member links are 0.
bool InNoIndex(const DBR_PARTS& parts, const DBW_RECORD& record)
{
    const uint32_t firstKeyLink = uint32_t{record.DataFieldCount()} + record.UncountedLinks();
    for (uint16_t i = 0; i < record.KeyCount(); ++i) {
        uint32_t value = 0;
        if (firstKeyLink + i >= record.FieldCount() ||
            !DbrLinkValue(parts, record, static_cast<uint16_t>(firstKeyLink + i), &value) || value != 0)
            return false;
    }
    return true;
}

// Moves the bytes after each value up by the growth before them, from the
// last value back, and sets each entry's position and length to the new
// ones, as reshaping does. Values only grow here, so every stretch moves
// up and none lands on one not yet moved.
void Spread(DBR_LRB* request, uint8_t* data, uint32_t oldSize, uint32_t growth)
{
    uint32_t shift = growth;
    uint32_t tailEnd = oldSize;
    for (uint16_t i = request->Count(); i-- > 0;) {
        DBR_LRB_ENTRY& entry = request->m_entries[i];
        const uint32_t at = entry.DataPos();
        const uint32_t end = at + entry.OldLength();
        if (shift != 0 && tailEnd > end)
            std::memmove(data + end + shift, data + end, tailEnd - end);
        shift -= static_cast<uint32_t>(entry.Change());
        entry.SetDataPos(at + shift);
        entry.SetOldLength(static_cast<uint16_t>(entry.OldLength() + entry.Change()));
        tailEnd = at;
    }
}

}  // namespace

DbrFreshWrite DbrWriteFreshFields(dba address, DBR_LRB* request, DBR_PARTS* parts, const DBW_RECORD& record,
                                  const uint8_t* buffer)
{
    ClFreshValue values[kDbrMaxEntries];
    bool touchesKeys = false;
    if (!g_useFresh)
        return DbrFreshWrite::kNotFresh;
    if (!Plan(request, parts, record, buffer, values, &touchesKeys) ||
        (touchesKeys && !InNoIndex(*parts, record))) {
        // The general write finds the data part as it was: not fixed.
        _db_error = kDbOk;
        return DbrFixParts(parts, kDbrDataPart, kDbrRelease) ? DbrFreshWrite::kNotFresh : DbrFreshWrite::kFailed;
    }
    // The length part is changed first, as the general write changes it
    // before any other page.
    if (!DbrFixParts(parts, kDbrLengthPart, kDbrFixUpdate))
        return DbrFreshWrite::kFailed;
    const uint32_t oldSize = parts->Data().m_length;
    uint32_t growth = 0;
    for (uint16_t i = 0; i < request->Count(); ++i)
        growth += static_cast<uint32_t>(request->m_entries[i].Change());
    if (growth != 0 && !DbrResizeDataPart(address, parts, int64_t{oldSize} + growth))
        return DbrFreshWrite::kFailed;
    if (!DbrFixParts(parts, kDbrBothParts, kDbrFixUpdate))
        return DbrFreshWrite::kFailed;
    if (parts->Data().m_length < oldSize + growth) {
        DB_CORRUPT(kDbErrStoredRecord);
        return DbrFreshWrite::kFailed;
    }
    ++g_freshWrites;
    Spread(request, parts->Data().m_bytes, oldSize, growth);
    const DBR_PART& lengths = parts->Length();
    const DBR_PART& data = parts->Data();
    for (uint16_t i = 0; i < request->Count(); ++i) {
        const DBR_LRB_ENTRY& entry = request->m_entries[i];
        const ClFreshValue& value = values[i];
        if (value.m_width != 0) {
            const uint32_t at = entry.LengthPos();
            if (lengths.m_bytes == nullptr || at + value.m_width > lengths.m_length) {
                DB_CORRUPT(kDbErrStoredRecord);
                return DbrFreshWrite::kFailed;
            }
            if (value.m_width == 1)
                lengths.m_bytes[at] = static_cast<uint8_t>(value.m_length);
            else
                LeStore16(lengths.m_bytes + at, value.m_length);
        }
        if (value.m_length != 0) {
            if (data.m_bytes == nullptr || entry.DataPos() + value.m_length > data.m_length) {
                DB_CORRUPT(kDbErrStoredRecord);
                return DbrFreshWrite::kFailed;
            }
            std::memcpy(data.m_bytes + entry.DataPos(), buffer + value.m_at, value.m_length);
        }
    }
    return DbrFreshWrite::kWritten;
}

void TestDbrUseFreshWrites(bool use) { g_useFresh = use; }

uint32_t TestDbrFreshWrites() { return g_freshWrites; }

void TestDbrResetFreshWrites() { g_freshWrites = 0; }
