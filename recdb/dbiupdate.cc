// Index access: adding and removing records.
//
// A record joins its key value's leaf entry: a new value gets an entry of
// its own holding the record's dba; a value already present gets a
// duplicate set (a single dba first becomes a set of two). Without
// kDbiIndexOnly the record is also linked to the owner; a link made before
// a later step fails is taken back, so a failed insertion leaves the index
// and the links as they were.

#include "platform/win/lebytes.h"
#include "recdb/dbiinternal.h"
#include "recdb/dbopen.h"
#include "recdb/indexnodeio.h"
#include "recdb/recordparts.h"

namespace {

bool IsOpen(const DBI_ICB& block) { return (block.m_flags & kDbiOpen) != 0; }

// The key image of the block's current record: the caller's, or built from
// the stored record. Its dba slot holds the current record. A record read
// for its key keeps its root fixed for the next access of it when `kept`
// is given.
uint16_t CurrentImage(const DBI_ICB& block, const DbiKey& key, IdxEntry* image, DbrKeptRoot* kept = nullptr)
{
    if (block.m_flags & kDbiCallerKey) {
        const uint32_t length = DbiKeyLength(block, key, block.m_key);
        if (length == 0)
            return 409;
        image->assign(block.m_key, block.m_key + length);
    } else {
        if (kept != nullptr)
            kept->Arm(block.m_current);
        const uint16_t code = DbiStoredKeyImage(key.m_desc, block.m_current, block.m_memberType, image);
        if (kept != nullptr)
            kept->Disarm();
        if (code != 0)
            return code;
        if (image->size() > kIdxMaxKeyImage)
            return DbiResult(409);
    }
    LeStore32(image->data(), block.m_current);
    return 0;
}

// Links the current record to the owner. A leaf the search left fixed
// stays so while the link only writes the record's own link field; a link
// that goes further creates records, which only a page nobody else holds
// may take, so the leaf is released first and fixed again by the insertion.
uint16_t Connect(const DBI_ICB& block, IdxFixedNode* leaf = nullptr)
{
    if (block.m_flags & kDbiIndexOnly)
        return 0;
    const DBI_LINK_HOOKS& hooks = DbiLinkHooks();
    if (leaf != nullptr && leaf->Fixed()) {
        bool linked = false;
        if (hooks.m_connectInPlace != nullptr &&
            hooks.m_connectInPlace(block, block.m_current, block.m_memberType, &linked) != 0)
            return 414;
        if (linked)
            return 0;
        if (const uint16_t code = leaf->Release())
            return code;
    }
    if (hooks.m_connect == nullptr || hooks.m_connect(block, block.m_current, block.m_memberType) != 0)
        return 414;
    return 0;
}

// 0, the warning 10, or 416 for a link that is not there.
uint16_t Disconnect(const DBI_ICB& block, dba record, uint16_t type)
{
    if (block.m_flags & kDbiIndexOnly)
        return 0;
    const DBI_LINK_HOOKS& hooks = DbiLinkHooks();
    const uint16_t code = hooks.m_disconnect ? hooks.m_disconnect(block, record, type) : 416;
    return code == 0 || code == kDbWarnNoRelation ? code : 416;
}

// Takes a link back after a later step failed; the step's code stands.
uint16_t Compensate(const DBI_ICB& block, uint16_t code)
{
    (void)Disconnect(block, block.m_current, block.m_memberType);
    return code;
}

// Adds the current record to the duplicate set of the leaf entry at the path.
uint16_t JoinDuplicates(DBI_ICB* block, const DbiKey& key)
{
    IdxEntry entry;
    if (const uint16_t code = IdxCurrentEntry(key.m_tree, block->m_path, &entry))
        return code;
    const dba held = IdxEntryDba(entry.data());
    const DBT_ENTRY joining = DbiMemberEntry(key, block->m_current, block->m_memberType);
    dba root = 0;
    _db_error = 0;
    if (!(DbaKind(held) & kDbaNodeBit)) {
        if (held == block->m_current)
            return 414;
        // The single record becomes a set of two; its type is the block's
        // member type, the only one a plain entry can hold.
        const DBT_ENTRY single = DbiMemberEntry(key, held, block->m_memberType);
        const bool joiningFirst =
            DbtCompareEntry(joining.m_dba, joining.m_type, single.m_dba, single.m_type, key.m_typed) < 0;
        if (!DbtMakePair(key.m_tree.m_file, key.m_typed, joiningFirst ? joining : single,
                         joiningFirst ? single : joining, &root))
            return 414;
    } else {
        DBT_PATH path;
        bool found = false;
        if (!DbiSearchMember(key, held, joining, &path, &found) || found)
            return 414;
        if (!DbtInsert(key.m_tree.m_file, key.m_typed, held, &path, joining, &root))
            return 414;
    }
    return root != 0 ? IdxSetEntryDbaAt(key.m_tree, block->m_path, root) : 0;
}

// Links the current record to the owner with the root fix its key read
// kept (the search between reads only), and gives back that fix if the
// link did not take it: what follows moves and creates records.
uint16_t ConnectKept(const DBI_ICB& block, DbrKeptRoot* kept, IdxFixedNode* leaf = nullptr)
{
    const uint16_t code = Connect(block, leaf);
    if (!kept->LetGo())
        return code != 0 ? code : Compensate(block, DbiSetError());
    return code;
}

uint16_t Insert(DBI_ICB* block, const DbiKey& key, const IdxEntry& image, DbrKeptRoot* kept)
{
    if (block->m_path.Root() == 0) {
        if (const uint16_t code = ConnectKept(*block, kept))
            return code;
        const uint16_t code = IdxInsertEntry(key.m_tree, &block->m_path, image, false);
        return code != 0 ? Compensate(*block, code) : 0;
    }
    bool exact = false;
    bool after = false;
    uint16_t code = 0;
    // The leaf the search reaches stays fixed for the entry that goes into
    // it, unless something between creates records (Connect).
    IdxFixedNode leaf;
    // The leaf the block's last insertion went into, when the key falls there.
    if (!IdxSearchLanding(key.m_tree, block->m_landing, &block->m_path, image.data(),
                          static_cast<uint32_t>(image.size()), &exact, &after, &leaf)) {
        code = IdxSearch(key.m_tree, &block->m_path, image.data(), static_cast<uint32_t>(image.size()),
                         kIdxSearchGreaterEqual, &exact, &leaf);
        if (code == 407) {
            code = IdxStep(key.m_tree, &block->m_path, kIdxStepLast);
            after = true;
        }
    }
    if (code != 0)
        return code;
    // A value present already is refused, or joined through its duplicate
    // set, which creates records: its leaf goes first.
    if (exact) {
        if (const uint16_t released = leaf.Release())
            return released;
        if (key.m_entry.Unique() != 0)
            return 411;
    }
    if (const uint16_t linked = ConnectKept(*block, kept, &leaf))
        return linked;
    code = exact ? JoinDuplicates(block, key)
                 : IdxInsertEntry(key.m_tree, &block->m_path, image, after, &block->m_landing, &leaf);
    return code != 0 ? Compensate(*block, code) : 0;
}

// Removes one record of the key value at the path: from its duplicate set,
// or the whole entry when it held the record alone. *warning receives 10
// when the record's last link went.
uint16_t RemoveRecord(DBI_ICB* block, const DbiKey& key, dba record, uint16_t type, uint16_t* warning)
{
    IdxEntry entry;
    if (const uint16_t code = IdxCurrentEntry(key.m_tree, block->m_path, &entry))
        return code;
    const dba held = IdxEntryDba(entry.data());
    DBT_PATH path;
    if (DbaKind(held) & kDbaNodeBit) {
        bool found = false;
        if (!DbiSearchMember(key, held, DbiMemberEntry(key, record, type), &path, &found))
            return DbiSetError();
        if (!found)
            return 407;
    } else if (held != record) {
        return 407;
    }
    const uint16_t unlinked = Disconnect(*block, record, type);
    if (unlinked == 416)
        return 416;
    if (unlinked == kDbWarnNoRelation)
        *warning = kDbWarnNoRelation;
    if (!(DbaKind(held) & kDbaNodeBit))
        return IdxDeleteEntry(key.m_tree, &block->m_path);
    bool changed = false;
    DBT_ENTRY value;
    _db_error = 0;
    if (!DbtDelete(key.m_tree.m_file, key.m_typed, &path, &changed, &value))
        return DbiSetError();
    return changed ? IdxSetEntryDbaAt(key.m_tree, block->m_path, value.m_dba) : 0;
}

// Ends an insertion or deletion: the root stored, no position, the
// outcome (458 when the index became empty by a delete) and the warning.
uint16_t Finish(DBI_ICB* block, const DbiKey& key, dba before, uint16_t code, bool deleting, uint16_t warning)
{
    block->m_flags = static_cast<uint16_t>((block->m_flags | kDbiNoPosition) & ~(kDbiDuplicates | kDbiExact));
    const uint16_t stored = DbiStoreRoot(block, key, before);
    if (code == 0)
        code = stored;
    if (code == 0 && deleting && block->m_path.Root() == 0)
        code = 458;
    DbiResult(code);
    if ((code == 0 || code == 458) && warning != 0)
        _db_error = warning;
    return code;
}

// Common start: open block, key and (for deletion) a non-empty index.
uint16_t Begin(DBI_ICB* block, DbiKey* key)
{
    _db_error = 0;
    if (!IsOpen(*block))
        return 401;
    return DbiLoadKey(block->m_keyNumber, key);
}

// Positions the path on the key value of image; 408 or 407 when absent.
uint16_t FindExact(DBI_ICB* block, const DbiKey& key, const IdxEntry& image)
{
    if (block->m_path.Root() == 0)
        return 408;
    bool exact = false;
    return IdxFind(key.m_tree, &block->m_path, image.data(), static_cast<uint32_t>(image.size()), 7, &exact);
}

}  // namespace

uint16_t DbiInsertRec(DBI_ICB* block)
{
    // One key description and one image serve every insertion instead of
    // two buffers allocated each time: the engine runs on one thread, and
    // nothing an insertion calls inserts into an index.
    static DbiKey key;
    if (const uint16_t code = Begin(block, &key))
        return DbiResult(code);
    static IdxEntry image;
    DbrKeptRoot kept;
    if (const uint16_t code = CurrentImage(*block, key, &image, &kept))
        return DbiResult(code);
    const dba before = block->m_path.Root();
    // An insertion that stops before the link changed no index root: the
    // guard gives back the root its key read kept after Finish.
    const uint16_t code = Insert(block, key, image, &kept);
    return Finish(block, key, before, code, false, 0);
}

uint16_t DbiDelRec(DBI_ICB* block)
{
    DbiKey key;
    if (const uint16_t code = Begin(block, &key))
        return DbiResult(code);
    IdxEntry image;
    if (const uint16_t code = CurrentImage(*block, key, &image))
        return DbiResult(code);
    const dba before = block->m_path.Root();
    uint16_t warning = 0;
    uint16_t code = FindExact(block, key, image);
    if (code == 0)
        code = RemoveRecord(block, key, block->m_current, block->m_memberType, &warning);
    return Finish(block, key, before, code, true, warning);
}

uint16_t DbiDelKey(DBI_ICB* block)
{
    DbiKey key;
    if (const uint16_t code = Begin(block, &key))
        return DbiResult(code);
    const uint32_t length = DbiKeyLength(*block, key, block->m_key);
    if (length == 0)
        return DbiResult(409);
    const IdxEntry image(block->m_key, block->m_key + length);
    const dba before = block->m_path.Root();
    uint16_t warning = 0;
    uint16_t code = FindExact(block, key, image);
    // Members leave one by one until the entry itself goes.
    while (code == 0) {
        IdxEntry entry;
        if ((code = IdxCurrentEntry(key.m_tree, block->m_path, &entry)) != 0)
            break;
        const dba held = IdxEntryDba(entry.data());
        dba record = held;
        uint16_t type = block->m_memberType;
        if (DbaKind(held) & kDbaNodeBit) {
            DBT_PATH path;
            DBT_ENTRY member;
            _db_error = 0;
            if (!DbtFirst(key.m_tree.m_file, key.m_typed, held, &path, &member)) {
                code = DbiSetError();
                break;
            }
            record = member.m_dba;
            type = DbiMemberType(key, member.m_type, type);
        }
        if ((code = RemoveRecord(block, key, record, type, &warning)) != 0 || !(DbaKind(held) & kDbaNodeBit))
            break;
    }
    return Finish(block, key, before, code, true, warning);
}

namespace {

struct ReleaseContext {
    DBI_ICB* m_block;
    const DbiKey* m_key;
    uint16_t m_warning = 0;
};

// Unlinks every record of one leaf entry and frees its duplicate set.
uint16_t ReleaseEntry(void* context, dba held)
{
    ReleaseContext& c = *static_cast<ReleaseContext*>(context);
    const DbiKey& key = *c.m_key;
    auto unlink = [&](dba record, uint16_t type) {
        const uint16_t code = Disconnect(*c.m_block, record, type);
        if (code == kDbWarnNoRelation)
            c.m_warning = code;
        return code == kDbWarnNoRelation ? uint16_t{0} : code;
    };
    if (!(DbaKind(held) & kDbaNodeBit))
        return unlink(held, c.m_block->m_memberType);
    DBT_PATH path;
    DBT_ENTRY member;
    bool moved = true;
    _db_error = 0;
    if (!DbtFirst(key.m_tree.m_file, key.m_typed, held, &path, &member))
        return DbiSetError();
    while (moved) {
        if (const uint16_t code = unlink(member.m_dba, DbiMemberType(key, member.m_type, c.m_block->m_memberType)))
            return code;
        if (!DbtNext(key.m_tree.m_file, key.m_typed, &path, &member, &moved))
            return DbiSetError();
    }
    return DbtFreeTree(key.m_tree.m_file, key.m_typed, held) ? 0 : DbiSetError();
}

}  // namespace

uint16_t DbiDelAll(DBI_ICB* block)
{
    DbiKey key;
    if (const uint16_t code = Begin(block, &key))
        return DbiResult(code);
    if (block->m_path.Root() == 0)
        return DbiResult(408);
    const dba before = block->m_path.Root();
    ReleaseContext context{block, &key};
    uint16_t code = IdxDeleteTree(key.m_tree, &block->m_path, ReleaseEntry, &context);
    code = Finish(block, key, before, code, false, context.m_warning);
    return code;
}
