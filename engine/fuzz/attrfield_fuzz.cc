// Fuzz target: "AttrField" bytes as stored in a base. The count is never
// more than the bytes hold, and every value of every fixed length (texts,
// 2, 4) is read inside the bytes; taking the values
// apart and storing them again gives a field that is sound and reads the
// same values back; the soundness check never reads outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/attrib/attrfield.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* field = bytes.empty() ? nullptr : bytes.data();
    (void)AttrFieldIsSound(field, size);
    for (size_t fixed : {size_t{0}, size_t{2}, size_t{4}}) {
        const int count = AttrFieldCount(field, size, fixed);
        if (count < 0 || (count > 0 && kAttrFieldHeader + static_cast<size_t>(count) * (fixed ? fixed : 1) > size))
            std::abort();
        for (int i = -1; i <= count; ++i) {
            const uint8_t* value = AttrFieldValue(field, size, fixed, i);
            if (!value)
                continue;
            const size_t length = fixed ? fixed : std::strlen(reinterpret_cast<const char*>(value)) + 1;
            if (value < field || value + length > field + size)
                std::abort();
        }
        ClAttrFieldValues values;
        values.Load(field, size, fixed);
        std::vector<uint8_t> stored;
        if (!values.Store(0x7FFFFFFF, &stored) || !AttrFieldIsSound(stored.data(), stored.size()))
            std::abort();
        ClAttrFieldValues again;
        again.Load(stored.data(), stored.size(), fixed);
        if (again.m_values != values.m_values)
            std::abort();
    }
    return 0;
}
