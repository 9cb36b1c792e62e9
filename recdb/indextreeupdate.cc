// Insertion and deletion in an index B-tree.
//
// Every change is made to a flat image of the node (recdb/indexnodeimage.h)
// and then stored (StoreImage); deletion works on decoded nodes, which are
// stored through an image too. The common insertion into a leaf with room
// grows the leaf's record in place (InsertInPlace) with the same result. A
// node that still fits is written in place or moved, one that does not is
// split in two, cut straight from its image. Storing brings the parent up
// to date (ToParent): the parent's entry for the node is replaced by one
// entry per resulting node, each holding the node's dba and highest key,
// and the parent is stored in turn. So every separator stays equal to its
// subtree's highest key, whichever way a node changed: grown, shrunk,
// moved, split, merged or redistributed, also when a redistribution finds
// the boundary in place (the node that lost its highest key keeps its
// entries, but its separator must still drop to its new highest key).
#include <algorithm>
#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/indexnodeimage.h"
#include "recdb/indexnodeio.h"
#include "recdb/indextree.h"

namespace {

// The entry a parent keeps for a node: its dba and highest key.
IdxEntry Separator(dba address, const uint8_t* last, uint32_t lastLength)
{
    IdxEntry entry(last, last + lastLength);
    IdxSetEntryDba(entry.data(), address);
    return entry;
}

IdxEntry Separator(dba address, const IDX_NODE& node)
{
    const IdxEntry& last = node.m_entries.back();
    return Separator(address, last.data(), static_cast<uint32_t>(last.size()));
}

IDX_NODE MakeNode(uint8_t level, std::vector<IdxEntry>::const_iterator begin, std::vector<IdxEntry>::const_iterator end)
{
    IDX_NODE node;
    node.m_level = level;
    node.m_entries.assign(begin, end);
    return node;
}

// An image that cannot take a change's entries: no sound node leads there.
constexpr uint16_t kImageFull = 422;

class IdxUpdater {
public:
    IdxUpdater(const IDX_TREE& tree, IDX_PATH* path, dba hint) : m_tree(tree), m_path(*path), m_hint(hint) {}

    // The image that StoreImage stores, for the caller to fill.
    IdxNodeImage& Image() { return m_image; }
    // Stores the image as the node at its level.
    uint16_t StoreImage();
    // Whether a node was written whole or made: the path's nodes may have
    // moved; patched separators alone leave them in place.
    bool Reshaped() const { return m_reshaped; }
    uint16_t Store(const IDX_NODE& node);
    // The node at level moved to address; last is its highest entry.
    uint16_t Moved(uint8_t level, dba address, const uint8_t* last, uint32_t lastLength);
    // node lost an entry; lostLast when it was the node's highest.
    uint16_t Shrunk(uint8_t level, IDX_NODE& node, bool lostLast = false);

private:
    uint16_t Split();
    uint16_t ToParent(uint8_t level, const IdxEntry* entries, uint32_t count);
    uint16_t Rebalance(uint8_t level, IDX_NODE& node, bool lostLast);
    // Creates a node record from entries [from, to) of the image.
    uint16_t CreateFromImage(uint32_t from, uint32_t to, dba* address);

    const IDX_TREE& m_tree;
    IDX_PATH& m_path;
    dba m_hint;
    bool m_reshaped = false;
    IdxNodeImage m_image;
};

uint16_t IdxUpdater::Store(const IDX_NODE& node)
{
    return m_image.Assign(node) ? StoreImage() : kImageFull;
}

uint16_t IdxUpdater::StoreImage()
{
    m_reshaped = true;
    const uint8_t level = m_image.Level();
    if (m_image.RecordLength() >= kIdxNodeLimit)
        return Split();
    uint8_t record[kIdxNodeLimit];
    const uint32_t length = m_image.RecordLength();
    m_image.Encode(0, m_image.Count(), record);
    dba address = m_path.m_node[level];
    if (const uint16_t code = IdxWriteNode(m_tree.m_file, m_hint, record, length, &address))
        return code;
    m_path.m_node[level] = address;
    const uint32_t last = m_image.Count() - 1;
    const IdxEntry separator = Separator(address, m_image.Entry(last), m_image.EntryLength(last));
    return ToParent(level, &separator, 1);
}

uint16_t IdxUpdater::Moved(uint8_t level, dba address, const uint8_t* last, uint32_t lastLength)
{
    m_path.m_node[level] = address;
    const IdxEntry separator = Separator(address, last, lastLength);
    return ToParent(level, &separator, 1);
}

uint16_t IdxUpdater::CreateFromImage(uint32_t from, uint32_t to, dba* address)
{
    uint8_t record[kIdxNodeLimit];
    const uint32_t length = m_image.RecordLength(from, to);
    m_image.Encode(from, to, record);
    return IdxCreateNode(m_tree.m_file, m_hint, record, length, address);
}

// The left part takes entries until its running size (from the header)
// reaches half the node; both parts keep at least one entry.
uint16_t IdxUpdater::Split()
{
    const uint8_t level = m_image.Level();
    if (level == m_path.m_top && level + 1u >= kIdxMaxLevels)
        return 413;
    const uint32_t count = m_image.Count();
    const uint32_t half = m_image.RecordLength() / 2;
    uint32_t running = kIdxNodeHeader;
    uint32_t take = 0;
    while (take < count && running < half)
        running += m_image.EntryLength(take++) + 1;
    take = std::clamp<uint32_t>(take, 1, count - 1);
    if (m_image.RecordLength(0, take) >= kIdxNodeLimit || m_image.RecordLength(take, count) >= kIdxNodeLimit)
        return 422;
    dba leftAddress = 0, rightAddress = 0;
    if (const uint16_t code = CreateFromImage(0, take, &leftAddress))
        return code;
    if (const uint16_t code = CreateFromImage(take, count, &rightAddress))
        return code;
    if (const uint16_t code = IdxFreeNode(m_tree.m_file, m_path.m_node[level]))
        return code;
    IdxNoteMark(kIdxMarkSplit);
    m_path.m_node[level] = rightAddress;
    const IdxEntry separators[2] = {
        Separator(leftAddress, m_image.Entry(take - 1), m_image.EntryLength(take - 1)),
        Separator(rightAddress, m_image.Entry(count - 1), m_image.EntryLength(count - 1))};
    return ToParent(level, separators, 2);
}

uint16_t IdxUpdater::ToParent(uint8_t level, const IdxEntry* entries, uint32_t count)
{
    if (level == m_path.m_top) {
        if (count == 1) {
            m_path.m_node[level] = IdxEntryDba(entries[0].data());
            return 0;
        }
        if (level + 1u >= kIdxMaxLevels)
            return 413;
        m_reshaped = true;
        m_image.Start(static_cast<uint8_t>(level + 1));
        for (uint32_t i = 0; i < count; ++i) {
            if (!m_image.Append(entries[i].data(), static_cast<uint32_t>(entries[i].size())))
                return kImageFull;
        }
        dba address = 0;
        if (const uint16_t code = CreateFromImage(0, count, &address))
            return code;
        IdxNoteMark(kIdxMarkNewRoot);
        m_path.m_top = m_image.Level();
        m_path.m_node[m_path.m_top] = address;
        m_path.m_position[m_path.m_top] = 1;
        return 0;
    }
    const uint8_t up = static_cast<uint8_t>(level + 1);
    const uint32_t position = m_path.m_position[up];
    if (count == 1) {
        // The common case: a node moved or changed its highest key to one
        // of the same length. The parent's entry is replaced in its record.
        bool patched = false;
        IdxEntry raised;
        if (const uint16_t code = IdxPatchEntry(m_tree.m_file, m_path.m_node[up], up, position, entries[0],
                                                &patched, &raised))
            return code;
        if (patched)
            return raised.empty() ? 0 : ToParent(up, &raised, 1);
    }
    {
        IdxFixedNode parent;
        if (const uint16_t code = parent.Fix(m_tree.m_file, m_path.m_node[up], up))
            return code;
        const uint32_t entriesThere = parent.Count();
        if (position >= entriesThere || IdxEntryDba(parent.Entry(position)) == 0)
            return 404;
        if (count == 1 && parent.EntryLength(position) == entries[0].size() &&
            std::equal(entries[0].begin(), entries[0].end(), parent.Entry(position)))
            return parent.Release();
        // The parent anew: its entry for the node gives way to the node's
        // entries; the parent is released before it is written.
        m_image.Start(up);
        bool fits = m_image.Append(parent, 0, position);
        for (uint32_t i = 0; fits && i < count; ++i)
            fits = m_image.Append(entries[i].data(), static_cast<uint32_t>(entries[i].size()));
        fits = fits && m_image.Append(parent, position + 1, entriesThere);
        if (const uint16_t code = parent.Release())
            return code;
        if (!fits)
            return kImageFull;
    }
    // The node split: the path follows its right part.
    m_path.m_position[up] = static_cast<uint16_t>(position + count - 1);
    return StoreImage();
}

uint16_t IdxUpdater::Shrunk(uint8_t level, IDX_NODE& node, bool lostLast)
{
    if (level == m_path.m_top) {
        if (node.m_entries.empty()) {
            if (const uint16_t code = IdxFreeNode(m_tree.m_file, m_path.m_node[level]))
                return code;
            m_path = IDX_PATH{};
            return 0;
        }
        if (level > 0 && node.m_entries.size() == 1) {
            if (const uint16_t code = IdxFreeNode(m_tree.m_file, m_path.m_node[level]))
                return code;
            IdxNoteMark(kIdxMarkRootCollapse);
            m_path.m_node[level] = 0;
            m_path.m_top = static_cast<uint8_t>(level - 1);
            m_path.m_node[m_path.m_top] = IdxEntryDba(node.m_entries[0].data());
            return 0;
        }
        return Store(node);
    }
    if (!lostLast && node.RecordLength() >= kIdxNodeMinFill)
        return Store(node);
    return Rebalance(level, node, lostLast);
}

// Joins a node with a sibling: one node when both fit, else two shared
// anew. A node that lost its highest key goes with its right sibling when
// it has one; any other (small) node with its left sibling, or its right
// one when it is the parent's first.
uint16_t IdxUpdater::Rebalance(uint8_t level, IDX_NODE& node, bool lostLast)
{
    const uint8_t up = static_cast<uint8_t>(level + 1);
    IDX_NODE parent;
    if (const uint16_t code = IdxReadNode(m_tree.m_file, m_path.m_node[up], up, &parent))
        return code;
    const uint32_t position = m_path.m_position[up];
    if (position >= parent.m_entries.size())
        return 404;
    const bool hasRight = position + 1 < parent.m_entries.size();
    // The parent's last child that is still full enough only lowers its separator.
    if (lostLast && !hasRight && node.RecordLength() >= kIdxNodeMinFill)
        return Store(node);
    if (parent.m_entries.size() < 2)
        return 404;
    const bool withRight = position == 0 || (lostLast && hasRight);
    const uint32_t leftAt = withRight ? position : position - 1;
    const uint32_t siblingAt = withRight ? position + 1 : position - 1;
    IDX_NODE sibling;
    if (const uint16_t code = IdxReadNode(m_tree.m_file, IdxEntryDba(parent.m_entries[siblingAt].data()), level,
                                          &sibling))
        return code;
    const IDX_NODE& left = withRight ? node : sibling;
    const IDX_NODE& right = withRight ? sibling : node;
    const dba leftAddress = IdxEntryDba(parent.m_entries[leftAt].data());
    const dba rightAddress = IdxEntryDba(parent.m_entries[leftAt + 1].data());
    std::vector<IdxEntry> all = left.m_entries;
    all.insert(all.end(), right.m_entries.begin(), right.m_entries.end());
    const uint32_t merged = left.RecordLength() + right.RecordLength() - kIdxNodeHeader;
    m_hint = m_path.m_node[level];

    if (merged < kIdxNodeLimit) {
        const IDX_NODE joined = MakeNode(level, all.begin(), all.end());
        dba address = 0;
        if (const uint16_t code = IdxCreateNode(m_tree.m_file, m_hint, joined, &address))
            return code;
        if (const uint16_t code = IdxFreeNode(m_tree.m_file, leftAddress))
            return code;
        if (const uint16_t code = IdxFreeNode(m_tree.m_file, rightAddress))
            return code;
        IdxNoteMark(kIdxMarkMerge);
        parent.m_entries.erase(parent.m_entries.begin() + leftAt);
        parent.m_entries[leftAt] = Separator(address, joined);
        m_path.m_position[up] = static_cast<uint16_t>(leftAt);
        return Shrunk(up, parent);
    }

    // The left part takes entries while its running size is below half the
    // joined length, then gives or takes one so both parts fit.
    const uint32_t half = merged / 2;
    uint32_t running = kIdxNodeHeader;
    size_t take = 0;
    while (take < all.size() && running < half)
        running += static_cast<uint32_t>(all[take++].size()) + 1;
    auto partLength = [&](size_t from, size_t to) {
        uint32_t length = kIdxNodeHeader;
        for (size_t i = from; i < to; ++i)
            length += static_cast<uint32_t>(all[i].size()) + 1;
        return length;
    };
    if (take > 1 && partLength(0, take) >= kIdxNodeLimit)
        --take;
    else if (take + 1 < all.size() && partLength(take, all.size()) >= kIdxNodeLimit)
        ++take;
    if (take == 0 || take == all.size() || partLength(0, take) >= kIdxNodeLimit ||
        partLength(take, all.size()) >= kIdxNodeLimit)
        return 422;
    if (take == left.m_entries.size()) {
        // The boundary is where it was: the node keeps its entries, but
        // its separator must still follow the key it may have lost.
        IdxNoteMark(kIdxMarkBoundaryKept);
        return Store(node);
    }
    const IDX_NODE newLeft = MakeNode(level, all.begin(), all.begin() + take);
    const IDX_NODE newRight = MakeNode(level, all.begin() + take, all.end());
    dba newLeftAddress = 0, newRightAddress = 0;
    if (const uint16_t code = IdxCreateNode(m_tree.m_file, m_hint, newLeft, &newLeftAddress))
        return code;
    if (const uint16_t code = IdxCreateNode(m_tree.m_file, m_hint, newRight, &newRightAddress))
        return code;
    if (const uint16_t code = IdxFreeNode(m_tree.m_file, leftAddress))
        return code;
    if (const uint16_t code = IdxFreeNode(m_tree.m_file, rightAddress))
        return code;
    IdxNoteMark(kIdxMarkRedistribute);
    parent.m_entries[leftAt] = Separator(newLeftAddress, newLeft);
    parent.m_entries[leftAt + 1] = Separator(newRightAddress, newRight);
    return Store(parent);
}

// Keeps the root and its level; positions below are no longer valid.
void KeepRootOnly(IDX_PATH* path)
{
    IDX_PATH kept;
    kept.m_top = kept.m_level = path->m_top;
    kept.m_node[kept.m_top] = path->Root();
    *path = kept;
}

uint16_t FreeSubtree(const IDX_TREE& tree, dba address, uint8_t level, uint16_t (*release)(void*, dba),
                     void* context)
{
    IDX_NODE node;
    if (const uint16_t code = IdxReadNode(tree.m_file, address, level, &node))
        return code;
    for (const IdxEntry& entry : node.m_entries) {
        const dba target = IdxEntryDba(entry.data());
        const uint16_t code = level == 0 ? (release ? release(context, target) : 0)
                                         : FreeSubtree(tree, target, static_cast<uint8_t>(level - 1), release, context);
        if (code != 0)
            return code;
    }
    return IdxFreeNode(tree.m_file, address);
}

// Where an insertion at a position of a leaf puts things: the leaf's entry
// count, the bytes of its entries, the offset (from the first entry) of the
// entry at the position (all the entries' bytes past the last one), and the
// leaf's new length.
struct LeafInsertion {
    uint32_t m_count = 0;
    uint32_t m_entryBytes = 0;
    uint32_t m_before = 0;
    uint32_t m_length = 0;
};

// Measures the insertion of size bytes at position into a fixed leaf; false
// when it does not fit the in-place way.
bool MeasureInsertion(const IdxFixedNode& leaf, uint32_t size, uint32_t position, LeafInsertion* at)
{
    const uint32_t count = leaf.Count();
    if (position > count || size > 0xFF || count + 1 > kIdxMaxEntries)
        return false;
    at->m_count = count;
    at->m_entryBytes = static_cast<uint32_t>(leaf.Entry(count - 1) - leaf.Entry(0)) + leaf.EntryLength(count - 1);
    at->m_before = position == count ? at->m_entryBytes : static_cast<uint32_t>(leaf.Entry(position) - leaf.Entry(0));
    at->m_length = kIdxNodeHeader + at->m_entryBytes + size + count + 1;
    return at->m_length < kIdxNodeLimit;
}

void SetLeafHeader(uint8_t* node, const LeafInsertion& at, uint32_t size)
{
    IdxSetNodeLevel(node, 0);
    IdxSetNodeLastIndex(node, static_cast<int16_t>(at.m_count));
    IdxSetNodeEntryBytes(node, static_cast<uint16_t>(at.m_entryBytes + size));
}

// The common insertion: an entry into a leaf with room for it. The leaf's
// record grows in place, fixed once from the measuring to the writing, and
// its bytes move apart where the entry and its length go in, or the leaf
// moves to a new record built whole when its page has no room; a new
// highest key then goes up as the leaf's separator, so the general path
// (image, insert, store, parent) would end at the same bytes. Ascending
// keys take this way too. *done stays false when that path must run: a
// leaf without room, or a new highest key in a tree of the greatest height,
// which the general path may refuse (nothing changed then); once it is
// true the insertion has begun, whatever the code. landing (when given)
// receives where the entry went when it went in place at the leaf's end.
// `leaf` holds the path's leaf when the search left it fixed, else the leaf
// is fixed here; it is released on every way out.
uint16_t InsertInPlace(const IDX_TREE& tree, IDX_PATH* path, const IdxEntry& entry, uint32_t position, bool* done,
                       IDX_LANDING* landing, IdxFixedNode& leaf)
{
    *done = false;
    const uint32_t size = static_cast<uint32_t>(entry.size());
    if (!leaf.Fixed()) {
        if (const uint16_t code = leaf.Fix(tree.m_file, path->m_node[0], 0))
            return code;
    }
    LeafInsertion at;
    if (!MeasureInsertion(leaf, size, position, &at))
        return leaf.Release();
    const bool newHighest = position == at.m_count;
    // A tree of the greatest height is refused by the general path first.
    if (newHighest && path->m_top + 1u == kIdxMaxLevels)
        return leaf.Release();
    // A landing is kept for an entry that went after its leaf's others,
    // as keys that come in order do: keys in no order would seldom find
    // their leaf there and pay for keeping and trying it. The leaf's lowest
    // key is taken before its bytes move.
    const bool keep = landing != nullptr && newHighest;
    if (keep) {
        landing->m_first.assign(leaf.Entry(0), leaf.Entry(0) + leaf.EntryLength(0));
        landing->m_last = entry;
        landing->m_path = *path;
    }
    uint8_t* bytes = nullptr;
    const uint16_t resized = leaf.Resize(tree.m_file, path->m_node[0], at.m_length, &bytes);
    if (resized == 0) {
        // The length table follows the entries: its part after the position
        // moves first, then the part before it, then the entries after the
        // position; every move goes up, into bytes already moved away.
        uint8_t* entries = bytes + kIdxNodeHeader;
        uint8_t* table = entries + at.m_entryBytes;
        std::memmove(table + size + position + 1, table + position, at.m_count - position);
        std::memmove(table + size, table, position);
        table[size + position] = static_cast<uint8_t>(size);
        std::memmove(entries + at.m_before + size, entries + at.m_before, at.m_entryBytes - at.m_before);
        std::memcpy(entries + at.m_before, entry.data(), size);
        SetLeafHeader(bytes, at, size);
        *done = true;
        if (const uint16_t code = leaf.Release())
            return code;
        uint16_t code = 0;
        bool reshaped = false;
        if (newHighest) {
            IdxUpdater updater(tree, path, path->Root());
            code = updater.Moved(0, path->m_node[0], entry.data(), size);
            reshaped = updater.Reshaped();
        }
        if (keep && code == 0 && !reshaped)
            landing->m_changes = IdxChangeCount();
        return code;
    }
    if (resized != kDbErrNoRoom || path->m_top + 1u == kIdxMaxLevels) {
        const uint16_t released = leaf.Release();
        return resized != kDbErrNoRoom ? resized : released;
    }
    // No room on its page: the leaf, unchanged and still fixed, is copied
    // whole with the entry into a new record. One node image, reused: the
    // engine runs on one thread.
    static uint8_t image[kIdxNodeLimit];
    SetLeafHeader(image, at, size);
    uint8_t* entries = image + kIdxNodeHeader;
    std::memcpy(entries, leaf.Entry(0), at.m_before);
    std::memcpy(entries + at.m_before, entry.data(), size);
    std::memcpy(entries + at.m_before + size, leaf.Entry(position), at.m_entryBytes - at.m_before);
    const uint8_t* oldTable = leaf.Entry(0) + at.m_entryBytes;
    uint8_t* table = entries + at.m_entryBytes + size;
    std::memcpy(table, oldTable, position);
    table[position] = static_cast<uint8_t>(size);
    std::memcpy(table + position + 1, oldTable + position, at.m_count - position);
    const uint32_t lastLength = newHighest ? size : leaf.EntryLength(at.m_count - 1);
    const uint32_t lastAt = kIdxNodeHeader + at.m_entryBytes + size - lastLength;
    if (const uint16_t code = leaf.Release())
        return code;
    *done = true;
    dba moved = 0;
    if (const uint16_t code = IdxCreateNode(tree.m_file, path->Root(), image, at.m_length, &moved))
        return code;
    if (const uint16_t code = IdxFreeNode(tree.m_file, path->m_node[0]))
        return code;
    IdxNoteMark(kIdxMarkMoved);
    IdxUpdater updater(tree, path, path->Root());
    return updater.Moved(0, moved, image + lastAt, lastLength);
}

}  // namespace

uint16_t IdxInsertEntry(const IDX_TREE& tree, IDX_PATH* path, const IdxEntry& entry, bool after,
                        IDX_LANDING* landing, IdxFixedNode* fixed)
{
    if (landing != nullptr)
        landing->m_changes = 0;
    IdxFixedNode own;
    IdxFixedNode& held = fixed != nullptr ? *fixed : own;
    if (path->Root() == 0) {
        if (const uint16_t code = held.Release())
            return code;
        IDX_NODE leaf;
        leaf.m_entries.push_back(entry);
        dba address = 0;
        if (const uint16_t code = IdxCreateNode(tree.m_file, 0, leaf, &address))
            return code;
        *path = IDX_PATH{};
        path->m_node[0] = address;
        return 0;
    }
    const uint32_t position = path->m_position[0] + (after ? 1u : 0u);
    bool done = false;
    if (const uint16_t code = InsertInPlace(tree, path, entry, position, &done, landing, held); code != 0 || done) {
        if (done)
            KeepRootOnly(path);
        return code;
    }
    if (path->m_top + 1u == kIdxMaxLevels) {
        // A full tree refuses before anything changes: the root could split.
        IDX_NODE root;
        if (const uint16_t code = IdxReadNode(tree.m_file, path->Root(), path->m_top, &root))
            return code;
        if (root.RecordLength() + 2 * (kIdxMaxKeyImage + 1) >= kIdxNodeLimit)
            return 413;
    }
    IdxUpdater updater(tree, path, path->Root());
    {
        IdxFixedNode leaf;
        if (const uint16_t code = leaf.Fix(tree.m_file, path->m_node[0], 0))
            return code;
        const uint32_t count = leaf.Count();
        if (position > count)
            return 404;
        IdxNodeImage& image = updater.Image();
        image.Start(0);
        const bool fits = image.Append(leaf, 0, position) &&
                          image.Append(entry.data(), static_cast<uint32_t>(entry.size())) &&
                          image.Append(leaf, position, count);
        if (const uint16_t code = leaf.Release())
            return code;
        if (!fits)
            return kImageFull;
    }
    const uint16_t code = updater.StoreImage();
    KeepRootOnly(path);
    return code;
}

uint16_t IdxDeleteEntry(const IDX_TREE& tree, IDX_PATH* path)
{
    if (path->Root() == 0)
        return 408;
    IDX_NODE leaf;
    if (const uint16_t code = IdxReadNode(tree.m_file, path->m_node[0], 0, &leaf))
        return code;
    if (path->m_position[0] >= leaf.m_entries.size())
        return 404;
    const bool lostLast = path->m_position[0] + 1u == leaf.m_entries.size();
    leaf.m_entries.erase(leaf.m_entries.begin() + path->m_position[0]);
    IdxUpdater updater(tree, path, path->m_node[0]);
    const uint16_t code = updater.Shrunk(0, leaf, lostLast);
    KeepRootOnly(path);
    return code;
}

uint16_t IdxDeleteTree(const IDX_TREE& tree, IDX_PATH* path, uint16_t (*release)(void*, dba), void* context)
{
    if (path->Root() == 0)
        return 408;
    const uint16_t code = FreeSubtree(tree, path->Root(), path->m_top, release, context);
    if (code == 0)
        *path = IDX_PATH{};
    return code;
}

uint16_t IdxSetEntryDbaAt(const IDX_TREE& tree, const IDX_PATH& path, dba address)
{
    IDX_NODE leaf;
    if (const uint16_t code = IdxReadNode(tree.m_file, path.m_node[0], 0, &leaf))
        return code;
    if (path.m_position[0] >= leaf.m_entries.size())
        return 404;
    IdxSetEntryDba(leaf.m_entries[path.m_position[0]].data(), address);
    dba node = path.m_node[0];
    return IdxWriteNode(tree.m_file, node, leaf, &node);
}
