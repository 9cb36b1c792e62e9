// Insertion and deletion in an index B-tree.
//
// Every change is made to a decoded node and then stored (Store), except
// the common insertion into a leaf with room, which grows the leaf's record
// in place (InsertInPlace) with the same result. A node
// that still fits is written in place or moved, one that does not is split
// in two. Storing brings the parent up to date (ToParent): the parent's
// entry for the node is replaced by one entry per resulting node, each
// holding the node's dba and highest key, and the parent is stored in
// turn. So every separator stays equal to its subtree's highest key,
// whichever way a node changed: grown, shrunk, moved, split, merged or
// redistributed, also when a redistribution finds the boundary in place
// (the node that lost its highest key keeps its entries, but its
// separator must still drop to its new highest key).
#include <algorithm>
#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/indexnodeio.h"
#include "recdb/indextree.h"

namespace {

// The entry a parent keeps for a node: its dba and highest key.
IdxEntry Separator(dba address, const IDX_NODE& node)
{
    IdxEntry entry = node.m_entries.back();
    IdxSetEntryDba(entry.data(), address);
    return entry;
}

IDX_NODE MakeNode(uint8_t level, std::vector<IdxEntry>::const_iterator begin, std::vector<IdxEntry>::const_iterator end)
{
    IDX_NODE node;
    node.m_level = level;
    node.m_entries.assign(begin, end);
    return node;
}

class IdxUpdater {
public:
    IdxUpdater(const IDX_TREE& tree, IDX_PATH* path, dba hint) : m_tree(tree), m_path(*path), m_hint(hint) {}

    uint16_t Store(uint8_t level, const IDX_NODE& node);
    // The node at level moved to address; last is its highest entry.
    uint16_t Moved(uint8_t level, dba address, const uint8_t* last, uint32_t lastLength);
    // node lost an entry; lostLast when it was the node's highest.
    uint16_t Shrunk(uint8_t level, IDX_NODE& node, bool lostLast = false);

private:
    uint16_t Split(uint8_t level, const IDX_NODE& node);
    uint16_t ToParent(uint8_t level, const std::vector<IdxEntry>& entries);
    uint16_t Rebalance(uint8_t level, IDX_NODE& node, bool lostLast);

    const IDX_TREE& m_tree;
    IDX_PATH& m_path;
    dba m_hint;
};

uint16_t IdxUpdater::Store(uint8_t level, const IDX_NODE& node)
{
    if (node.RecordLength() >= kIdxNodeLimit)
        return Split(level, node);
    dba address = m_path.m_node[level];
    if (const uint16_t code = IdxWriteNode(m_tree.m_file, m_hint, node, &address))
        return code;
    m_path.m_node[level] = address;
    return ToParent(level, {Separator(address, node)});
}

uint16_t IdxUpdater::Moved(uint8_t level, dba address, const uint8_t* last, uint32_t lastLength)
{
    m_path.m_node[level] = address;
    IdxEntry separator(last, last + lastLength);
    IdxSetEntryDba(separator.data(), address);
    return ToParent(level, {separator});
}

// The left part takes entries until its running size (from the header)
// reaches half the node; both parts keep at least one entry.
uint16_t IdxUpdater::Split(uint8_t level, const IDX_NODE& node)
{
    if (level == m_path.m_top && level + 1u >= kIdxMaxLevels)
        return 413;
    const uint32_t half = node.RecordLength() / 2;
    uint32_t running = kIdxNodeHeader;
    size_t take = 0;
    while (take < node.m_entries.size() && running < half)
        running += static_cast<uint32_t>(node.m_entries[take++].size()) + 1;
    take = std::clamp<size_t>(take, 1, node.m_entries.size() - 1);
    const IDX_NODE left = MakeNode(level, node.m_entries.begin(), node.m_entries.begin() + take);
    const IDX_NODE right = MakeNode(level, node.m_entries.begin() + take, node.m_entries.end());
    if (left.RecordLength() >= kIdxNodeLimit || right.RecordLength() >= kIdxNodeLimit)
        return 422;
    dba leftAddress = 0, rightAddress = 0;
    if (const uint16_t code = IdxCreateNode(m_tree.m_file, m_hint, left, &leftAddress))
        return code;
    if (const uint16_t code = IdxCreateNode(m_tree.m_file, m_hint, right, &rightAddress))
        return code;
    if (const uint16_t code = IdxFreeNode(m_tree.m_file, m_path.m_node[level]))
        return code;
    IdxNoteMark(kIdxMarkSplit);
    m_path.m_node[level] = rightAddress;
    return ToParent(level, {Separator(leftAddress, left), Separator(rightAddress, right)});
}

uint16_t IdxUpdater::ToParent(uint8_t level, const std::vector<IdxEntry>& entries)
{
    if (level == m_path.m_top) {
        if (entries.size() == 1) {
            m_path.m_node[level] = IdxEntryDba(entries[0].data());
            return 0;
        }
        if (level + 1u >= kIdxMaxLevels)
            return 413;
        IDX_NODE root;
        root.m_level = static_cast<uint8_t>(level + 1);
        root.m_entries = entries;
        dba address = 0;
        if (const uint16_t code = IdxCreateNode(m_tree.m_file, m_hint, root, &address))
            return code;
        IdxNoteMark(kIdxMarkNewRoot);
        m_path.m_top = root.m_level;
        m_path.m_node[m_path.m_top] = address;
        m_path.m_position[m_path.m_top] = 1;
        return 0;
    }
    const uint8_t up = static_cast<uint8_t>(level + 1);
    const uint32_t position = m_path.m_position[up];
    if (entries.size() == 1) {
        // The common case: a node moved or changed its highest key to one
        // of the same length. The parent's entry is replaced in its record.
        bool patched = false;
        IdxEntry raised;
        if (const uint16_t code = IdxPatchEntry(m_tree.m_file, m_path.m_node[up], up, position, entries[0],
                                                &patched, &raised))
            return code;
        if (patched)
            return raised.empty() ? 0 : ToParent(up, {raised});
    }
    IDX_NODE parent;
    if (const uint16_t code = IdxReadNode(m_tree.m_file, m_path.m_node[up], up, &parent))
        return code;
    if (position >= parent.m_entries.size() || IdxEntryDba(parent.m_entries[position].data()) == 0)
        return 404;
    if (entries.size() == 1 && parent.m_entries[position] == entries[0])
        return 0;
    parent.m_entries.erase(parent.m_entries.begin() + position);
    parent.m_entries.insert(parent.m_entries.begin() + position, entries.begin(), entries.end());
    // The node split: the path follows its right part.
    m_path.m_position[up] = static_cast<uint16_t>(position + entries.size() - 1);
    return Store(up, parent);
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
        return Store(level, node);
    }
    if (!lostLast && node.RecordLength() >= kIdxNodeMinFill)
        return Store(level, node);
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
        return Store(level, node);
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
        return Store(level, node);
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
    return Store(up, parent);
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
// record grows in place and its bytes move apart where the entry and its
// length go in, or the leaf moves to a new record built whole when its page
// has no room; a new highest key then goes up as the leaf's separator, so
// the general path (decode, insert, encode, store, parent) would end at the
// same bytes. Ascending keys take this way too. *done stays false when that
// path must run: a leaf without room, or a new highest key in a tree of the
// greatest height, which the general path may refuse (nothing changed
// then); once it is true the insertion has begun, whatever the code.
uint16_t InsertInPlace(const IDX_TREE& tree, IDX_PATH* path, const IdxEntry& entry, uint32_t position, bool* done)
{
    *done = false;
    const uint32_t size = static_cast<uint32_t>(entry.size());
    LeafInsertion at;
    {
        IdxFixedNode leaf;
        if (const uint16_t code = leaf.Fix(tree.m_file, path->m_node[0], 0))
            return code;
        if (!MeasureInsertion(leaf, size, position, &at))
            return leaf.Release();
        if (const uint16_t code = leaf.Release())
            return code;
    }
    const bool newHighest = position == at.m_count;
    if (newHighest && path->m_top + 1u == kIdxMaxLevels)
        return 0;
    uint8_t* bytes = nullptr;
    if (DbpResizeRecord(tree.m_file, path->m_node[0], static_cast<uint16_t>(at.m_length), &bytes)) {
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
        if (!DbpReleaseRecord(bytes))
            return _db_error != 0 ? _db_error : uint16_t{kDbErrPageAccess};
        if (!newHighest)
            return 0;
        IdxUpdater updater(tree, path, path->Root());
        return updater.Moved(0, path->m_node[0], entry.data(), size);
    }
    // A tree of the greatest height is refused by the general path first.
    if (_db_error != kDbErrNoRoom || path->m_top + 1u == kIdxMaxLevels)
        return _db_error == kDbErrNoRoom ? 0 : (_db_error != 0 ? _db_error : uint16_t{kDbErrPageAccess});
    // One node image, reused: the engine runs on one thread.
    static uint8_t image[kIdxNodeLimit];
    uint32_t lastAt = 0, lastLength = 0;
    {
        IdxFixedNode leaf;
        if (const uint16_t code = leaf.Fix(tree.m_file, path->m_node[0], 0))
            return code;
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
        lastLength = newHighest ? size : leaf.EntryLength(at.m_count - 1);
        lastAt = kIdxNodeHeader + at.m_entryBytes + size - lastLength;
        if (const uint16_t code = leaf.Release())
            return code;
    }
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

uint16_t IdxInsertEntry(const IDX_TREE& tree, IDX_PATH* path, const IdxEntry& entry, bool after)
{
    if (path->Root() == 0) {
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
    if (const uint16_t code = InsertInPlace(tree, path, entry, position, &done); code != 0 || done) {
        if (done)
            KeepRootOnly(path);
        return code;
    }
    IDX_NODE leaf;
    if (const uint16_t code = IdxReadNode(tree.m_file, path->m_node[0], 0, &leaf))
        return code;
    if (position > leaf.m_entries.size())
        return 404;
    if (path->m_top + 1u == kIdxMaxLevels) {
        // A full tree refuses before anything changes: the root could split.
        IDX_NODE root;
        if (const uint16_t code = IdxReadNode(tree.m_file, path->Root(), path->m_top, &root))
            return code;
        if (root.RecordLength() + 2 * (kIdxMaxKeyImage + 1) >= kIdxNodeLimit)
            return 413;
    }
    leaf.m_entries.insert(leaf.m_entries.begin() + position, entry);
    IdxUpdater updater(tree, path, path->Root());
    const uint16_t code = updater.Store(0, leaf);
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
