/*
 * Checks the chains of a name file before its entries are used, and stores single entries in the
 * same layout. Entries are linked by offsets from the start of the file, with 0 ending a chain.
 * The check follows three chains, for record types, links and indexes, and stops at the first bad
 * one.
 */
#include "recdb/dictionarynames.h"

#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"

namespace {

bool HasNul(const uint8_t* name) { return std::memchr(name, 0, kDbvNameSize) != nullptr; }

// Walks one chain from offset first. fields: a record-type chain, whose
// entries are followed by their field entries.
bool CheckChain(const uint8_t* begin, size_t size, uint32_t first, bool fields)
{
    // Every entry takes at least 41 bytes after the header, so a chain with
    // more steps than that revisits an entry: a cycle.
    const size_t maxSteps = size / kDbvEntrySize + 1;
    size_t steps = 0;
    for (uint32_t at = first; at != 0;) {
        if (++steps > maxSteps)
            return DB_CORRUPT(kDbErrOpenFiles);
        // The order matters: at > size is ruled out first, so the unsigned size - at cannot wrap.
        // It also keeps fieldsAt within size below.
        if (at < kDbvHeaderSize || at > size || size - at < kDbvEntrySize)
            return DB_CORRUPT(kDbErrOpenFiles);
        const DbvEntry entry{begin + at};
        if (!HasNul(entry.NameBytes()))
            return DB_CORRUPT(kDbErrOpenFiles);
        if (fields) {
            const size_t fieldsAt = at + kDbvEntrySize;
            if (size - fieldsAt < static_cast<size_t>(entry.FieldCount()) * kDbvFieldEntrySize)
                return DB_CORRUPT(kDbErrOpenFiles);
            for (uint32_t f = 0; f < entry.FieldCount(); ++f)
                if (!HasNul(DbvFieldEntry{begin + fieldsAt + f * kDbvFieldEntrySize}.NameBytes()))
                    return DB_CORRUPT(kDbErrOpenFiles);
        }
        at = entry.Next();
    }
    return true;
}

// Zero filling and copying at most kDbvNameSize - 1 bytes leave a final NUL, so a longer name is
// cut and still passes HasNul.
void StoreName(uint8_t* p, const std::string& name)
{
    std::memset(p, 0, kDbvNameSize);
    std::memcpy(p, name.data(), name.size() < kDbvNameSize ? name.size() : kDbvNameSize - 1);
}

}  // namespace

// fieldCount must match the field entries stored directly behind this one, because CheckChain
// looks for them there.
void DbvStoreEntry(uint8_t* p, uint16_t number, const std::string& name, uint16_t fieldCount, uint32_t next)
{
    LeStore16(p, number);
    StoreName(p + 2, name);
    LeStore16(p + 35, fieldCount);
    DbvStoreNext(p, next);
}

void DbvStoreFieldEntry(uint8_t* p, uint16_t number, const std::string& name)
{
    LeStore16(p, number);
    StoreName(p + 2, name);
}

bool DbCheckNameFile(const uint8_t* begin, const uint8_t* limit)
{
    const size_t size = static_cast<size_t>(limit - begin);
    if (size < kDbvHeaderSize)
        return DB_CORRUPT(kDbErrOpenFiles);
    const DbvHeader header{begin};
    // The first record type has no stored offset: it directly follows the header, and a file of
    // just the header has none.
    const uint32_t firstType = size > kDbvHeaderSize ? kDbvHeaderSize : 0;
    return CheckChain(begin, size, firstType, true) && CheckChain(begin, size, header.FirstLink(), false) &&
           CheckChain(begin, size, header.FirstIndex(), false);
}
