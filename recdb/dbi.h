// Index access: the index control block (DBI_ICB) opens the index tree of
// one key and one owner record, positions on keys by value or by stepping,
// walks the records that share a key value (a duplicate set), adds and
// removes records, and keeps its position across a freeze.
//
// Every operation works on the current database (`_db_current`), returns
// its outcome and leaves it in `_db_error` too. Outcomes that are results,
// not failures: 403 no position (or it was lost), 407 not found or nothing
// further, 408 the index is empty, 456 a new key value, 457 the next record
// of the same key value, 458 the index became empty. A block that is not
// open fails with 401.
//
// Duplicate sets are ordered set trees (recdb/settree.h) in the key's node
// file; a key value held by one record keeps
// that record's dba in its leaf entry. The member link between an indexed
// record and its owner is made through DBI_LINK_HOOKS, which hold the link
// code's functions unless a test has put its own in their place.
#pragma once

#include <cstdint>
#include <vector>

#include "recdb/dba.h"
#include "recdb/settreepath.h"
#include "recdb/indextree.h"

struct DBR_LRB;

enum DbiFlags : uint16_t {
    kDbiDuplicates = 0x0001,  // the current key value has a duplicate set
    kDbiOpen = 0x0002,
    kDbiFrozen = 0x0004,
    kDbiNoPosition = 0x0008,
    kDbiExact = 0x0010,       // the last search found the key exactly
    kDbiBackwards = 0x0020,
    kDbiKeepRoot = 0x0040,    // a changed root is not written back to the owner
    kDbiGivenRoot = 0x0080,   // the root is m_path.m_node[0] as the caller put it
    kDbiIndexOnly = 0x0100,   // insert and delete change the index only, no member link
    kDbiCallerKey = 0x0200,   // insert and delete use m_key as it is
    kDbiOptions = kDbiKeepRoot | kDbiGivenRoot | kDbiIndexOnly | kDbiCallerKey,
};

// Key modes of the operations that produce key images.
constexpr uint16_t kDbiKeyAllocate = 111;  // a new buffer of the exact length, the caller's to free (delete[])
constexpr uint16_t kDbiKeyInto = 222;      // the caller's buffer of the given size

struct DBI_ICB {
    uint16_t m_keyNumber = 0;
    dba m_owner = 0;
    uint16_t m_ownerType = 0;
    dba m_current = 0;        // the record at the position; the record to add or remove
    uint16_t m_memberType = 0;
    uint16_t m_request = 0;   // handed on unchanged
    uint16_t m_flags = 0;
    const uint8_t* m_key = nullptr;  // the caller's key image (`DBI_key`)
    uint16_t m_keySize = 0;          // bytes readable at m_key; 0 means 256
    uint16_t m_nodeFile = 0;         // set at open
    std::vector<uint8_t> m_savedKey; // the current key saved by a freeze
    dba m_savedCurrent = 0;
    IDX_PATH m_path;
    // The duplicate cursor: the current leaf entry's dba and, when that is
    // a set, the path to the current member.
    dba m_entry = 0;
    DBT_PATH m_duplicates;
    // Where the block's last insertion landed, tried first by the next.
    IDX_LANDING m_landing;
};

// The member link between an indexed record and its owner, installed by
// the link layer. connect returns 0 or an error (reported as 414);
// disconnect returns 0, 10 (the record has no link left) or an error
// (a link that is not there: 416). connectInPlace makes the link only
// when that writes the record's own link field where it stands, creating
// and moving no record (the record's first owner): *linked says whether it
// did; 0 or an error as connect. Without it, or when it did not link,
// connect makes the link.
struct DBI_LINK_HOOKS {
    uint16_t (*m_connect)(const DBI_ICB& block, dba record, uint16_t type) = nullptr;
    uint16_t (*m_disconnect)(const DBI_ICB& block, dba record, uint16_t type) = nullptr;
    uint16_t (*m_connectInPlace)(const DBI_ICB& block, dba record, uint16_t type, bool* linked) = nullptr;
};
void DbiSetLinkHooks(const DBI_LINK_HOOKS& hooks);
const DBI_LINK_HOOKS& DbiLinkHooks();
// The link code's member links, installed from the start.
DBI_LINK_HOOKS DbiEngineLinkHooks();

// Key maintenance, record access's hook before a rewrite (DBR_HOOKS in
// recdb/dbrhooks.h): a record whose key values change moves from its old to
// its new key in the index of every owner it is linked to through key
// keyIndex of its type; with check set it only answers whether it could
// (411 when the new value is another record's in a unique index). 0, 121
// (the write does not touch the key) or an engine error, which stops the
// write; a move that fails part-way puts the record back under its old key.
uint16_t DbiUpdateRecordKey(uint16_t type, dba address, uint32_t keyIndex, uint32_t linkValue,
                            const uint8_t* buffer, const DBR_LRB* request, bool check);

uint16_t DbiOpenIcb(DBI_ICB* block);
uint16_t DbiCloseIcb(DBI_ICB* block);
uint16_t DbiFreezIcb(DBI_ICB* block);
uint16_t DbiMeltIcb(DBI_ICB* block);
// Modes 5-9 (recdb/indextree.h IdxFind), duplicate choice 3 first or 4 last.
uint16_t DbiFindKey(DBI_ICB* block, uint16_t mode, uint16_t duplicate);
// Steps 1 next, 2 previous, 3 first, 4 last; record by record or key by key.
uint16_t DbiGetRec(DBI_ICB* block, uint16_t step);
uint16_t DbiGetKey(DBI_ICB* block, uint16_t step);
uint16_t DbiInsertRec(DBI_ICB* block);
uint16_t DbiDelRec(DBI_ICB* block);
uint16_t DbiDelKey(DBI_ICB* block);
uint16_t DbiDelAll(DBI_ICB* block);
// Copies the current leaf entry into a key image (mode 111: *key receives
// a new buffer; 222: into *key of size bytes). Returns the length, or 0
// with the error in `_db_error`.
uint16_t DbiGetCur(DBI_ICB* block, uint8_t** key, uint16_t size, uint16_t mode);
// 1 when key1 sorts before key2, -1 when after, 0 when equal.
int DbiCompareKey(DBI_ICB* block, const uint8_t* key1, const uint8_t* key2);
uint16_t DbiUniq(const DBI_ICB* block);
uint16_t DbiEqu(const DBI_ICB* block);

// The longest key image of key `key`: 4 + per component its length, +1
// when variable, +1 more for a string; 0 with 302.
uint16_t DbiMaxKeyLen(uint16_t key);
// Key image from a field-value buffer [values, values + valuesSize): a
// fixed component as its bytes, a variable one as a u16 length and the
// bytes (a string followed by its zero, not counted). Returns the length;
// 0 with the error (405 mode, 409 too long, 113 a value past its maximum,
// 104 the buffer ends inside a value).
uint16_t DbiCrtKeyField(uint16_t key, uint8_t** out, uint16_t size, uint16_t mode, const uint8_t* values,
                        uint16_t valuesSize);
// Key image of the stored record at address (its component fields read
// through record access; its dba in the dba slot). 420 when the record
// does not exist, 104 when a stored value is longer than its component's
// maximum. Returns the length, 0 with the error.
uint16_t DbiCrtKey(dba address, uint16_t type, uint16_t key, uint8_t** out, uint16_t size, uint16_t mode);
// Field values from a key image, the reverse of DbiCrtKeyField. Returns
// the bytes written; 0 with 409 when more than size, 104 for a malformed image.
uint16_t DbiCrtFieldKey(uint16_t key, const uint8_t* image, uint16_t imageSize, uint8_t* values, uint16_t size);
