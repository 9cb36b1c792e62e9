// Key images from field values and back, and from stored records.
//
// Field-value form of one component (the record layer's caller form): a
// fixed component is its length of raw bytes; a variable one is a u16
// length and the bytes, and a string is followed by its terminating zero,
// which the length does not count. In a key image a variable component is
// a length byte and the bytes, a string's zero included in both.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/dbiinternal.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/dictionaryfield.h"

namespace {

// Appends the component whose value starts at `at` to image; *consumed
// receives the value's bytes in the field-value form.
uint16_t AppendComponent(const IDX_KEY_COMPONENT& c, const uint8_t* at, const uint8_t* limit, IdxEntry* image,
                         uint32_t* consumed)
{
    const uint32_t available = static_cast<uint32_t>(limit - at);
    if (!c.Variable()) {
        if (available < c.m_length)
            return kDbErrStoredRecord;
        image->insert(image->end(), at, at + c.m_length);
        *consumed = c.m_length;
        return 0;
    }
    if (available < 2)
        return kDbErrStoredRecord;
    const uint32_t length = LeLoad16(at);
    const bool string = c.m_type == kDbTypeString;
    const uint32_t stored = length + (string ? 1 : 0);
    if (length > c.m_length || stored > 255)
        return kDbErrValueTooLong;
    if (available < 2 + stored)
        return kDbErrStoredRecord;
    image->push_back(static_cast<uint8_t>(stored));
    image->insert(image->end(), at + 2, at + 2 + length);
    if (string)
        image->push_back(0);
    *consumed = 2 + stored;
    return 0;
}

// Hands the image out in the key mode: 111 a new buffer, 222 into *out.
uint16_t HandOut(const IdxEntry& image, uint8_t** out, uint16_t size, uint16_t mode)
{
    if (mode != kDbiKeyAllocate && mode != kDbiKeyInto)
        return DbiResult(405), 0;
    const uint32_t limit = mode == kDbiKeyAllocate ? kIdxMaxKeyImage : std::min<uint32_t>(size, kIdxMaxKeyImage);
    if (image.size() > limit)
        return DbiResult(409), 0;
    if (mode == kDbiKeyAllocate)
        *out = new uint8_t[image.size()];
    std::memcpy(*out, image.data(), image.size());
    DbiResult(0);
    return static_cast<uint16_t>(image.size());
}

}  // namespace

uint16_t DbiMaxKeyLen(uint16_t key)
{
    IDX_KEY_DESC desc;
    _db_error = 0;
    if (!IdxDescribeKey(key, &desc))
        return 0;
    uint32_t length = kIdxKeyDbaSize;
    for (const IDX_KEY_COMPONENT& c : desc.m_components)
        length += c.m_length + (c.Variable() ? 1 : 0) + (c.Variable() && c.m_type == kDbTypeString ? 1 : 0);
    return static_cast<uint16_t>(std::min<uint32_t>(length, 0xFFFF));
}

uint16_t DbiCrtKeyField(uint16_t key, uint8_t** out, uint16_t size, uint16_t mode, const uint8_t* values,
                        uint16_t valuesSize)
{
    // One description and one image serve every call, as in DbiCrtKey: a
    // find builds its key this way each time.
    static IDX_KEY_DESC desc;
    static uint64_t described = 0;
    static IdxEntry image;
    _db_error = 0;
    if (described != DbiKeyIdentity(key)) {
        described = 0;
        if (!IdxDescribeKey(key, &desc))
            return 0;
        described = DbiKeyIdentity(key);
    }
    image.assign(kIdxKeyDbaSize, 0);
    const uint8_t* at = values;
    const uint8_t* limit = values + valuesSize;
    for (const IDX_KEY_COMPONENT& c : desc.m_components) {
        uint32_t consumed = 0;
        if (const uint16_t code = AppendComponent(c, at, limit, &image, &consumed))
            return DbiResult(code), 0;
        at += consumed;
    }
    return HandOut(image, out, size, mode);
}

uint16_t DbiCrtFieldKey(uint16_t key, const uint8_t* image, uint16_t imageSize, uint8_t* values, uint16_t size)
{
    IDX_KEY_DESC desc;
    _db_error = 0;
    if (!IdxDescribeKey(key, &desc))
        return 0;
    const uint32_t length = IdxKeyImageLength(desc, image, image + imageSize);
    if (length == 0)
        return DbiResult(kDbErrStoredRecord), 0;
    std::vector<uint8_t> out;
    uint32_t at = kIdxKeyDbaSize;
    for (const IDX_KEY_COMPONENT& c : desc.m_components) {
        if (!c.Variable()) {
            out.insert(out.end(), image + at, image + at + c.m_length);
            at += c.m_length;
            continue;
        }
        const uint32_t stored = image[at];
        const bool string = c.m_type == kDbTypeString;
        // A string's image holds its zero; the value's length does not count it.
        const uint32_t valueLength = string && stored > 0 ? stored - 1 : stored;
        out.push_back(static_cast<uint8_t>(valueLength));
        out.push_back(static_cast<uint8_t>(valueLength >> 8));
        out.insert(out.end(), image + at + 1, image + at + 1 + valueLength);
        if (string)
            out.push_back(0);
        at += 1 + stored;
    }
    if (out.size() > size)
        return DbiResult(409), 0;
    std::memcpy(values, out.data(), out.size());
    DbiResult(0);
    return static_cast<uint16_t>(out.size());
}

uint16_t DbiStoredKeyImage(const IDX_KEY_DESC& desc, dba address, uint16_t type, IdxEntry* image)
{
    // One buffer for the values serves every key built from a stored
    // record, instead of allocating it each time: the engine runs on one
    // thread, and reading the fields builds no key.
    static std::vector<uint8_t> values;
    const size_t count = desc.m_components.size();
    if (count > kDbrMaxEntries)
        return DbiResult(kDbErrTooManyFields);
    uint16_t fields[kDbrMaxEntries];
    uint32_t offsets[kDbrMaxEntries];
    uint32_t room = 0;
    for (size_t i = 0; i < count; ++i) {
        fields[i] = desc.m_components[i].m_field;
        room += desc.m_components[i].m_length + 3u;
    }
    values.assign(std::min<uint32_t>(room, kDbrMaxRequest), 0);
    // A key of no fields reads nothing of the record.
    if (count != 0 && !DbrReadStoredFields(type, address, fields, static_cast<uint32_t>(count), values.data(),
                             static_cast<uint32_t>(values.size()), offsets))
        return DbiResult(_db_error == kDbErrWrongType ? 420 : _db_error);
    image->assign(kIdxKeyDbaSize, 0);
    LeStore32(image->data(), address);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t offset = offsets[i];
        if (offset > values.size())
            return DbiResult(kDbErrStoredRecord);
        uint32_t consumed = 0;
        if (const uint16_t code = AppendComponent(desc.m_components[i], values.data() + offset,
                                                  values.data() + values.size(), image, &consumed))
            return DbiResult(code == kDbErrValueTooLong ? uint16_t{kDbErrStoredRecord} : code);
    }
    return 0;
}

uint16_t DbiCrtKey(dba address, uint16_t type, uint16_t key, uint8_t** out, uint16_t size, uint16_t mode)
{
    // One description and one image serve every call, as the values do.
    static IDX_KEY_DESC desc;
    static IdxEntry image;
    _db_error = 0;
    if (!IdxDescribeKey(key, &desc))
        return 0;
    if (DbiStoredKeyImage(desc, address, type, &image) != 0)
        return 0;
    return HandOut(image, out, size, mode);
}
