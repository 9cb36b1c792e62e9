// Locating a record's root, fixing its parts and giving a part a new size.
#include "recdb/recordparts.h"

#include <algorithm>
#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/recordroot.h"

namespace {

// Stores a part's address in the root.
bool StoreInRoot(uint16_t file, dba root, uint32_t part, dba address)
{
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecordForUpdate(file, root, &bytes, &length))
        return false;
    const bool sound = length == kDbrRootSize;
    if (sound) {
        if (part == kDbrLengthIndex)
            DbrSetRootLengthPart(bytes, address);
        else
            DbrSetRootDataPart(bytes, address);
    }
    if (!DbpReleaseRecord(bytes))
        return false;
    return sound || DB_CORRUPT(kDbErrStoredRecord);
}

// Whether a part lies on its root's page, where a new record's parts are
// made: it can be located under the root's fix.
bool BesideRoot(const DBR_PART& part, dba root)
{
    return part.m_dba != 0 && DbaPage(part.m_dba) == DbaPage(root) && DbaSlot(part.m_dba) != 0;
}

// Marks the page of a part fixed under the held root changed, once while
// it is held: the page stays fixed, so the first mark holds until release.
bool MarkBesideRoot(DBR_PARTS* parts)
{
    if (parts->m_rootPageChanged)
        return true;
    if (!DbpMarkRecordChanged(parts->m_root))
        return false;
    parts->m_rootPageChanged = true;
    return true;
}

bool ReleasePart(DBR_PART* part)
{
    if (part->m_state == kDbrRelease)
        return true;
    part->m_state = kDbrRelease;
    uint8_t* bytes = part->m_bytes;
    part->m_bytes = nullptr;
    if (part->m_besideRoot) {
        part->m_besideRoot = false;
        return true;
    }
    return DbpReleaseRecord(bytes);
}

// Moves a part that could not be resized in place to a new record of size
// bytes near the root. Only the first min(old, new) bytes are copied: a
// shrinking part must not be copied past its new end.
bool MovePart(dba root, uint16_t file, DBR_PART* part, uint16_t size, bool copyOld)
{
    dba made = 0;
    uint8_t* bytes = nullptr;
    if (!DbpCreateRecord(file, root, size, &made, &bytes))
        return false;
    std::memset(bytes, 0, size);
    if (copyOld) {
        uint8_t* old = nullptr;
        uint16_t oldLength = 0;
        if (!DbpFixRecord(file, part->m_dba, &old, &oldLength)) {
            const uint16_t error = _db_error;
            DbpReleaseRecord(bytes);
            DbpDeleteRecord(file, made);
            return DbFail(error);
        }
        std::memcpy(bytes, old, std::min(oldLength, size));
        DbpReleaseRecord(old);
    }
    if (!DbpReleaseRecord(bytes))
        return false;
    // The old part goes last; when it cannot go (its page is held), the new
    // one is given back, so the record keeps its old part and no orphan stays.
    if (!DbpDeleteRecord(file, part->m_dba)) {
        const uint16_t error = _db_error;
        DbpDeleteRecord(file, made);
        return DbFail(error);
    }
    part->m_dba = made;
    return true;
}

// The root fix a DbrKeptRoot hands on: armed for one record, then kept.
struct HandOff {
    dba m_armed = 0;  // the record whose next release keeps its root; 0: none
    dba m_keptDba = 0;
    uint16_t m_keptFile = 0;
    uint8_t* m_kept = nullptr;  // the kept root's bytes, fixed; null: none
};
HandOff g_handOff;

// Takes over the kept root of record `address` of data file `file`: its
// bytes, fixed, or null when none is kept for it.
uint8_t* TakeKeptRoot(uint16_t file, dba address)
{
    if (g_handOff.m_kept == nullptr || g_handOff.m_keptDba != address || g_handOff.m_keptFile != file)
        return nullptr;
    uint8_t* root = g_handOff.m_kept;
    g_handOff.m_kept = nullptr;
    return root;
}

// DbrLocateRoot that keeps the root fixed: *root is its bytes, released
// by the caller (DbpReleaseRecord). Nothing stays fixed on failure.
bool FixRoot(uint16_t type, dba address, uint16_t file, DBR_PARTS* parts, uint8_t** root)
{
    _db_error = 0;
    *root = nullptr;
    uint8_t* bytes = TakeKeptRoot(file, address);
    // A kept root was checked when it was fixed, and cannot have changed
    // since: it is 10 bytes long.
    uint16_t length = kDbrRootSize;
    if (bytes == nullptr && !DbpFixRecord(file, address, &bytes, &length)) {
        if (_db_error == kDbErrBadPage || _db_error == kDbErrBadSlot)
            _db_error = kDbErrWrongType;
        return false;
    }
    uint16_t error = kDbOk;
    if (length != kDbrRootSize)
        error = kDbErrStoredRecord;
    else if (DbrRootType(bytes) != type)
        error = kDbErrWrongType;
    else {
        parts->m_file = file;
        parts->m_reserved = 0;
        parts->Length() = DBR_PART{DbrRootLengthPart(bytes)};
        parts->Data() = DBR_PART{DbrRootDataPart(bytes)};
        *root = bytes;
        return true;
    }
    if (!DbpReleaseRecord(bytes))
        return false;
    if (error == kDbErrStoredRecord)
        return DB_CORRUPT(error);
    return DbFail(error);
}

// Releases both parts, then the held root, in one step: every record access
// ends here. The parts go first, as those beside the root lean on its fix;
// the root goes also when a part fails, the part's error kept.
bool ReleaseHeld(DBR_PARTS* parts)
{
    const bool released = ReleasePart(&parts->Length()) && ReleasePart(&parts->Data());
    uint8_t* root = parts->m_root;
    if (root == nullptr)
        return released;
    parts->m_root = nullptr;
    parts->m_rootPageChanged = false;
    const uint16_t error = _db_error;
    if (!DbpReleaseRecord(root))
        return false;
    _db_error = error;
    return released;
}

}  // namespace

bool DbrLocateRoot(uint16_t type, dba address, uint16_t file, DBR_PARTS* parts)
{
    uint8_t* root = nullptr;
    return FixRoot(type, address, file, parts, &root) && DbpReleaseRecord(root);
}

bool DbrFixParts(DBR_PARTS* parts, uint16_t which, uint16_t mode)
{
    for (uint32_t i = 0; i < 2; ++i) {
        if ((which & (1u << i)) == 0)
            continue;
        DBR_PART& part = parts->m_part[i];
        if (mode == kDbrRelease) {
            if (!ReleasePart(&part))
                return false;
            continue;
        }
        if (part.m_state == kDbrFixRead && mode == kDbrFixUpdate) {
            if (!(part.m_besideRoot ? MarkBesideRoot(parts) : DbpMarkRecordChanged(part.m_bytes)))
                return false;
            part.m_state = kDbrFixUpdate;
            continue;
        }
        if (part.m_state != kDbrRelease)
            continue;
        if (part.m_dba == 0) {
            part.m_length = 0;
            continue;
        }
        if (parts->m_root != nullptr && BesideRoot(part, parts->m_rootDba)) {
            if (!DbpLocateSlot(part.m_dba, DbpPageOfRecord(parts->m_root), &part.m_bytes, &part.m_length))
                return false;
            // The root's fix marks the page changed, as the part's own would.
            if (mode == kDbrFixUpdate && !MarkBesideRoot(parts))
                return false;
            part.m_besideRoot = true;
            part.m_state = mode;
            continue;
        }
        const bool fixed = mode == kDbrFixUpdate
                               ? DbpFixRecordForUpdate(parts->m_file, part.m_dba, &part.m_bytes, &part.m_length)
                               : DbpFixRecord(parts->m_file, part.m_dba, &part.m_bytes, &part.m_length);
        if (!fixed)
            return false;
        part.m_state = mode;
    }
    return true;
}

bool DbrWritePart(dba root, DBR_PARTS* parts, uint32_t size, uint32_t index, bool copyOld)
{
    _db_error = 0;
    if (size > kDbrMaxPartSize)
        return DbFail(index == kDbrLengthIndex ? kDbErrLengthPartTooLong : kDbErrDataPartTooLong);
    DBR_PART& part = parts->m_part[index];
    const uint16_t file = parts->m_file;
    const uint16_t newSize = static_cast<uint16_t>(size);
    // The page layer moves records only on pages nobody else holds.
    if (!ReleasePart(&part))
        return false;
    if (newSize == 0) {
        if (part.m_dba != 0 && !DbpDeleteRecord(file, part.m_dba))
            return false;
        part.m_dba = 0;
    } else if (part.m_dba == 0) {
        if (!DbpCreateRecord(file, root, newSize, &part.m_dba, &part.m_bytes))
            return false;
        std::memset(part.m_bytes, 0, newSize);
        part.m_state = kDbrFixUpdate;
    } else {
        uint8_t* bytes = nullptr;
        if (DbpResizeRecord(file, part.m_dba, newSize, &bytes)) {
            part.m_bytes = bytes;
            part.m_length = newSize;
            part.m_state = kDbrFixUpdate;
            return true;
        }
        _db_error = 0;
        if (!MovePart(root, file, &part, newSize, copyOld))
            return false;
    }
    if (!StoreInRoot(file, root, index, part.m_dba))
        return false;
    part.m_length = newSize;
    return true;
}

bool DbrResizeFixedPart(DBR_PARTS* parts, uint32_t index, uint32_t size)
{
    _db_error = 0;
    DBR_PART& part = parts->m_part[index];
    if (size == 0 || size > kDbrMaxPartSize || part.m_dba == 0)
        return false;
    if (!DbrFixParts(parts, static_cast<uint16_t>(1u << index), kDbrFixUpdate))
        return false;
    // Every fix of the part's page held for this record is the caller's:
    // the part's own, the other part's and the held root's.
    const uint32_t page = DbaPage(part.m_dba);
    DBR_PART& other = parts->m_part[1 - index];
    const bool sharing = other.m_state != kDbrRelease && other.m_dba != 0 && DbaPage(other.m_dba) == page;
    const bool rootThere = parts->m_root != nullptr && DbaPage(parts->m_rootDba) == page;
    const uint32_t holds = (part.m_besideRoot ? 0u : 1u) + (sharing && !other.m_besideRoot ? 1u : 0u) +
                           (rootThere ? 1u : 0u);
    if (!DbpResizeFixedRecord(parts->m_file, part.m_dba, static_cast<uint16_t>(size), holds, &part.m_bytes)) {
        if (_db_error == kDbErrNoRoom || _db_error == kDbErrPageHeld)
            _db_error = 0;
        return false;
    }
    part.m_length = static_cast<uint16_t>(size);
    // The records after the part moved on its page.
    uint8_t* const at = DbpPageOfRecord(part.m_bytes);
    if (sharing && !DbpLocateSlot(other.m_dba, at, &other.m_bytes, &other.m_length))
        return DbFail(kDbErrPageAccess);
    uint16_t rootLength = 0;
    if (rootThere) {
        if (!DbpLocateSlot(parts->m_rootDba, at, &parts->m_root, &rootLength))
            return DbFail(kDbErrPageAccess);
        parts->m_rootPageChanged = true;  // the resize marked it
    }
    return true;
}

bool DbrResizeDataPart(dba root, DBR_PARTS* parts, int64_t size)
{
    if (size < 0)
        return DB_CORRUPT(kDbErrStoredRecord);
    if (size > kDbrMaxPartSize)
        return DbFail(kDbErrDataPartTooLong);
    if (DbrResizeFixedPart(parts, kDbrDataIndex, static_cast<uint32_t>(size)))
        return true;
    return _db_error == kDbOk && DbrReleaseRoot(parts) &&
           DbrWritePart(root, parts, static_cast<uint32_t>(size), kDbrDataIndex, true);
}

bool DbrLocateRecord(uint16_t type, dba address, DBW_RECORD* record, DBR_PARTS* parts)
{
    return DbwRecord(type, record) && DbrLocateRoot(type, address, record->DataFile(), parts);
}

bool DbrHoldRecord(uint16_t type, dba address, DBW_RECORD* record, DBR_PARTS* parts)
{
    uint8_t* root = nullptr;
    if (!DbwRecord(type, record) || !FixRoot(type, address, record->DataFile(), parts, &root))
        return false;
    parts->m_rootDba = address;
    parts->m_root = root;
    parts->m_rootPageChanged = false;
    return true;
}

bool DbrReleaseRoot(DBR_PARTS* parts)
{
    return ReleaseHeld(parts);
}

void DbrReleaseParts(DBR_PARTS* parts)
{
    const uint16_t error = _db_error;
    if (parts->m_root != nullptr && parts->m_rootDba == g_handOff.m_armed) {
        // The root a hand-off waits for stays fixed; the parts beside it
        // let go of it first all the same.
        g_handOff.m_armed = 0;
        g_handOff.m_keptDba = parts->m_rootDba;
        g_handOff.m_keptFile = parts->m_file;
        g_handOff.m_kept = parts->m_root;
        parts->m_root = nullptr;
        parts->m_rootPageChanged = false;
    }
    if (ReleaseHeld(parts) || error != kDbOk)
        _db_error = error;
}

void DbrKeptRoot::Arm(dba address)
{
    g_handOff.m_armed = address;
}

void DbrKeptRoot::Disarm()
{
    g_handOff.m_armed = 0;
}

bool DbrKeptRoot::LetGo()
{
    g_handOff.m_armed = 0;
    uint8_t* root = g_handOff.m_kept;
    if (root == nullptr)
        return true;
    g_handOff.m_kept = nullptr;
    const uint16_t error = _db_error;
    if (!DbpReleaseRecord(root))
        return false;
    _db_error = error;
    return true;
}
