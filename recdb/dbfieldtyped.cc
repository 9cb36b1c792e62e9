// The typed field classes.
#include "recdb/dbfieldtyped.h"

#include "platform/win/lebytes.h"

namespace {

// Data types of the dictionary accepted by the classes.
constexpr uint8_t kU16 = 0, kU16b = 1, kU32 = 2, kU32b = 3, kS16 = 4, kString = 10, kBytes = 11;

}  // namespace

// Narrows DB_FIELD to certain dictionary types and converts values to and from their stored
// little-endian form. Each InitField binds through the base class and then lets CheckKind test
// length kind and data type, returning 1 for either failure where the base returns -1. The number
// classes go through GetField and AssignField, so reading the record on demand and marking it
// modified work as in the base. The array class works on m_values, which it packs into the slot
// before a transfer to the buffer and unpacks after one from it.
int DB_USHORT_FIELD::InitField(DB_RECORD* record)
{
    return DB_FIELD::InitField(record) != 0 ? 1 : CheckKind(true, false, {kU16, kU16b});
}

// Returns 0 when no value could be had, the same as for a stored 0.
uint16_t DB_USHORT_FIELD::GetValue()
{
    const uint8_t* value = static_cast<const uint8_t*>(GetField());
    return value ? LeLoad16(value) : 0;
}

void* DB_USHORT_FIELD::SetValue(uint16_t value)
{
    // m_value holds the stored byte order, not a host number, and serves as the source of the
    // copy.
    LeStore16(reinterpret_cast<uint8_t*>(&m_value), value);
    return AssignField(&m_value, sizeof m_value);
}

int DB_FLAGS16_FIELD::InitField(DB_RECORD* record)
{
    // Also accepts kS16, which DB_USHORT_FIELD refuses.
    return DB_FIELD::InitField(record) != 0 ? 1 : CheckKind(true, false, {kU16, kU16b, kS16});
}

int DB_ULONG_FIELD::InitField(DB_RECORD* record)
{
    return DB_FIELD::InitField(record) != 0 ? 1 : CheckKind(true, false, {kU32, kU32b});
}

uint32_t DB_ULONG_FIELD::GetValue()
{
    const uint8_t* value = static_cast<const uint8_t*>(GetField());
    return value ? LeLoad32(value) : 0;
}

void* DB_ULONG_FIELD::SetValue(uint32_t value)
{
    LeStore32(reinterpret_cast<uint8_t*>(&m_value), value);
    return AssignField(&m_value, sizeof m_value);
}

int DB_STRING_FIELD::InitField(DB_RECORD* record)
{
    // Only variable strings pass, so the slot has a length word.
    return DB_FIELD::InitField(record) != 0 ? 1 : CheckKind(false, true, {kString});
}

int DB_BYTE_FIELD::InitField(DB_RECORD* record)
{
    return DB_FIELD::InitField(record) != 0 ? 1 : CheckKind(false, false, {kBytes});
}

int DB_FIELD_ARRAY_USHORT::InitField(DB_RECORD* record)
{
    // Values from an earlier binding must not be packed into the new record's slot.
    m_values.clear();
    return DB_BYTE_FIELD::InitField(record);
}

// Ignores both arguments: the value comes from m_values, so fill that before calling.
void* DB_FIELD_ARRAY_USHORT::AssignField(const void*, unsigned int)
{
    // A count word and two bytes for each element: three values take 2 + 6 = 8 bytes. This count
    // is part of the value and comes after the slot's own length word.
    const uint32_t size = 2 + 2 * static_cast<uint32_t>(m_values.size());
    if (!IsInit())
        return DB_BYTE_FIELD::AssignField(nullptr, 0);  // reports the unbound field
    // The stored form needs the length word, and the whole array must fit.
    if (!IsVariable() || size > GetMaxLength()) {
        Report(kDbfArrayError, nullptr);
        return nullptr;
    }
    std::vector<uint8_t> packed(size);
    LeStore16(packed.data(), static_cast<uint16_t>(m_values.size()));
    for (size_t i = 0; i < m_values.size(); ++i)
        LeStore16(packed.data() + 2 + 2 * i, m_values[i]);
    return DB_BYTE_FIELD::AssignField(packed.data(), size);
}

unsigned int DB_FIELD_ARRAY_USHORT::CopyField2Buffer(unsigned int position)
{
    // Packs first, since changes to m_values do not reach the slot by themselves. This also marks
    // the field and its record modified.
    AssignField(nullptr, 0);
    return DB_BYTE_FIELD::CopyField2Buffer(position);
}

unsigned int DB_FIELD_ARRAY_USHORT::CopyBuffer2Field(unsigned int position)
{
    const unsigned int next = DB_BYTE_FIELD::CopyBuffer2Field(position);
    const uint8_t* slot = pGetFieldArea(0);
    if (!slot)
        return next;
    const uint32_t length = LeLoad16(slot);
    if (length == 0) {
        m_values.clear();
        return next;
    }
    const uint8_t* value = slot + 2;
    // The count is read only if the value is long enough to contain it.
    const uint32_t count = length >= 2 ? LeLoad16(value) : 0;
    // A value of 8 bytes with count 3 needs 2 + 6 = 8 and passes; with count 4 it would need 10
    // and is reported. Bytes beyond the counted elements are ignored.
    if (length < 2 || length < 2 + 2 * count) {
        Report(kDbfArrayError, nullptr);
        if (length != 1)
            m_values.clear();
        return next;
    }
    m_values.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_values[i] = LeLoad16(value + 2 + 2 * i);
    return next;
}

void DB_FIELD_ARRAY_USHORT::CleareField()
{
    // Without this the next CopyField2Buffer would pack the old values back into the cleared slot.
    m_values.clear();
    DB_BYTE_FIELD::CleareField();
}
