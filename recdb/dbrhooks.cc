// The index and link seams, and the key maintenance that drives them.
#include "recdb/dbrhooks.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/dbi.h"
#include "recdb/dbldisconnect.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"

namespace {

constinit DBR_HOOKS g_hooks{DbiUpdateRecordKey, DblDisconnectField};

}  // namespace

void DbrSetHooks(const DBR_HOOKS& hooks) { g_hooks = hooks; }

const DBR_HOOKS& DbrHooks() { return g_hooks; }

DBR_HOOKS DbrEngineHooks() { return DBR_HOOKS{DbiUpdateRecordKey, DblDisconnectField}; }

bool DbrLinkValue(const DBR_PARTS& parts, const DBW_RECORD& record, uint16_t field, uint32_t* value)
{
    DBW_FIELD link;
    if (!DbwField(record.FirstField() + field, &link))
        return false;
    const DBR_PART& part = parts.m_part[kDbrLengthIndex];
    const uint32_t at = link.OffsetOrAnchor();
    if (part.m_bytes == nullptr || at + 4 > part.m_length || at + 4 > record.LinkAreaSize())
        return DB_CORRUPT(kDbErrStoredRecord);
    *value = LeLoad32(part.m_bytes + at);
    return true;
}

bool DbrUpdateKeys(uint16_t type, dba address, const DBW_RECORD& record, DBR_PARTS* parts, const uint8_t* buffer,
                   const DBR_LRB* request)
{
    const uint16_t keys = record.KeyCount();
    const uint32_t firstKeyLink = uint32_t{record.DataFieldCount()} + record.UncountedLinks();
    // The link values of a record's keys: on the stack for the usual few.
    uint32_t few[8] = {};
    std::vector<uint32_t> many;
    uint32_t* values = few;
    if (keys > std::size(few)) {
        many.assign(keys, 0);
        values = many.data();
    }
    if (!DbrFixParts(parts, kDbrLengthPart, kDbrFixRead))
        return false;
    for (uint16_t i = 0; i < keys; ++i) {
        if (firstKeyLink + i >= record.FieldCount())
            return DB_CORRUPT(kDbErrStoredRecord);
        if (!DbrLinkValue(*parts, record, static_cast<uint16_t>(firstKeyLink + i), &values[i]))
            return false;
    }
    // A record in no index (a new one, nearly always) runs no key hook:
    // nothing moves, so its parts stay fixed for the write that goes on.
    if (g_hooks.m_updateKey == nullptr ||
        std::none_of(values, values + keys, [](uint32_t value) { return value != 0; })) {
        _db_error = kDbOk;
        return true;
    }
    // The index code fixes the record's parts itself, and may move records
    // of the root's page: nothing of the record stays fixed while it runs.
    if (!DbrReleaseRoot(parts))
        return false;
    for (const bool check : {true, false}) {
        for (uint16_t i = 0; i < keys; ++i) {
            if (values[i] == 0)
                continue;
            const uint16_t result = g_hooks.m_updateKey(type, address, i, values[i], buffer, request, check);
            if (result != kDbOk && result != kDbSkipKey) {
                _db_error = result;
                return false;
            }
        }
    }
    _db_error = kDbOk;
    return true;
}
