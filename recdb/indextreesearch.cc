// Searching, stepping and checking an index B-tree.
#include "recdb/indextree.h"

#include <algorithm>

#include "platform/win/lebytes.h"
#include "recdb/dictionaryfield.h"
#include "recdb/indexnodeio.h"

namespace {

void SetEdges(IDX_PATH* path, uint32_t level, uint32_t position, uint32_t count)
{
    const uint16_t last = static_cast<uint16_t>(1u << level), first = static_cast<uint16_t>(0x100u << level);
    path->m_edges = static_cast<uint16_t>(path->m_edges & ~(last | first));
    if (position + 1 == count)
        path->m_edges |= last;
    if (position == 0)
        path->m_edges |= first;
}

// The first entry of a node of equally long entries whose key is one
// 32-bit integer, the commonest key, above value (Greater) or not below
// it: ordered by the values straight from the entries, as IdxCompareKeys
// orders them. T is the value's type, uint32_t or int32_t; the order and
// the bound are fixed for the whole search, so each is its own loop.
template <typename T, bool Descending, bool Greater>
uint32_t FirstFromNumber(const IdxFixedNode& node, T value)
{
    uint32_t low = 0, high = node.Count() - 1;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const T there = static_cast<T>(LeLoad32(node.Entry(middle) + kIdxKeyDbaSize));
        const bool atOrAfter = Descending ? (Greater ? value > there : value >= there)
                                          : (Greater ? value < there : value <= there);
        if (atOrAfter)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

template <typename T>
uint32_t FirstFromNumber(const IdxFixedNode& node, T value, bool descending, bool greater)
{
    if (descending)
        return greater ? FirstFromNumber<T, true, true>(node, value) : FirstFromNumber<T, true, false>(node, value);
    return greater ? FirstFromNumber<T, false, true>(node, value) : FirstFromNumber<T, false, false>(node, value);
}

// The first entry of node above key (greater) or not below it; the last
// entry when none is.
uint32_t FirstFrom(const IDX_TREE& tree, const IdxFixedNode& node, const uint8_t* key, uint32_t keyLength,
                   bool greater)
{
    const std::vector<IDX_KEY_COMPONENT>& components = tree.m_desc->m_components;
    if (components.size() == 1 && !components[0].Variable() && components[0].m_length == 4 &&
        node.Stride() >= kIdxKeyDbaSize + 4 && keyLength >= kIdxKeyDbaSize + 4) {
        const uint8_t type = components[0].m_type;
        const uint32_t value = LeLoad32(key + kIdxKeyDbaSize);
        const bool descending = components[0].Descending();
        if (type == kDbTypeU32 || type == kDbTypeU32b)
            return FirstFromNumber<uint32_t>(node, value, descending, greater);
        if (type == kDbTypeS32 || type == kDbTypeS32b)
            return FirstFromNumber<int32_t>(node, static_cast<int32_t>(value), descending, greater);
    }
    uint32_t low = 0, high = node.Count() - 1;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const int order = IdxCompareKeys(*tree.m_desc, key, keyLength, node.Entry(middle), node.EntryLength(middle));
        if (order < 0 || (!greater && order == 0))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int Compare(const IDX_TREE& tree, const uint8_t* key, uint32_t keyLength, const IdxEntry& entry)
{
    return IdxCompareKeys(*tree.m_desc, key, keyLength, entry.data(), static_cast<uint32_t>(entry.size()));
}

// Takes the first (or last) entry of every node from level down to the leaf.
uint16_t DescendToEdge(const IDX_TREE& tree, IDX_PATH* path, int level, bool last)
{
    IdxFixedNode node;
    for (; level >= 0; --level) {
        if (const uint16_t code = node.Fix(tree.m_file, path->m_node[level], level))
            return code;
        const uint32_t count = node.Count();
        const uint32_t position = last ? count - 1 : 0;
        path->m_position[level] = static_cast<uint16_t>(position);
        SetEdges(path, level, position, count);
        if (level > 0)
            path->m_node[level - 1] = IdxEntryDba(node.Entry(position));
    }
    path->m_level = 0;
    return node.Release();
}

}  // namespace

uint16_t IdxSetRoot(const IDX_TREE& tree, dba root, IDX_PATH* path)
{
    *path = IDX_PATH{};
    if (root == 0)
        return 408;
    // The root's level byte says how high the tree is.
    IdxFixedNode node;
    if (const uint16_t code = node.Fix(tree.m_file, root, -1))
        return code;
    path->m_top = path->m_level = node.Level();
    path->m_node[path->m_top] = root;
    return node.Release();
}

uint16_t IdxSearch(const IDX_TREE& tree, IDX_PATH* path, const uint8_t* key, uint32_t keyLength, uint16_t mode,
                   bool* exact, IdxFixedNode* leaf)
{
    *exact = false;
    if (path->Root() == 0)
        return 408;
    const bool greater = mode == kIdxSearchGreater;
    IdxFixedNode own;
    IdxFixedNode& node = leaf != nullptr ? *leaf : own;
    for (int level = path->m_top; level >= 0; --level) {
        if (const uint16_t code = node.Fix(tree.m_file, path->m_node[level], level))
            return code;
        auto compare = [&](uint32_t i) {
            return IdxCompareKeys(*tree.m_desc, key, keyLength, node.Entry(i), node.EntryLength(i));
        };
        const uint32_t count = node.Count();
        if (level == path->m_top) {
            const int order = compare(count - 1);
            if (order > 0 || (greater && order == 0)) {
                (void)node.Release();
                return 407;
            }
        }
        const uint32_t low = FirstFrom(tree, node, key, keyLength, greater);
        path->m_position[level] = static_cast<uint16_t>(low);
        SetEdges(path, level, low, count);
        if (level > 0)
            path->m_node[level - 1] = IdxEntryDba(node.Entry(low));
        else
            *exact = !greater && compare(low) == 0;
    }
    path->m_level = 0;
    return leaf != nullptr ? 0 : node.Release();
}

bool IdxSearchLanding(const IDX_TREE& tree, const IDX_LANDING& landing, IDX_PATH* path, const uint8_t* key,
                      uint32_t keyLength, bool* exact, bool* after, IdxFixedNode* fixed)
{
    const IDX_PATH& kept = landing.m_path;
    if (landing.m_changes != IdxChangeCount() || path->Root() == 0 || kept.Root() != path->Root() ||
        kept.m_top != path->m_top)
        return false;
    // Keys below the leaf's lowest may belong to the leaf before it.
    if (Compare(tree, key, keyLength, landing.m_first) < 0)
        return false;
    const bool aboveAll = Compare(tree, key, keyLength, landing.m_last) > 0;
    // Above the leaf's highest only the tree's last leaf takes it: at
    // every level above, the path stands on its node's last entry.
    const uint16_t upperLast = static_cast<uint16_t>(((1u << (kept.m_top + 1)) - 1) & ~1u);
    if (aboveAll && (kept.m_edges & upperLast) != upperLast)
        return false;
    IdxFixedNode own;
    IdxFixedNode& leaf = fixed != nullptr ? *fixed : own;
    if (leaf.Fix(tree.m_file, kept.m_node[0], 0) != 0)
        return false;
    const uint32_t count = leaf.Count();
    const uint32_t position = aboveAll ? count - 1 : FirstFrom(tree, leaf, key, keyLength, false);
    *exact = !aboveAll && IdxCompareKeys(*tree.m_desc, key, keyLength, leaf.Entry(position),
                                         leaf.EntryLength(position)) == 0;
    *after = aboveAll;
    if (fixed == nullptr && leaf.Release() != 0)
        return false;
    IdxNoteMark(kIdxMarkLanded);
    *path = kept;
    path->m_position[0] = static_cast<uint16_t>(position);
    SetEdges(path, 0, position, count);
    path->m_level = 0;
    return true;
}

uint16_t IdxFind(const IDX_TREE& tree, IDX_PATH* path, const uint8_t* key, uint32_t keyLength, uint16_t mode,
                 bool* exact, IdxFixedNode* leaf)
{
    if (mode < 5 || mode > 9)
        return 405;
    const IDX_PATH before = *path;
    // Modes 5 and 6 step on from the leaf the search reached: it is not
    // kept for them.
    uint16_t code = IdxSearch(tree, path, key, keyLength, mode == 9 ? kIdxSearchGreater : kIdxSearchGreaterEqual,
                              exact, mode >= 7 ? leaf : nullptr);
    if (code == 0 || code == 407) {
        switch (mode) {
        case 5:
        case 6:
            if (code == 407)
                code = IdxStep(tree, path, kIdxStepLast);
            else if (!(mode == 6 && *exact))
                code = IdxStep(tree, path, kIdxStepPrevious);
            if (mode == 5)
                *exact = false;
            break;
        case 7:
            if (code == 0 && !*exact)
                code = 407;
            break;
        default:
            break;
        }
    }
    if (code != 0) {
        *path = before;
        if (leaf != nullptr && leaf->Fixed())
            (void)leaf->Release();
    }
    return code;
}

uint16_t IdxStep(const IDX_TREE& tree, IDX_PATH* path, uint16_t step)
{
    if (step < kIdxStepNext || step > kIdxStepLast)
        return 405;
    if (path->Root() == 0)
        return 408;
    const bool backwards = step == kIdxStepPrevious || step == kIdxStepLast;
    if (step >= kIdxStepFirst)
        return DescendToEdge(tree, path, path->m_top, backwards);
    // Climb while the position is at its node's edge in the direction.
    const uint16_t edgeBase = backwards ? 0x100 : 0x001;
    int level = 0;
    while (level <= path->m_top && (path->m_edges & (edgeBase << level)))
        ++level;
    if (level > path->m_top)
        return 407;
    const IDX_PATH before = *path;
    IdxFixedNode node;
    if (const uint16_t code = node.Fix(tree.m_file, path->m_node[level], level))
        return code;
    const uint32_t count = node.Count();
    uint32_t position = path->m_position[level];
    // A position the node no longer has (the tree changed) is refused.
    if (position >= count || (backwards ? position == 0 : position + 1 >= count))
        return 404;
    position = backwards ? position - 1 : position + 1;
    path->m_position[level] = static_cast<uint16_t>(position);
    SetEdges(path, level, position, count);
    const dba child = IdxEntryDba(node.Entry(position));
    if (const uint16_t code = node.Release())
        return code;
    if (level > 0) {
        path->m_node[level - 1] = child;
        if (const uint16_t code = DescendToEdge(tree, path, level - 1, backwards)) {
            *path = before;
            return code;
        }
    }
    path->m_level = 0;
    return 0;
}

namespace {

// Fixes the path's leaf and hands its entry at the position (bytes and
// length) to take, which must not keep the bytes.
template <typename Take>
uint16_t AtCurrentEntry(const IDX_TREE& tree, const IDX_PATH& path, Take take, IdxFixedNode* leaf = nullptr)
{
    IdxFixedNode own;
    IdxFixedNode& node = leaf != nullptr ? *leaf : own;
    if (path.Root() == 0)
        return 408;
    if (!node.Fixed()) {
        if (const uint16_t code = node.Fix(tree.m_file, path.m_node[0], 0))
            return code;
    }
    const uint32_t position = path.m_position[0];
    if (position >= node.Count())
        return 404;
    take(node.Entry(position), node.EntryLength(position));
    return node.Release();
}

}  // namespace

uint16_t IdxCurrentEntry(const IDX_TREE& tree, const IDX_PATH& path, IdxEntry* entry)
{
    return AtCurrentEntry(tree, path,
                          [entry](const uint8_t* bytes, uint32_t length) { entry->assign(bytes, bytes + length); });
}

uint16_t IdxCurrentEntryDba(const IDX_TREE& tree, const IDX_PATH& path, dba* address, IdxFixedNode* leaf)
{
    // Every entry starts with its dba: a node's check refuses shorter ones.
    return AtCurrentEntry(
        tree, path, [address](const uint8_t* bytes, uint32_t) { *address = IdxEntryDba(bytes); }, leaf);
}

namespace {

// Checks the subtree at address, expected at level; *last receives its
// highest entry; *previous is the entry before it in leaf order.
uint16_t CheckSubtree(const IDX_TREE& tree, dba address, uint8_t level, IdxEntry* last, IdxEntry* previous,
                      std::vector<IdxEntry>* leaves)
{
    IDX_NODE node;
    if (const uint16_t code = IdxReadNode(tree.m_file, address, level, &node))
        return code;
    for (IdxEntry& entry : node.m_entries) {
        if (level == 0) {
            if (!previous->empty() && Compare(tree, previous->data(), static_cast<uint32_t>(previous->size()),
                                              entry) >= 0)
                return 418;
            *previous = entry;
            if (leaves)
                leaves->push_back(entry);
            continue;
        }
        IdxEntry childLast;
        if (const uint16_t code = CheckSubtree(tree, IdxEntryDba(entry.data()), static_cast<uint8_t>(level - 1),
                                               &childLast, previous, leaves))
            return code;
        // A separator is the child's highest key, byte for byte.
        if (childLast.size() != entry.size() || !std::equal(childLast.begin() + 4, childLast.end(), entry.begin() + 4))
            return 418;
    }
    *last = node.m_entries.back();
    return 0;
}

}  // namespace

uint16_t IdxCheckTree(const IDX_TREE& tree, dba root, std::vector<IdxEntry>* leaves)
{
    IDX_PATH path;
    const uint16_t code = IdxSetRoot(tree, root, &path);
    if (code == 408)
        return 0;
    if (code != 0)
        return code;
    IdxEntry last, previous;
    return CheckSubtree(tree, root, path.m_top, &last, &previous, leaves);
}
