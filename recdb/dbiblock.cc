// Index control blocks: open, close, freeze and melt; the root kept in the
// owner record; positioning on a found entry.
#include <cstring>

#include "platform/win/lebytes.h"
#include "recdb/dbiinternal.h"
#include "recdb/dblindexlinks.h"
#include "recdb/dbopen.h"
#include "recdb/recordparts.h"

namespace {

// Constant initialisation puts the link code's functions in place before dynamic initialisers run,
// so no start-up order matters. DbiEngineLinkHooks repeats the same three functions, so a change
// here belongs there too.
constinit DBI_LINK_HOOKS g_linkHooks{DblConnectIndexed, DblDisconnectIndexed, DblConnectIndexedInPlace};

// The owner type's root field for the key: list A names it.
uint16_t RootField(const DBI_ICB& block, const DbiKey& key, DBW_RECORD* record, DBW_FIELD* field)
{
    const DB_DICTIONARY& dictionary = _db_current->m_dictionary;
    // The owner type is the caller's number, so it is checked before it indexes the dictionary's
    // records.
    if (block.m_ownerType >= dictionary.m_recordCount)
        return kDbErrRecordType;
    const DBW_SET lists = key.m_entry.AsSet();
    // Each member of list A pairs an owner record type with the field that holds the root. The
    // first pair for the block's owner type decides, and an owner type absent from the list takes
    // no part in this key.
    for (uint32_t i = 0; i < lists.CountA(); ++i) {
        const DBW_MEMBER member = dictionary.Member(lists.FirstA() + i);
        if (member.RecordType() != block.m_ownerType)
            continue;
        *record = dictionary.Record(block.m_ownerType);
        if (member.Field() >= record->FieldCount())
            return kDbErrField;
        *field = dictionary.TypeField(*record, member.Field());
        return 0;
    }
    return kDbErrNotParticipant;
}

// Fixes the owner's length part and finds the root field's 4 bytes in it.
uint16_t FixRootField(const DBI_ICB& block, const DbiKey& key, uint16_t mode, DBR_PARTS* parts, uint8_t** at)
{
    DBW_RECORD record;
    DBW_FIELD field;
    if (const uint16_t code = RootField(block, key, &record, &field))
        return code;
    // Cleared so that the code read after a failed call comes from that call. DbiReadRoot and
    // DbiWriteRoot also return what is in `_db_error` once they have released the parts.
    _db_error = 0;
    if (!DbrLocateRecord(block.m_ownerType, block.m_owner, &record, parts))
        return _db_error == kDbErrWrongType ? 419 : _db_error;
    // From here the parts are held fixed. Each failure below releases them itself, while success
    // leaves them fixed because *at points into them, and the caller must release them.
    if (!DbrFixParts(parts, kDbrLengthPart, mode)) {
        DbrReleaseParts(parts);
        return _db_error;
    }
    const DBR_PART& part = parts->Length();
    const uint32_t offset = field.OffsetOrAnchor();
    // The 4 root bytes must lie inside both the stored part and the type's link area. With a link
    // area of 12 bytes, offset 8 passes (8 + 4 = 12) and offset 9 is refused.
    if (part.m_bytes == nullptr || offset + 4 > part.m_length || offset + 4 > record.LinkAreaSize()) {
        DbrReleaseParts(parts);
        return kDbErrStoredRecord;
    }
    *at = part.m_bytes + offset;
    return 0;
}

}  // namespace

void DbiSetLinkHooks(const DBI_LINK_HOOKS& hooks) { g_linkHooks = hooks; }
const DBI_LINK_HOOKS& DbiLinkHooks() { return g_linkHooks; }
DBI_LINK_HOOKS DbiEngineLinkHooks()
{
    return DBI_LINK_HOOKS{DblConnectIndexed, DblDisconnectIndexed, DblConnectIndexedInPlace};
}

uint16_t DbiResult(uint16_t code)
{
    _db_error = code;
    return code;
}

uint64_t DbiKeyIdentity(uint16_t number)
{
    // The base's serial sits above the 16 bits of the key number, so equal key numbers of two
    // opens differ. Serial 3 with key 5 gives 0x30005.
    return (uint64_t{_db_current->m_serial} << 16) | number;
}

uint16_t DbiLoadKey(uint16_t number, DbiKey* key)
{
    const uint64_t identity = DbiKeyIdentity(number);
    if (key->m_loaded == identity)
        return 0;
    // The mark is dropped before the description is overwritten and set again only at the end. If
    // describing fails, the next call loads again instead of taking a half-filled key for a loaded
    // one.
    key->m_loaded = 0;
    if (!IdxDescribeKey(number, &key->m_desc))
        return _db_error;
    key->m_entry = _db_current->m_dictionary.Key(number);
    key->m_tree.m_file = key->m_entry.AsSet().DataFile();
    // With a single indexed type in list B, the block's own member type is enough and set entries
    // need no type index.
    key->m_typed = key->m_entry.AsSet().CountB() > 1;
    key->m_loaded = identity;
    return 0;
}

uint32_t DbiKeyLength(const DBI_ICB& block, const DbiKey& key, const uint8_t* image)
{
    if (image == nullptr)
        return 0;
    // The size only bounds how far the image may be read. The length itself comes from the image's
    // components.
    const uint32_t size = block.m_keySize != 0 ? block.m_keySize : kIdxMaxKeyImage;
    return IdxKeyImageLength(key.m_desc, image, image + size);
}

uint16_t DbiReadRoot(const DBI_ICB& block, const DbiKey& key, dba* root)
{
    DBR_PARTS parts;
    uint8_t* at = nullptr;
    if (const uint16_t code = FixRootField(block, key, kDbrFixRead, &parts, &at))
        return code;
    *root = LeLoad32(at);
    // The root has been copied out by now; `at` points into the fixed part and must not be used
    // after the release.
    DbrReleaseParts(&parts);
    return _db_error;
}

uint16_t DbiWriteRoot(const DBI_ICB& block, const DbiKey& key, dba root)
{
    DBR_PARTS parts;
    uint8_t* at = nullptr;
    if (const uint16_t code = FixRootField(block, key, kDbrFixUpdate, &parts, &at))
        return code;
    LeStore32(at, root);
    DbrReleaseParts(&parts);
    return _db_error;
}

uint16_t DbiLoadRoot(DBI_ICB* block, const DbiKey& key)
{
    dba root = block->m_path.Root();
    // A given root is already in the path and the owner record is not read. A zero there is an
    // error (404), whereas a zero read from the owner goes on to IdxSetRoot as the root of an
    // empty index.
    if (block->m_flags & kDbiGivenRoot) {
        if (root == 0)
            return 404;
    } else if (const uint16_t code = DbiReadRoot(*block, key, &root)) {
        return code;
    }
    return IdxSetRoot(key.m_tree, root, &block->m_path);
}

uint16_t DbiStoreRoot(DBI_ICB* block, const DbiKey& key, dba before)
{
    // `before` is the root the caller noted ahead of its change. An unchanged root costs no write
    // to the owner, and with kDbiKeepRoot the new root stays in the path only, for the caller to
    // pick up.
    if (block->m_path.Root() == before || (block->m_flags & kDbiKeepRoot))
        return 0;
    return DbiWriteRoot(*block, key, block->m_path.Root());
}

DBT_ENTRY DbiMemberEntry(const DbiKey& key, dba record, uint16_t type)
{
    DBT_ENTRY entry;
    entry.m_dba = record;
    if (key.m_typed) {
        const DBW_SET lists = key.m_entry.AsSet();
        // The index stored is the type's place in list B: with types 12, 7 and 30 listed, a record
        // of type 7 gets index 1, and DbiMemberType turns 1 back into 7. Reordering list B would
        // therefore change the meaning of stored sets.
        for (uint32_t i = 0; i < lists.CountB(); ++i)
            if (_db_current->m_dictionary.Member(lists.FirstB() + i).RecordType() == type)
                entry.m_type = static_cast<uint8_t>(i);
    }
    return entry;
}

uint16_t DbiMemberType(const DbiKey& key, uint8_t typeIndex, uint16_t fallback)
{
    const DBW_SET lists = key.m_entry.AsSet();
    // An untyped key stores no usable index, so the type the caller already knows stands. The same
    // answer covers an index past the end of list B.
    if (!key.m_typed || typeIndex >= lists.CountB())
        return fallback;
    return _db_current->m_dictionary.Member(lists.FirstB() + typeIndex).RecordType();
}

bool DbiSearchMember(const DbiKey& key, dba root, DBT_ENTRY sought, DBT_PATH* path, bool* found)
{
    uint8_t type = 0;
    _db_error = 0;
    // The type reported by the search is not passed on; callers learn only whether the entry was
    // found and where the path stands.
    return DbtSearch(key.m_tree.m_file, key.m_typed, root, sought, path, found, &type);
}

// A failure that left no code still has to come back as nonzero, or the caller would take it for
// success.
uint16_t DbiSetError() { return _db_error != 0 ? _db_error : static_cast<uint16_t>(404); }

uint16_t DbiPositionOnEntry(DBI_ICB* block, const DbiKey& key, bool lastMember, IdxFixedNode* leaf)
{
    if (const uint16_t code = IdxCurrentEntryDba(key.m_tree, block->m_path, &block->m_entry, leaf))
        return code;
    // The node bit in the entry's dba tells a set's root from a record. A plain record's dba is
    // itself the current record.
    if (DbaKind(block->m_entry) & kDbaNodeBit) {
        auto move = lastMember ? DbtLast : DbtFirst;
        DBT_ENTRY member;
        _db_error = 0;
        if (!move(key.m_tree.m_file, key.m_typed, block->m_entry, &block->m_duplicates, &member))
            return DbiSetError();
        block->m_current = member.m_dba;
        block->m_memberType = DbiMemberType(key, member.m_type, block->m_memberType);
        block->m_flags |= kDbiDuplicates;
    } else {
        block->m_current = block->m_entry;
        block->m_flags &= ~kDbiDuplicates;
    }
    // The position counts as valid only once the record is known. The error returns above leave
    // kDbiNoPosition as it was.
    block->m_flags &= ~kDbiNoPosition;
    return 0;
}

uint16_t DbiOpenIcb(DBI_ICB* block)
{
    _db_error = 0;
    // Only option bits may be set on entry. A block that is already open or frozen carries other
    // bits and is refused, so it has to be closed or melted first.
    if (block->m_flags & ~kDbiOptions)
        return DbiResult(402);
    DbiKey key;
    if (const uint16_t code = DbiLoadKey(block->m_keyNumber, &key))
        return DbiResult(code);
    block->m_nodeFile = key.m_tree.m_file;
    const uint16_t code = DbiLoadRoot(block, key);
    // An empty index (408) still opens; the finds and steps report 408 themselves when the root is
    // 0.
    if (code != 0 && code != 408)
        return DbiResult(code);
    block->m_flags |= kDbiOpen | kDbiNoPosition;
    block->m_entry = 0;
    block->m_duplicates = DBT_PATH{};
    block->m_landing.m_changes = 0;
    return DbiResult(0);
}

uint16_t DbiCloseIcb(DBI_ICB* block)
{
    _db_error = 0;
    if (block->m_flags & kDbiOpen) {
        // The options go with the state bits, so a caller that opens the block again must set them
        // anew.
        block->m_flags = 0;
        return DbiResult(0);
    }
    if (block->m_flags & kDbiFrozen) {
        // A block frozen without a position has no saved key. It is closed all the same, but the
        // answer is 404.
        const bool saved = !block->m_savedKey.empty();
        block->m_savedKey.clear();
        block->m_flags = 0;
        return DbiResult(saved ? 0 : 404);
    }
    return DbiResult(401);
}

uint16_t DbiFreezIcb(DBI_ICB* block)
{
    _db_error = 0;
    if (!(block->m_flags & kDbiOpen))
        return DbiResult(401);
    block->m_savedKey.clear();
    // Only a real position is worth saving. Otherwise kDbiNoPosition is set, which makes the later
    // melt answer 403.
    if (!(block->m_flags & kDbiNoPosition) && block->m_path.Root() != 0) {
        DbiKey key;
        IdxEntry entry;
        uint16_t code = DbiLoadKey(block->m_keyNumber, &key);
        if (code == 0)
            code = IdxCurrentEntry(key.m_tree, block->m_path, &entry);
        // The state bits have not changed yet, so a block whose entry cannot be read remains open.
        if (code != 0)
            return DbiResult(code);
        block->m_savedKey = std::move(entry);
        block->m_savedCurrent = block->m_current;
    } else {
        block->m_flags |= kDbiNoPosition;
    }
    // Open is exchanged for frozen and the other bits stay, since the melt still needs the
    // direction, the missing position and the options.
    block->m_flags = static_cast<uint16_t>((block->m_flags & ~kDbiOpen) | kDbiFrozen);
    return DbiResult(0);
}

namespace {

// Is record among the records of the leaf entry at the path? Leaves the
// duplicate cursor on it when it is.
bool HoldsRecord(DBI_ICB* block, const DbiKey& key, dba record)
{
    IdxEntry entry;
    if (IdxCurrentEntry(key.m_tree, block->m_path, &entry) != 0)
        return false;
    const dba held = IdxEntryDba(entry.data());
    block->m_entry = held;
    if (!(DbaKind(held) & kDbaNodeBit)) {
        block->m_flags &= ~kDbiDuplicates;
        return held == record;
    }
    bool found = false;
    // The type index is built from m_memberType, which the freeze left in the block. It must still
    // be the type of the saved record for a typed set to find it.
    const DBT_ENTRY sought = DbiMemberEntry(key, record, block->m_memberType);
    if (!DbiSearchMember(key, held, sought, &block->m_duplicates, &found) || !found)
        return false;
    block->m_flags |= kDbiDuplicates;
    return true;
}

}  // namespace

uint16_t DbiMeltIcb(DBI_ICB* block)
{
    _db_error = 0;
    if (!(block->m_flags & kDbiFrozen) || (block->m_flags & kDbiOpen))
        return DbiResult(402);
    // The saved key and the two facts below are taken out first, because the flags are then cut
    // down to the options, the only ones DbiOpenIcb accepts.
    const std::vector<uint8_t> saved = std::move(block->m_savedKey);
    block->m_savedKey.clear();
    const bool backwards = block->m_flags & kDbiBackwards;
    const bool hadPosition = !(block->m_flags & kDbiNoPosition) && !saved.empty();
    block->m_flags = static_cast<uint16_t>(block->m_flags & kDbiOptions);
    if (const uint16_t code = DbiOpenIcb(block))
        return code;
    // The block is open again at this point, and 403 reports only that there is no position to
    // return to.
    if (!hadPosition)
        return DbiResult(403);
    if (block->m_path.Root() == 0)
        return DbiResult(408);
    DbiKey key;
    if (const uint16_t code = DbiLoadKey(block->m_keyNumber, &key))
        return DbiResult(code);
    const uint32_t length = static_cast<uint32_t>(saved.size());
    bool exact = false;
    // Mode 7 asks for the saved key value itself. The position is restored only if the saved
    // record is also still held under it, since another record may have taken over the value.
    uint16_t code = IdxFind(key.m_tree, &block->m_path, saved.data(), length, 7, &exact);
    if (code == 0 && HoldsRecord(block, key, block->m_savedCurrent)) {
        block->m_current = block->m_savedCurrent;
        block->m_flags = static_cast<uint16_t>((block->m_flags & ~kDbiNoPosition) | kDbiExact);
        if (backwards)
            block->m_flags |= kDbiBackwards;
        return DbiResult(0);
    }
    // Only "not found" (407) leads on to a neighbouring key; other errors end the melt.
    if (code != 0 && code != 407)
        return DbiResult(code);
    // The saved key value or record is gone: the next key value in the
    // walking direction.
    code = IdxFind(key.m_tree, &block->m_path, saved.data(), length, backwards ? 5 : 9, &exact);
    // Walking backwards enters the neighbouring key's set at its last member, so the walk goes on
    // in the same order. Success is answered with 456 because the position now stands on a
    // different key value.
    if (code == 0)
        code = DbiPositionOnEntry(block, key, backwards);
    if (backwards)
        block->m_flags |= kDbiBackwards;
    return DbiResult(code == 0 ? 456 : code);
}
