// Index access: finding, stepping, the current key and key comparison.
#include <cstring>

#include "recdb/dbiinternal.h"
#include "recdb/indexnodeio.h"
#include "recdb/dbopen.h"

namespace {

// A freeze clears kDbiOpen, so a frozen block is refused here like a closed one.
bool IsOpen(const DBI_ICB& block) { return (block.m_flags & kDbiOpen) != 0; }

// Moves the duplicate cursor one member on; false at the set's end.
bool StepDuplicates(DBI_ICB* block, const DbiKey& key, bool backwards, uint16_t* error)
{
    auto move = backwards ? DbtPrev : DbtNext;
    DBT_ENTRY member;
    bool moved = false;
    _db_error = 0;
    // False has two meanings: with *error set the step failed, and with *error untouched the set
    // has ended. The caller must therefore zero *error before the call.
    if (!move(key.m_tree.m_file, key.m_typed, &block->m_duplicates, &member, &moved)) {
        *error = DbiSetError();
        return false;
    }
    // At the set's end the current record and its type stay as they were.
    if (moved) {
        block->m_current = member.m_dba;
        block->m_memberType = DbiMemberType(key, member.m_type, block->m_memberType);
    }
    return moved;
}

uint16_t Step(DBI_ICB* block, uint16_t step, bool recordByRecord)
{
    _db_error = 0;
    if (!IsOpen(*block))
        return DbiResult(401);
    if (step < kIdxStepNext || step > kIdxStepLast)
        return DbiResult(405);
    if (block->m_path.Root() == 0)
        return DbiResult(408);
    DbiKey key;
    if (const uint16_t code = DbiLoadKey(block->m_keyNumber, &key))
        return DbiResult(code);
    const bool unpositioned = block->m_flags & kDbiNoPosition;
    const uint16_t asked = step;
    // Without a position, next becomes first (1 + 2 = 3) and previous becomes last (2 + 2 = 4).
    // The step as asked is kept for the answer at the end.
    if (unpositioned && step <= kIdxStepPrevious)
        step = static_cast<uint16_t>(step + 2);
    const bool backwards = step == kIdxStepPrevious || step == kIdxStepLast;
    block->m_flags = static_cast<uint16_t>(backwards ? block->m_flags | kDbiBackwards : block->m_flags & ~kDbiBackwards);
    // Only next and previous move within a set; first and last go straight to the tree. When the
    // set has no further member and no error occurred, control falls through to the neighbouring
    // key.
    if (recordByRecord && step <= kIdxStepPrevious && (block->m_flags & kDbiDuplicates)) {
        uint16_t error = 0;
        if (StepDuplicates(block, key, backwards, &error))
            return DbiResult(457);
        if (error != 0)
            return DbiResult(error);
    }
    if (const uint16_t code = IdxStep(key.m_tree, &block->m_path, step))
        return DbiResult(code);
    // The exact mark belongs to the last search and no longer describes the entry stepped to.
    block->m_flags &= ~kDbiExact;
    // A backward step enters a set at its last member, so that further previous steps pass through
    // all of its records.
    if (const uint16_t code = DbiPositionOnEntry(block, key, backwards))
        return DbiResult(code);
    // A next or previous that began without a position answers 403 although the block now stands
    // on the first or last key. The caller learns that the walk started afresh.
    return DbiResult(unpositioned && asked <= kIdxStepPrevious ? 403 : 456);
}

}  // namespace

uint16_t DbiFindKey(DBI_ICB* block, uint16_t mode, uint16_t duplicate)
{
    _db_error = 0;
    if (!IsOpen(*block))
        return DbiResult(401);
    if (mode < 5 || mode > 9 || (duplicate != 3 && duplicate != 4))
        return DbiResult(405);
    // One key description serves every find instead of one allocated each
    // time, loaded again only for another key or base: the engine runs on
    // one thread, and nothing a find calls finds.
    static DbiKey key;
    if (const uint16_t code = DbiLoadKey(block->m_keyNumber, &key))
        return DbiResult(code);
    const uint32_t length = DbiKeyLength(*block, key, block->m_key);
    if (length == 0)
        return DbiResult(409);
    if (block->m_path.Root() == 0)
        return DbiResult(408);
    bool exact = false;
    // The leaf the find reached stays fixed for the positioning on its entry.
    IdxFixedNode leaf;
    // The leaf is handed on to DbiPositionOnEntry, which reads the entry from it and releases it,
    // sparing a second fix of the same page.
    uint16_t code = IdxFind(key.m_tree, &block->m_path, block->m_key, length, mode, &exact, &leaf);
    if (code == 0) {
        block->m_flags = static_cast<uint16_t>(exact ? block->m_flags | kDbiExact : block->m_flags & ~kDbiExact);
        code = DbiPositionOnEntry(block, key, duplicate == 4, &leaf);
    }
    // The code is stored before the floating-point case replaces `_db_error` with 406. In that
    // case the function still returns 0, so the return value and `_db_error` differ on purpose.
    DbiResult(code);
    // An equal search over floating-point values is done, and then
    // reported as doubtful.
    if (code == 0 && mode == 7 && key.m_desc.HasFloat())
        _db_error = 406;
    return code;
}

uint16_t DbiGetRec(DBI_ICB* block, uint16_t step) { return Step(block, step, true); }
uint16_t DbiGetKey(DBI_ICB* block, uint16_t step) { return Step(block, step, false); }

uint16_t DbiGetCur(DBI_ICB* block, uint8_t** key, uint16_t size, uint16_t mode)
{
    _db_error = 0;
    // The return value is a length, so errors come back as 0 and the reason is only in
    // `_db_error`.
    if (!IsOpen(*block))
        return DbiResult(401), 0;
    if (mode != kDbiKeyAllocate && mode != kDbiKeyInto)
        return DbiResult(405), 0;
    if (block->m_path.Root() == 0)
        return DbiResult(408), 0;
    if (block->m_flags & kDbiNoPosition)
        return DbiResult(403), 0;
    DbiKey keyInfo;
    IdxEntry entry;
    uint16_t code = DbiLoadKey(block->m_keyNumber, &keyInfo);
    if (code == 0)
        code = IdxCurrentEntry(keyInfo.m_tree, block->m_path, &entry);
    if (code != 0)
        return DbiResult(code), 0;
    // A new buffer is bounded by the longest key image alone and size is ignored; for the caller's
    // buffer, size is the limit. The check precedes the copy, so an image that is too long writes
    // nothing.
    const uint32_t limit = mode == kDbiKeyAllocate ? kIdxMaxKeyImage : size;
    if (entry.size() > limit)
        return DbiResult(409), 0;
    if (mode == kDbiKeyAllocate)
        *key = new uint8_t[entry.size()];
    std::memcpy(*key, entry.data(), entry.size());
    DbiResult(0);
    return static_cast<uint16_t>(entry.size());
}

int DbiCompareKey(DBI_ICB* block, const uint8_t* key1, const uint8_t* key2)
{
    _db_error = 0;
    // Failure returns 0, the same as equal keys. A caller has to look at `_db_error` to tell them
    // apart.
    if (!IsOpen(*block))
        return DbiResult(401), 0;
    DbiKey key;
    if (const uint16_t code = DbiLoadKey(block->m_keyNumber, &key))
        return DbiResult(code), 0;
    // Both images are measured against the block's one m_keySize, so both buffers must be readable
    // for that many bytes.
    const uint32_t length1 = DbiKeyLength(*block, key, key1), length2 = DbiKeyLength(*block, key, key2);
    if (length1 == 0 || length2 == 0)
        return DbiResult(409), 0;
    // This interface answers 1 when the first key sorts first.
    return -IdxCompareKeys(key.m_desc, key1, length1, key2, length2);
}

// Nonzero means that the current key value has a duplicate set.
uint16_t DbiUniq(const DBI_ICB* block) { return block->m_flags & kDbiDuplicates; }
// The raw flag bit comes back, 0x0010 rather than 1, so test for nonzero.
uint16_t DbiEqu(const DBI_ICB* block) { return block->m_flags & kDbiExact; }
