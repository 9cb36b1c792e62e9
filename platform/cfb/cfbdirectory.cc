/*
 * Turns the raw directory entries into an array of decoded entries and back. Load flattens the
 * tree of each storage into a list of child indexes, and Serialize builds new trees from those
 * lists without touching the array. The lists must stay sorted by CfbCompareNames, because Find
 * and InsertChild search them by halves and BuildTree takes its order from them. Parents and
 * children refer to each other by index, so an entry keeps its slot for as long as it lives.
 */
#include "platform/cfb/cfbdirectory.h"

#include <algorithm>

#include "platform/cfb/cfbcorrupt.h"

// Slot 0 belongs to the root for good: Add looks for free slots from 1 on. The root's m_parent
// stays kCfbNoStream.
void ClCfbDirectory::InitEmpty()
{
    m_entries.assign(1, ClCfbEntry{});
    ClCfbEntry& root = m_entries[0];
    root.m_name = u"Root Entry";
    root.m_type = kCfbTypeRoot;
}

// Decodes into a local vector that replaces m_entries only at the end, so a refused image leaves
// the present directory as it was.
HRESULT ClCfbDirectory::Load(const uint8_t* begin, const uint8_t* limit)
{
    const size_t count = static_cast<size_t>(limit - begin) / kCfbDirEntrySize;
    // The count stays below kCfbNoStream so that no entry's index can equal the marker for "none".
    if (count == 0 || count >= kCfbNoStream)
        return CFB_CORRUPT();
    std::vector<ClCfbEntry> entries(count);
    for (size_t i = 0; i < count; ++i) {
        ClCfbDirEntryBytes raw{const_cast<uint8_t*>(begin + i * kCfbDirEntrySize)};
        ClCfbEntry& e = entries[i];
        e.m_type = raw.Type();
        if (e.m_type == kCfbTypeUnused)
            continue;
        const uint16_t nameBytes = raw.NameLength();
        // The field holds 31 units and the NUL, 64 bytes in all, and an odd length would split a
        // unit. A length of 6 gives 6 / 2 - 1 = 2 units; a length of 0 gives none instead of
        // wrapping.
        if (nameBytes > 64 || (nameBytes & 1))
            return CFB_CORRUPT();
        const uint32_t units = nameBytes >= 2 ? nameBytes / 2 - 1u : 0u;
        for (uint32_t u = 0; u < units; ++u)
            e.m_name.push_back(raw.NameUnit(u));
        raw.GetClsid(&e.m_clsid);
        e.m_stateBits = raw.StateBits();
        e.m_ctime = raw.CreationTime();
        e.m_mtime = raw.ModifiedTime();
        e.m_start = raw.StartSector();
        e.m_size = raw.SizeLow();  // version 3: the high half may hold anything
    }
    if (entries[0].m_type != kCfbTypeRoot)
        return CFB_CORRUPT();

    // Walk every storage's tree with explicit stacks: a hostile file can
    // make a tree as deep as it has entries. Each entry may be reached once.
    std::vector<bool> reached(count, false);
    // Marked beforehand, so that a link leading back to the root is refused like any second visit.
    reached[0] = true;
    std::vector<uint32_t> storages{0};
    while (!storages.empty()) {
        const uint32_t storage = storages.back();
        storages.pop_back();
        ClCfbDirEntryBytes raw{const_cast<uint8_t*>(begin + static_cast<size_t>(storage) * kCfbDirEntrySize)};
        // Holds the links still to follow within this one storage. The order of visits does not
        // matter, nor do the file's colours, since the list is sorted afterwards.
        std::vector<uint32_t> nodes{raw.Child()};
        while (!nodes.empty()) {
            const uint32_t node = nodes.back();
            nodes.pop_back();
            // Tested before the range check, which would take the marker for a bad index.
            if (node == kCfbNoStream)
                continue;
            if (node >= count || reached[node])
                return CFB_CORRUPT();
            reached[node] = true;
            ClCfbEntry& e = entries[node];
            if (e.m_type != kCfbTypeStorage && e.m_type != kCfbTypeStream)
                return CFB_CORRUPT();
            if (e.m_name.empty())
                return CFB_CORRUPT();
            e.m_parent = storage;
            entries[storage].m_children.push_back(node);
            ClCfbDirEntryBytes nodeRaw{const_cast<uint8_t*>(begin + static_cast<size_t>(node) * kCfbDirEntrySize)};
            nodes.push_back(nodeRaw.Left());
            nodes.push_back(nodeRaw.Right());
            // Put off rather than entered now, because its child link starts a separate list with
            // another parent.
            if (e.m_type == kCfbTypeStorage)
                storages.push_back(node);
        }
        std::vector<uint32_t>& kids = entries[storage].m_children;
        std::sort(kids.begin(), kids.end(), [&](uint32_t a, uint32_t b) {
            return CfbCompareNames(entries[a].m_name, entries[b].m_name) < 0;
        });
        // Sorting has made equal names neighbours, so comparing each pair once is enough. "Data"
        // and "DATA" count as equal here.
        for (size_t k = 1; k < kids.size(); ++k)
            if (CfbCompareNames(entries[kids[k - 1]].m_name, entries[kids[k]].m_name) == 0)
                return CFB_CORRUPT();
    }
    // Entries no tree reaches are garbage: they become free slots.
    for (size_t i = 0; i < count; ++i)
        if (!reached[i])
            entries[i] = ClCfbEntry{};
    m_entries = std::move(entries);
    return S_OK;
}

// Builds the tree over sorted[lo, hi) and returns the entry at its top. Halving the range keeps
// the recursion shallow, however many children there are. With four children, position 2 is on
// top, 1 and 3 lie below it, and 0 hangs under 1 at depth 2.
uint32_t ClCfbDirectory::BuildTree(std::vector<uint8_t>& bytes, const std::vector<uint32_t>& sorted, size_t lo,
                                   size_t hi, uint32_t depth, uint32_t redDepth) const
{
    if (lo >= hi)
        return kCfbNoStream;
    const size_t mid = lo + (hi - lo) / 2;
    const uint32_t node = sorted[mid];
    ClCfbDirEntryBytes raw{bytes.data() + static_cast<size_t>(node) * kCfbDirEntrySize};
    raw.SetLeft(BuildTree(bytes, sorted, lo, mid, depth + 1, redDepth));
    raw.SetRight(BuildTree(bytes, sorted, mid + 1, hi, depth + 1, redDepth));
    // A midpoint tree has every level full but the last; colouring that
    // last level red (when it is not full) gives every path the same
    // number of black nodes.
    raw.SetColor(depth == redDepth ? kCfbRed : kCfbBlack);
    return node;
}

// Works in two passes: the first writes every slot with empty links, the second fills in the
// trees. The order matters, as the first pass would wipe links and colours already set.
std::vector<uint8_t> ClCfbDirectory::Serialize() const
{
    const size_t perSector = kCfbSectorSize / kCfbDirEntrySize;
    // Rounds up to full sectors: with 4 entries per sector, 5 entries give (5 + 3) / 4 * 4 = 8
    // slots.
    const size_t slots = (m_entries.size() + perSector - 1) / perSector * perSector;
    std::vector<uint8_t> bytes(slots * kCfbDirEntrySize, 0);
    for (size_t i = 0; i < slots; ++i) {
        ClCfbDirEntryBytes raw{bytes.data() + i * kCfbDirEntrySize};
        raw.SetLeft(kCfbNoStream);
        raw.SetRight(kCfbNoStream);
        raw.SetChild(kCfbNoStream);
        if (i >= m_entries.size() || m_entries[i].m_type == kCfbTypeUnused)
            continue;
        const ClCfbEntry& e = m_entries[i];
        raw.SetName(e.m_name);
        raw.SetType(e.m_type);
        raw.SetColor(kCfbBlack);
        raw.SetClsid(e.m_clsid);
        raw.SetStateBits(e.m_stateBits);
        raw.SetCreationTime(e.m_ctime);
        raw.SetModifiedTime(e.m_mtime);
        // A storage has no data of its own, while the root keeps its start and size because they
        // describe the mini stream.
        raw.SetStartSector(e.m_type == kCfbTypeStorage ? 0 : e.m_start);
        raw.SetSize(e.m_type == kCfbTypeStorage ? 0 : e.m_size);
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const ClCfbEntry& e = m_entries[i];
        if (!e.IsStorage() || e.m_children.empty())
            continue;
        const size_t n = e.m_children.size();
        // Finds the fewest levels that hold n nodes. Four children need 3 levels, as 2 hold only 3
        // nodes; 7 is not 4, so depth 2 is red. Three children fill 2 levels, and UINT32_MAX, a
        // depth never reached, leaves all nodes black.
        uint32_t levels = 0;
        while ((size_t{1} << levels) - 1 < n)
            ++levels;
        const bool full = (size_t{1} << levels) - 1 == n;
        const uint32_t redDepth = full ? UINT32_MAX : levels - 1;
        ClCfbDirEntryBytes raw{bytes.data() + i * kCfbDirEntrySize};
        raw.SetChild(BuildTree(bytes, e.m_children, 0, n, 0, redDepth));
    }
    return bytes;
}

// The search yields the first child that does not sort before name, which may be a different one,
// hence the second comparison.
uint32_t ClCfbDirectory::Find(uint32_t storage, std::u16string_view name) const
{
    const std::vector<uint32_t>& kids = m_entries[storage].m_children;
    const auto at = std::lower_bound(kids.begin(), kids.end(), name, [&](uint32_t k, std::u16string_view n) {
        return CfbCompareNames(m_entries[k].m_name, n) < 0;
    });
    if (at != kids.end() && CfbCompareNames(m_entries[*at].m_name, name) == 0)
        return *at;
    return kCfbNoStream;
}

uint32_t ClCfbDirectory::Add(uint32_t storage, std::u16string_view name, uint8_t type)
{
    uint32_t slot = 1;
    while (slot < m_entries.size() && m_entries[slot].m_type != kCfbTypeUnused)
        ++slot;
    if (slot == m_entries.size())
        m_entries.emplace_back();
    // Taken only after emplace_back, which may move the array; references got from At do not
    // survive an Add for the same reason.
    ClCfbEntry& e = m_entries[slot];
    // Carried over the reset, or an object still holding the slot's former element would match the
    // new one.
    const uint32_t incarnation = e.m_incarnation;
    e = ClCfbEntry{};
    e.m_incarnation = incarnation;
    e.m_name = name;
    e.m_type = type;
    e.m_parent = storage;
    InsertChild(storage, slot);
    return slot;
}

// The entry must already have its final name, since that decides its place in the list.
void ClCfbDirectory::InsertChild(uint32_t storage, uint32_t entry)
{
    std::vector<uint32_t>& kids = m_entries[storage].m_children;
    const std::u16string& name = m_entries[entry].m_name;
    const auto at = std::lower_bound(kids.begin(), kids.end(), name, [&](uint32_t k, const std::u16string& n) {
        return CfbCompareNames(m_entries[k].m_name, n) < 0;
    });
    kids.insert(at, entry);
}

// The entry leaves the list before its name changes, so InsertChild searches a list that is in
// order. Slot and incarnation stay the same, so objects open on the element still match it.
void ClCfbDirectory::Rename(uint32_t entry, std::u16string_view name)
{
    ClCfbEntry& e = m_entries[entry];
    std::vector<uint32_t>& kids = m_entries[e.m_parent].m_children;
    kids.erase(std::find(kids.begin(), kids.end(), entry));
    e.m_name = name;
    InsertChild(e.m_parent, entry);
}

// Not for the root, whose m_parent is no valid index. The array never shrinks, which keeps the
// other indexes true.
void ClCfbDirectory::Remove(uint32_t entry)
{
    ClCfbEntry& e = m_entries[entry];
    std::vector<uint32_t>& kids = m_entries[e.m_parent].m_children;
    kids.erase(std::find(kids.begin(), kids.end(), entry));
    const uint32_t incarnation = e.m_incarnation + 1;
    e = ClCfbEntry{};
    e.m_incarnation = incarnation;
}
