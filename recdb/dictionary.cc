/*
 * Turns the bytes of NAME.DBS into a DB_DICTIONARY and a list of file names, and writes its header
 * and name block back. Decoding derives each table's start from the counts and keeps its own copy
 * of the block, so the caller's buffer may go afterwards. The accessors then copy single entries
 * out of that block by index. The end reported by the dictionary decoder is where the name block
 * begins. Numbers inside the entries are not tested here; DbCheckDictionary does that.
 */
#include "recdb/dictionary.h"

#include <cassert>
#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"

namespace {

template <class Entry>
Entry EntryAt(const std::vector<uint8_t>& block, uint32_t table, uint32_t index)
{
    Entry entry;
    const size_t at = table + static_cast<size_t>(index) * Entry::kSize;
    // Both this and the count checks in the accessors disappear when NDEBUG is defined, so callers
    // must have a valid index beforehand.
    assert(at + Entry::kSize <= block.size());
    std::memcpy(entry.m_bytes, block.data() + at, Entry::kSize);
    return entry;
}

}  // namespace

DBW_RECORD DB_DICTIONARY::Record(uint32_t type) const
{
    assert(type < m_recordCount);
    return EntryAt<DBW_RECORD>(m_block, m_records, type);
}

DBW_FIELD DB_DICTIONARY::Field(uint32_t index) const
{
    assert(index < m_fieldCount);
    return EntryAt<DBW_FIELD>(m_block, m_fields, index);
}

DBW_SET DB_DICTIONARY::Set(uint32_t set) const
{
    assert(set < m_setCount);
    return EntryAt<DBW_SET>(m_block, m_sets, set);
}

DBW_KEY DB_DICTIONARY::Key(uint32_t key) const
{
    assert(key < m_keyCount);
    return EntryAt<DBW_KEY>(m_block, m_keys, key);
}

// The index runs over the whole participant table, not within one set: entry b of a list is the
// list's first index plus b.
DBW_MEMBER DB_DICTIONARY::Member(uint32_t index) const
{
    assert(index < m_memberCount);
    return EntryAt<DBW_MEMBER>(m_block, m_members, index);
}

DBW_KEY_PART DB_DICTIONARY::KeyPart(uint32_t index) const
{
    assert(index < m_keyPartCount);
    return EntryAt<DBW_KEY_PART>(m_block, m_keyParts, index);
}

// On failure *end and m_block keep their old values, but the counts and offsets may already be
// overwritten, so d must not be used.
bool DbDecodeDictionary(const uint8_t* begin, const uint8_t* limit, DB_DICTIONARY* d, const uint8_t** end)
{
    const size_t available = static_cast<size_t>(limit - begin);
    if (available < kDbsFixedSize)
        return DB_CORRUPT(kDbErrDictionary);
    d->m_systemDba = LeLoad32(begin + 0);
    d->m_fileCount = LeLoad16(begin + 4);
    d->m_recordCount = LeLoad16(begin + 6);
    d->m_fieldCount = LeLoad16(begin + 8);
    d->m_setCount = LeLoad16(begin + 10);
    d->m_keyCount = LeLoad16(begin + 12);
    d->m_reservedSize = LeLoad16(begin + 14);
    d->m_memberCount = LeLoad16(begin + 16);
    d->m_keyPartCount = LeLoad16(begin + 18);
    const uint32_t blockSize = LeLoad16(begin + 20);
    // The subtraction cannot wrap, since at least kDbsFixedSize bytes were found above.
    if (available - kDbsFixedSize < blockSize)
        return DB_CORRUPT(kDbErrDictionary);

    // Table offsets by adding the table sizes in their order; the sums
    // cannot overflow 32 bits (every count is 16-bit).
    d->m_records = 0;
    // With 2 record types, 5 fields and 1 set, the fields start at 2 * 18 = 36, the sets at 36 +
    // 90 = 126 and the keys at 126 + 16 = 142.
    d->m_fields = d->m_records + d->m_recordCount * DBW_RECORD::kSize;
    d->m_sets = d->m_fields + d->m_fieldCount * DBW_FIELD::kSize;
    d->m_keys = d->m_sets + d->m_setCount * DBW_SET::kSize;
    d->m_reserved = d->m_keys + d->m_keyCount * DBW_KEY::kSize;
    d->m_members = d->m_reserved + d->m_reservedSize;
    d->m_keyParts = d->m_members + d->m_memberCount * DBW_MEMBER::kSize;
    const uint32_t tablesEnd = d->m_keyParts + d->m_keyPartCount * DBW_KEY_PART::kSize;
    // The key components run "up to the end of the block": the tables must
    // fit inside it, or a table read would leave the owned copy.
    if (tablesEnd > blockSize)
        return DB_CORRUPT(kDbErrDictionary);

    d->m_block.assign(begin + kDbsFixedSize, begin + kDbsFixedSize + blockSize);
    *end = begin + kDbsFixedSize + blockSize;
    return true;
}

bool DbDecodeFileNames(const uint8_t* begin, const uint8_t* limit, uint16_t fileCount,
                       std::vector<std::string>* names)
{
    names->clear();
    if (limit - begin < 2)
        return DB_CORRUPT(kDbErrDictionary);
    const uint16_t blockSize = LeLoad16(begin);
    const uint8_t* p = begin + 2;
    if (static_cast<size_t>(limit - p) < blockSize)
        return DB_CORRUPT(kDbErrDictionary);
    const uint8_t* blockEnd = p + blockSize;
    for (uint16_t i = 0; i < fileCount; ++i) {
        // The search stops at the block's end, so a name cannot run on into later bytes. Once the
        // block is used up it covers 0 bytes and finds nothing, which rejects a block with too few
        // names.
        const void* nul = std::memchr(p, 0, static_cast<size_t>(blockEnd - p));
        if (nul == nullptr)
            return DB_CORRUPT(kDbErrDictionary);
        const uint8_t* nameEnd = static_cast<const uint8_t*>(nul);
        if (nameEnd == p)
            return DB_CORRUPT(kDbErrDictionary);
        names->emplace_back(reinterpret_cast<const char*>(p), static_cast<size_t>(nameEnd - p));
        p = nameEnd + 1;
    }
    // Bytes left in the block after the last expected name are accepted and ignored.
    return true;
}

void DbEncodeDictionaryHeader(const DB_DICTIONARY& d, uint16_t blockSize, uint8_t* out)
{
    LeStore32(out + 0, d.m_systemDba);
    LeStore16(out + 4, d.m_fileCount);
    LeStore16(out + 6, d.m_recordCount);
    LeStore16(out + 8, d.m_fieldCount);
    LeStore16(out + 10, d.m_setCount);
    LeStore16(out + 12, d.m_keyCount);
    LeStore16(out + 14, d.m_reservedSize);
    LeStore16(out + 16, d.m_memberCount);
    LeStore16(out + 18, d.m_keyPartCount);
    LeStore16(out + 20, blockSize);
}

// Names must be non-empty and hold no NUL, or DbDecodeFileNames would refuse or split them. The
// length field has 16 bits, hence the 0xFFFF limit; when it is exceeded, out is left untouched.
bool DbEncodeFileNames(const std::vector<std::string>& names, std::vector<uint8_t>* out)
{
    std::vector<uint8_t> block;
    for (const std::string& name : names) {
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(0);
    }
    if (block.size() > 0xFFFF)
        return false;
    out->resize(2);
    LeStore16(out->data(), static_cast<uint16_t>(block.size()));
    out->insert(out->end(), block.begin(), block.end());
    return true;
}
