// Creating and deleting records.
#include <algorithm>
#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dbr.h"
#include "recdb/dbrhooks.h"
#include "recdb/recordroot.h"
#include "recdb/slotdirectory.h"

namespace {

uint32_t g_failCreateAt = 0;

// Whether the test hook fails this step of a create (it fires once).
bool TestFails(uint32_t step)
{
    if (g_failCreateAt != step)
        return false;
    g_failCreateAt = 0;
    _db_error = kDbErrPageAccess;
    return true;
}

// Room kept free beside a new record, up to the longest its variable-length
// fields can be: they are empty until the record is first written, and the
// write then finds the room to grow the data part on the same page.
constexpr uint32_t kGrowthReserve = 128;

// The parts a create made; deleted again unless the create completes, so a
// failed create leaves no orphan part behind.
class ClMadeParts {
public:
    explicit ClMadeParts(uint16_t file) : m_file(file) {}
    ~ClMadeParts()
    {
        if (m_kept)
            return;
        const uint16_t error = _db_error;
        for (dba made : m_made) {
            if (made != 0)
                DbpDeleteRecord(m_file, made);
        }
        _db_error = error;
    }
    // Creates the parts and the root (sizes: length part, root, data part
    // when there is one), the root holding type and the parts' addresses
    // and marked as a root:
    // on one page near hint with room for growth more when they fit one,
    // else each near the first.
    bool Create(uint16_t type, const uint16_t* sizes, uint32_t count, uint32_t growth, dba hint)
    {
        if (TestFails(1))
            return false;
        uint32_t total = 0;
        for (uint32_t i = 0; i < count; ++i)
            total += sizes[i] + 2u;
        uint8_t* bytes[kDbpMaxGroup] = {};
        if (total <= kDbMaxRecord + 2) {
            const uint16_t reserve = static_cast<uint16_t>(std::min(growth, kDbMaxRecord + 2 - total));
            if (!DbpCreateRecords(m_file, hint, sizes, count, reserve, 1, m_made, bytes))
                return false;
            FillRoot(bytes[1], type);
            return DbpReleaseRecord(bytes[0]);
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (!DbpCreateRecord(m_file, i == 0 ? hint : m_made[0], sizes[i], &m_made[i], &bytes[i]) ||
                !DbpReleaseRecord(bytes[i]))
                return false;
        }
        uint16_t length = 0;
        if (!DbpFixRecordForUpdate(m_file, m_made[1], &bytes[1], &length))
            return false;
        FillRoot(bytes[1], type);
        return DbpReleaseRecord(bytes[1]) && DbpMarkRoot(m_file, m_made[1]);
    }
    dba Made(uint32_t i) const { return m_made[i]; }
    void Keep() { m_kept = true; }

private:
    uint16_t m_file;
    dba m_made[3] = {};
    bool m_kept = false;

    void FillRoot(uint8_t* root, uint16_t type) const
    {
        DbrSetRootType(root, type);
        DbrSetRootLengthPart(root, m_made[0]);
        DbrSetRootDataPart(root, m_made[2]);
    }
};

// The record each data file of a database was given last: a new record is
// made beside it, so records made one after another fill one page after
// another. Only a hint: a stale one costs a search.
struct ClLastMade {
    const void* m_database = nullptr;
    uint16_t m_file = 0;
    dba m_root = 0;
};
ClLastMade g_lastMade;

// The sizes of a new record's length part and data part, and how much its
// data part can grow when its variable-length fields are first written.
bool PartSizes(const DBW_RECORD& record, uint32_t* lengthSize, uint32_t* dataSize, uint32_t* growth)
{
    *lengthSize = record.LinkAreaSize();
    *dataSize = 0;
    *growth = 0;
    for (uint16_t n = 0; n < record.DataFieldCount(); ++n) {
        DBW_FIELD field;
        if (!DbwField(record.FirstField() + n, &field))
            return false;
        if (field.IsVariable()) {
            *lengthSize += field.MaxLength() < 256 ? 1 : 2;
            *growth += field.MaxLength();
        } else {
            *dataSize += field.MaxLength();
        }
    }
    *growth = std::min(*growth, kGrowthReserve);
    if (*lengthSize > kDbrMaxPartSize)
        _db_error = kDbErrLengthPartTooLong;
    else if (*dataSize > kDbrMaxPartSize)
        _db_error = kDbErrDataPartTooLong;
    return _db_error == kDbOk;
}

// Step 3 of a delete: every non-null link disconnected, or the delete refused.
uint16_t DisconnectLinks(uint16_t type, dba address, uint16_t mode, DBR_PARTS* parts, const DBW_RECORD& record)
{
    uint16_t outcome = kDbOk;
    for (uint16_t field = record.DataFieldCount(); field < record.FieldCount(); ++field) {
        uint32_t value = 0;
        const bool read = DbrFixParts(parts, kDbrLengthPart, kDbrFixRead) && DbrLinkValue(*parts, record, field, &value);
        DbrReleaseParts(parts);
        if (!read)
            return _db_error;
        if (value == 0)
            continue;
        // Without the link layer nothing can disconnect the record.
        if (mode != kDbrDisconnect || DbrHooks().m_disconnect == nullptr)
            return kDbErrLinkNotNull;
        const uint16_t result = DbrHooks().m_disconnect(type, address, field);
        if (result == kDbWarnNoRelation)
            outcome = result;
        else if (result != kDbOk)
            return result;
    }
    return outcome;
}

}  // namespace

void TestDbrFailCreate(uint32_t step) { g_failCreateAt = step; }

dba DbrCreateRecord(uint16_t type)
{
    _db_error = kDbOk;
    if (type < kDbrFirstUserType && _db_current != nullptr && _db_current->m_systemDba != 0) {
        _db_error = kDbErrSystemCreate;
        return 0;
    }
    DBW_RECORD record;
    uint32_t lengthSize = 0, dataSize = 0, growth = 0;
    if (!DbwRecord(type, &record) || !PartSizes(record, &lengthSize, &dataSize, &growth))
        return 0;
    const uint16_t file = record.DataFile();
    // The data part last: its first growth then moves no other record.
    const uint16_t sizes[3] = {static_cast<uint16_t>(lengthSize), kDbrRootSize, static_cast<uint16_t>(dataSize)};
    const bool sameFile = g_lastMade.m_database == _db_current && g_lastMade.m_file == file;
    ClMadeParts made(file);
    if (!made.Create(type, sizes, dataSize != 0 ? 3 : 2, growth, sameFile ? g_lastMade.m_root : 0) ||
        TestFails(2))
        return 0;
    made.Keep();
    g_lastMade = {_db_current, file, made.Made(1)};
    return made.Made(1);
}

void DbrDeleteRecord(uint16_t type, dba address, uint16_t mode)
{
    _db_error = kDbOk;
    if (type < kDbrFirstUserType) {
        _db_error = kDbErrSystemDelete;
        return;
    }
    DBW_RECORD record;
    DBR_PARTS parts;
    if (!DbrLocateRecord(type, address, &record, &parts))
        return;
    const uint16_t outcome = DisconnectLinks(type, address, mode, &parts, record);
    if (outcome != kDbOk && outcome != kDbWarnNoRelation) {
        _db_error = outcome;
        return;
    }
    // The disconnection may have moved nothing of the root, but it may have
    // changed the parts: read their addresses again.
    if (!DbrLocateRoot(type, address, record.DataFile(), &parts))
        return;
    const uint16_t file = record.DataFile();
    for (const DBR_PART& part : parts.m_part) {
        if (part.m_dba != 0 && !DbpDeleteRecord(file, part.m_dba))
            return;
    }
    if (!DbpDeleteRecord(file, address))
        return;
    _db_error = outcome;
}
