// The typed field classes: each checks, after binding, that the
// dictionary's length kind and data type suit it (2954, 2955; the field
// stays bound), and DB_FIELD_ARRAY_USHORT keeps an array of 16-bit values
// in a variable byte field as a 16-bit count followed by the values.
#pragma once

#include <cstdint>
#include <vector>

#include "recdb/dbfield.h"

class DB_USHORT_FIELD : public DB_FIELD {
public:
    using DB_FIELD::DB_FIELD;
    int InitField(DB_RECORD* record) override;
    // The value read through GetField (0 when it cannot be read).
    uint16_t GetValue();
    void* SetValue(uint16_t value);

private:
    uint16_t m_value = 0;
};

class DB_FLAGS16_FIELD : public DB_USHORT_FIELD {
public:
    using DB_USHORT_FIELD::DB_USHORT_FIELD;
    int InitField(DB_RECORD* record) override;
};

class DB_ULONG_FIELD : public DB_FIELD {
public:
    using DB_FIELD::DB_FIELD;
    int InitField(DB_RECORD* record) override;
    uint32_t GetValue();
    void* SetValue(uint32_t value);

private:
    uint32_t m_value = 0;
};

class DB_DATE_FIELD : public DB_ULONG_FIELD {
public:
    using DB_ULONG_FIELD::DB_ULONG_FIELD;
};

class DB_STRING_FIELD : public DB_FIELD {
public:
    using DB_FIELD::DB_FIELD;
    int InitField(DB_RECORD* record) override;
};

class DB_BYTE_FIELD : public DB_FIELD {
public:
    using DB_FIELD::DB_FIELD;
    int InitField(DB_RECORD* record) override;
};

class DB_FIELD_ARRAY_USHORT : public DB_BYTE_FIELD {
public:
    using DB_BYTE_FIELD::DB_BYTE_FIELD;
    // Packs the array into the slot (both arguments are ignored). An array
    // that does not fit the field is refused with 2956 and the slot kept.
    void* AssignField(const void* value, unsigned int length) override;
    int InitField(DB_RECORD* record) override;
    unsigned int CopyField2Buffer(unsigned int position) override;
    unsigned int CopyBuffer2Field(unsigned int position) override;
    void CleareField() override;

    std::vector<uint16_t>& Values() { return m_values; }

private:
    std::vector<uint16_t> m_values;
};
