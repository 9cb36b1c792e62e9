// The part control of one record being accessed (DBR_PARTS): where its
// length part and data part are, and whether each is fixed in the page
// cache. Parts are fixed only inside one record operation; every operation
// ends with DbrReleaseParts (or DbrReleaseRoot), also after a failure, so
// no caller's fix of a record stays between calls (the page layer may keep
// the page itself fixed for the next access, counting its callers' fixes
// itself: recdb/spacemap.h).
//
// All functions set `_db_error` on failure and return false.
#pragma once

#include <cstdint>

#include "recdb/dba.h"

constexpr uint16_t kDbrMaxPartSize = 4090;
// A part's length before it is first fixed.
constexpr uint16_t kDbrLengthUnknown = 4096;

// Which parts (bit mask) and index of each part in DBR_PARTS::m_part.
enum DbrPartChoice : uint16_t { kDbrLengthPart = 1, kDbrDataPart = 2, kDbrBothParts = 3 };
enum DbrPartIndex : uint32_t { kDbrLengthIndex = 0, kDbrDataIndex = 1 };
// Fix modes, and the state a part is in afterwards.
enum DbrFixMode : uint16_t { kDbrRelease = 0, kDbrFixRead = 1, kDbrFixUpdate = 2 };

struct DBR_PART {
    dba m_dba = 0;
    uint8_t* m_bytes = nullptr;  // while fixed
    uint16_t m_length = kDbrLengthUnknown;
    uint16_t m_state = kDbrRelease;
    bool m_besideRoot = false;  // fixed under the held root's fix, not its own
};

struct DBR_PARTS {
    uint16_t m_file = 0;
    uint16_t m_reserved = 0;  // carried along, without meaning
    DBR_PART m_part[2];
    // The root while an operation holds it fixed (DbrHoldRecord): a part on
    // the root's page is then fixed under the root's fix, without one of its
    // own, and a part resized where it stands counts that fix as the
    // caller's.
    dba m_rootDba = 0;
    uint8_t* m_root = nullptr;
    bool m_rootPageChanged = false;  // marked changed while the root is held

    DBR_PART& Length() { return m_part[kDbrLengthIndex]; }
    DBR_PART& Data() { return m_part[kDbrDataIndex]; }
};

// Reads the root of the record `address` of record type `type` in data
// file `file` and fills parts (both unfixed, lengths unknown). 102 when the
// address is not a live root of that type (page errors 4 and 5 included),
// 104 when the root is not 10 bytes long; other page errors as they are.
bool DbrLocateRoot(uint16_t type, dba address, uint16_t file, DBR_PARTS* parts);

// Fixes or releases the chosen parts. A part whose address is 0 is never
// fixed: it has length 0. While the root is held, a part on its page is
// located there and fixed under the root's fix. Stops at the first page
// error.
bool DbrFixParts(DBR_PARTS* parts, uint16_t which, uint16_t mode);

// Gives one part (kDbrLengthIndex or kDbrDataIndex) the new size: 111/112
// above 4090; size 0 deletes it; a missing part is created near the root;
// otherwise it is resized in place (and stays fixed for update) or, when
// that fails, moved to a new record near the root, copying the first
// min(old, new) bytes when copyOld is set. The root is rewritten whenever
// the part's address changes; the record's own `dba` never does.
bool DbrWritePart(dba root, DBR_PARTS* parts, uint32_t size, uint32_t part, bool copyOld);

// Gives an existing part (not 0 bytes, as it is not deleted here) the new
// size where it stands while the parts stay fixed: the part is fixed for
// update when it is not, and the other part and the held root, when they
// share the page, are located again, as the page's records moved. False with `_db_error` 0
// when it cannot be done so (no such part, a size of 0, another holder of
// the page, no room on it): DbrWritePart then does it, the parts released
// first. Other failures as the page layer gives them.
bool DbrResizeFixedPart(DBR_PARTS* parts, uint32_t index, uint32_t size);

// Gives the data part of record `root` a new size for a write: where it
// stands, the parts kept fixed, when its page has room and no other holder
// (DbrResizeFixedPart); otherwise both parts and the held root are released
// first, because the page layer moves a record only on a page nobody holds,
// and DbrWritePart moves it with its old content. 104 for a negative size,
// 112 above 4090.
bool DbrResizeDataPart(dba root, DBR_PARTS* parts, int64_t size);

struct DBW_RECORD;
// Reads the type's DBW_RECORD (300) and locates the record's root in the
// type's data file (DbrLocateRoot).
bool DbrLocateRecord(uint16_t type, dba address, DBW_RECORD* record, DBR_PARTS* parts);
// DbrLocateRecord that keeps the root fixed in parts until
// DbrReleaseRoot or DbrReleaseParts, so the parts beside it need no fixes of
// their own. Nothing that moves or creates records on the root's page may
// run while it is held, except DbrResizeFixedPart.
bool DbrHoldRecord(uint16_t type, dba address, DBW_RECORD* record, DBR_PARTS* parts);
// Releases both parts and the held root, if any: the page layer may then
// move the records of the root's page.
bool DbrReleaseRoot(DBR_PARTS* parts);
// Releases both parts and the held root, keeping the error that was set
// before, if any. The root stays fixed when a hand-off waits for it
// (DbrKeptRoot).
void DbrReleaseParts(DBR_PARTS* parts);

// Hands the fix of one record's root from one access of the record to the
// next, so the next one need not fix it anew: while armed, the next
// DbrReleaseParts of that record keeps its root fixed, and the next
// DbrHoldRecord of it takes that fix over (its release is then a real
// one). One root, kept once, by one guard at a time (the engine runs on one
// thread). The kept fix is what pins the page: the page layer moves or
// creates records only on a page nobody else holds, so the root stays where
// it was; but for the same reason the caller runs nothing that moves or
// creates records on it (it would be refused, or placed elsewhere) between
// the keeping and the taking: only reads of other records, such as an index
// search. The guard gives back a root nobody took when it ends.
class DbrKeptRoot {
public:
    DbrKeptRoot() = default;
    DbrKeptRoot(const DbrKeptRoot&) = delete;
    DbrKeptRoot& operator=(const DbrKeptRoot&) = delete;
    ~DbrKeptRoot() { (void)LetGo(); }

    // The next DbrReleaseParts of record `address` keeps its root fixed.
    void Arm(dba address);
    // No later release keeps a root; one kept already stays for the taking.
    void Disarm();
    // Disarms and releases a root still kept. False with the page error.
    bool LetGo();
};
