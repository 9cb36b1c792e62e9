// Processing order of a request block and the reshaping of a data part.
#include "recdb/recordrequest.h"

#include <cstring>

#include "recdb/container.h"
#include "recdb/dbopencorrupt.h"
#include "recdb/dbopenerrors.h"

namespace {

// Sort key of an entry: link fields before data fields, then field number.
uint32_t OrderKey(const DBR_LRB_ENTRY& entry, const DBW_RECORD& record)
{
    const bool isData = entry.Field() < record.DataFieldCount();
    return (isData ? 0x10000u : 0u) | entry.Field();
}

}  // namespace

uint16_t DbrChainEntries(DBR_LRB* request, const DBW_RECORD& record)
{
    const uint16_t count = request->Count() < kDbrMaxEntries ? request->Count() : kDbrMaxEntries;
    uint16_t first = kDbrChainEnd;
    // Insertion into the chain; equal keys keep their entry order.
    for (uint16_t i = 0; i < count; ++i) {
        DBR_LRB_ENTRY& entry = request->m_entries[i];
        const uint32_t key = OrderKey(entry, record);
        uint16_t previous = kDbrChainEnd;
        uint16_t next = first;
        while (next != kDbrChainEnd && OrderKey(request->m_entries[next], record) <= key) {
            previous = next;
            next = request->m_entries[next].Next();
        }
        entry.SetNext(next);
        if (previous == kDbrChainEnd)
            first = i;
        else
            request->m_entries[previous].SetNext(i);
    }
    return first;
}

bool DbrReshapeData(DBR_LRB* request, uint16_t first, const DBW_RECORD& record, uint8_t* data, uint32_t room,
                    uint32_t oldLength)
{
    // The old bytes are kept aside, so every stretch between two values is
    // copied once to its new place and nothing is overwritten before it is
    // moved. A data part is one record: it fits a page.
    uint8_t old[kDbPageSize];
    if (oldLength > sizeof old)
        return DB_CORRUPT(kDbErrStoredRecord);
    std::memcpy(old, data, oldLength);
    int64_t sum = 0;
    uint32_t copiedUpTo = 0;  // old bytes before this are placed
    for (uint16_t i = first; i != kDbrChainEnd; i = request->m_entries[i].Next()) {
        DBR_LRB_ENTRY& entry = request->m_entries[i];
        if (entry.Field() >= record.DataFieldCount())
            continue;
        const uint32_t at = entry.DataPos();
        const uint32_t end = at + entry.OldLength();
        if (at < copiedUpTo || end > oldLength)
            return DB_CORRUPT(kDbErrStoredRecord);
        // The stretch before this value moves by the changes before it.
        const int64_t to = static_cast<int64_t>(copiedUpTo) + sum;
        if (to < 0 || to + (at - copiedUpTo) > room)
            return DB_CORRUPT(kDbErrStoredRecord);
        if (at > copiedUpTo)
            std::memcpy(data + to, old + copiedUpTo, at - copiedUpTo);
        entry.SetDataPos(static_cast<uint32_t>(at + sum));
        const int64_t newLength = static_cast<int64_t>(entry.OldLength()) + entry.Change();
        if (newLength < 0)
            return DB_CORRUPT(kDbErrStoredRecord);
        entry.SetOldLength(static_cast<uint16_t>(newLength));
        sum += entry.Change();
        copiedUpTo = end;
    }
    const int64_t to = static_cast<int64_t>(copiedUpTo) + sum;
    if (to < 0 || to + (oldLength - copiedUpTo) > room)
        return DB_CORRUPT(kDbErrStoredRecord);
    if (oldLength > copiedUpTo)
        std::memcpy(data + to, old + copiedUpTo, oldLength - copiedUpTo);
    return true;
}
