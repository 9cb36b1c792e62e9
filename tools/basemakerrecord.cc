// An empty stored record made with the page layer: the root, the length
// part (link area, then one length per variable data field, all zero) and
// the data part (the fixed-length data fields, zero). Until the record
// layer exists the maker writes the root itself:
//
// Root
// OFFSET SIZE MEANING
//   0     2   record type number
//   2     4   dba of the length part (0: none)
//   6     4   dba of the data part (0: none)
#include "platform/win/lebytes.h"
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/slotdirectory.h"
#include "tools/basemaker.h"

namespace {

constexpr uint16_t kRootSize = 10;

// Creates a zeroed record of size bytes near hint; 0 for size 0.
bool CreatePart(uint16_t file, dba hint, uint32_t size, dba* made)
{
    *made = 0;
    if (size == 0)
        return true;
    if (size > kDbMaxRecord) {
        _db_error = kDbErrDataPartTooLong;
        return false;
    }
    uint8_t* bytes = nullptr;
    if (!DbpCreateRecord(file, hint, static_cast<uint16_t>(size), made, &bytes))
        return false;
    return DbpReleaseRecord(bytes);
}

}  // namespace

bool ClCreateEmptyRecord(uint16_t type, uint32_t* address)
{
    DBW_RECORD record;
    if (!DbwRecord(type, &record))
        return false;
    const DB_DICTIONARY& dictionary = _db_current->m_dictionary;
    uint32_t lengthPart = record.LinkAreaSize();
    uint32_t dataPart = 0;
    for (uint32_t k = 0; k < record.DataFieldCount(); ++k) {
        const DBW_FIELD field = dictionary.TypeField(record, k);
        if (field.IsVariable())
            lengthPart += field.MaxLength() < 256 ? 1 : 2;
        else
            dataPart += field.MaxLength();
    }
    if (lengthPart > kDbMaxRecord) {
        _db_error = kDbErrLengthPartTooLong;
        return false;
    }
    const uint16_t file = record.DataFile();
    dba root = 0, lengthAddress = 0, dataAddress = 0;
    uint8_t* bytes = nullptr;
    if (!DbpCreateRecord(file, 0, kRootSize, &root, &bytes) || !DbpReleaseRecord(bytes))
        return false;
    if (!CreatePart(file, root, lengthPart, &lengthAddress) || !CreatePart(file, root, dataPart, &dataAddress))
        return false;
    uint16_t length = 0;
    if (!DbpFixRecordForUpdate(file, root, &bytes, &length))
        return false;
    LeStore16(bytes + 0, type);
    LeStore32(bytes + 2, lengthAddress);
    LeStore32(bytes + 6, dataAddress);
    if (!DbpReleaseRecord(bytes) || !DbpMarkRoot(file, root))
        return false;
    *address = root;
    return true;
}
