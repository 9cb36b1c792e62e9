// Feeds arbitrary bytes to the NAME.DBS decoder as a whole dictionary file:
// decoding, the cross-reference check and the name block must end without
// reading outside the bytes; and a dictionary that passes must let every
// table read a later layer makes (each type's fields, anchors, participant
// runs, key components) stay inside its tables (the entry reads assert it).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "recdb/dictionary.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

void WalkSound(const DB_DICTIONARY& d)
{
    for (uint32_t t = 0; t < d.m_recordCount; ++t) {
        const DBW_RECORD r = d.Record(t);
        if (r.DataFile() >= d.m_fileCount)
            Fail();
        for (uint32_t k = 0; k < r.FieldCount(); ++k) {
            const DBW_FIELD f = d.TypeField(r, k);
            if (k < r.DataFieldCount() && !f.IsFixed())
                (void)d.TypeField(r, f.OffsetOrAnchor());
        }
    }
    for (uint32_t s = 0; s < d.m_setCount; ++s) {
        const DBW_SET set = d.Set(s);
        for (uint32_t i = 0; i < set.CountA(); ++i)
            (void)d.Record(d.Member(set.FirstA() + i).RecordType());
        for (uint32_t i = 0; i < set.CountB(); ++i)
            (void)d.Record(d.Member(set.FirstB() + i).RecordType());
    }
    for (uint32_t k = 0; k < d.m_keyCount; ++k) {
        const DBW_KEY key = d.Key(k);
        for (uint32_t p = 0; p < key.PartCount(); ++p)
            (void)d.KeyPart(key.FirstPart() + p);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that a read past the end is a heap overflow.
    const std::vector<uint8_t> bytes(data, data + size);
    DB_DICTIONARY d;
    const uint8_t* end = nullptr;
    if (!DbDecodeDictionary(bytes.data(), bytes.data() + bytes.size(), &d, &end))
        return 0;
    if (end < bytes.data() || end > bytes.data() + bytes.size())
        Fail();
    if (DbCheckDictionary(d))
        WalkSound(d);
    std::vector<std::string> names;
    if (DbDecodeFileNames(end, bytes.data() + bytes.size(), d.m_fileCount, &names) && names.size() != d.m_fileCount)
        Fail();
    return 0;
}
