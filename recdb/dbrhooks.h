// The seams through which record access reaches the index and link code
// that sits above it: key maintenance on writes and link disconnection on
// deletes. They hold the engine's own functions from the start (the index
// code's key maintenance, the link code's disconnection); a test may put
// its own in their place to watch or fail a step, and puts the engine's
// back when it is done.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/dictionaryrecord.h"
#include "recdb/recordparts.h"
#include "recdb/recordrequest.h"

struct DBR_HOOKS {
    // Moves the record between the indexes of key keyIndex when the values
    // in buffer (the caller's form: a whole record when request is null,
    // else the request's fields) change its key. linkValue is the record's
    // non-null member link for that key. With check set nothing changes:
    // the answer says whether the move can be made. Returns 0, 121 (the
    // write does not touch the key) or an engine error, which stops the
    // write (411: the new value is another record's in a unique index).
    uint16_t (*m_updateKey)(uint16_t type, dba address, uint32_t keyIndex, uint32_t linkValue, const uint8_t* buffer,
                            const DBR_LRB* request, bool check) = nullptr;
    // Disconnects link field `field` of the record from all its partners
    // and clears it. Returns 0, 10 (a partner has no relation left) or an
    // engine error.
    uint16_t (*m_disconnect)(uint16_t type, dba address, uint16_t field) = nullptr;
};

// Installs the hooks (a copy is kept).
void DbrSetHooks(const DBR_HOOKS& hooks);
const DBR_HOOKS& DbrHooks();
// The engine's own hooks, installed from the start.
DBR_HOOKS DbrEngineHooks();

// Key maintenance before a rewrite: reads every key's member link value
// from the length part and, when the record is indexed under a key, releases
// both parts and the held root and calls the key hook for each such key,
// first to check every key and only then to move the record, so that a
// refused key (a unique value taken) stops the write before any index
// changed. 121 from the hook skips a key. A record indexed under no key
// keeps its parts as they were.
bool DbrUpdateKeys(uint16_t type, dba address, const DBW_RECORD& record, DBR_PARTS* parts, const uint8_t* buffer,
                   const DBR_LRB* request);

// The 4-byte link value of link field `field` (its DBW_FIELD offset) from
// a fixed length part; 104 when the part does not hold it.
bool DbrLinkValue(const DBR_PARTS& parts, const DBW_RECORD& record, uint16_t field, uint32_t* value);
