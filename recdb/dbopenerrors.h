// The engine error codes: the values that engine operations leave in
// `_db_error` (0 is success). Codes above 400 are either errors or
// outcomes of index operations.
#pragma once

#include <cstdint>

enum DB_ENGINE_ERROR : uint16_t {
    kDbOk = 0,
    kDbErrPageAccess = 1,       // a page cannot be fetched or released through the page cache
    kDbErrBadSlotOrSize = 2,    // bad slot number in an address, or a record size above the page limit
    kDbErrNoRoom = 3,           // no page has room, or a record cannot grow in its page
    kDbErrBadPage = 4,          // the page is not allocated or does not suit the slot
    kDbErrBadSlot = 5,          // the slot does not exist or is deleted
    kDbErrPageHeld = 6,         // the page is fixed by another holder
    kDbErrDictionary = 9,       // NAME.DBS cannot be opened or is shorter than its lengths say
    kDbWarnNoRelation = 10,
    kDbErrRequestFlags = 100,
    kDbErrAllocMeasure = 101,
    kDbErrWrongType = 102,
    kDbErrNoSuchField = 103,
    kDbErrStoredRecord = 104,
    kDbErrTooManyFields = 105,
    kDbErrBufferSmall = 108,
    kDbErrNoBufferMemory = 109,
    kDbErrRequestTooLong = 110,
    kDbErrLengthPartTooLong = 111,
    kDbErrDataPartTooLong = 112,
    kDbErrValueTooLong = 113,
    kDbErrSystemCreate = 117,
    kDbErrSystemDelete = 118,
    kDbErrLinkNotNull = 119,
    kDbSkipKey = 121,
    kDbErrRecordType = 300,     // record type number not in the dictionary
    kDbErrSet = 301,            // set number not in the dictionary
    kDbErrKey = 302,            // key number not in the dictionary
    kDbErrNotParticipant = 303,
    kDbErrTypeIndex = 304,
    kDbErrField = 305,          // field table index not in the dictionary
    kDbErrOpenMemory = 308,     // no memory while opening a database
    kDbErrOpenFiles = 309,      // NAME.DBV, the container or a data file cannot be opened (or is not sound)
    kDbErrNoCache = 501,
    kDbErrCacheFull = 502,
    kDbErrPageWrite = 503,
    kDbErrPageRead = 504,
    kDbErrSeek = 506,
    kDbErrPageCount = 507,
    kDbErrBeyondEnd = 508,
    kDbErrExclusive = 509,
};
