// Feeds arbitrary bytes to the set-tree node decoder. The first byte picks
// the tree's kind (bit 0 typed, bit 1 numbered); the rest is a node record.
// A node that decodes must stay within its kind's capacity, and encoding it
// again must give back the record's bytes, which decode to the same node.
// Reading one leaf entry without decoding must agree with the decoder on
// whether the record is a leaf, its size and every entry. Reads
// outside the record are caught by the sanitizers: the record is copied to
// a buffer of exactly its length.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recdb/settreenode.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

bool SameNode(const ClSetNode& a, const ClSetNode& b)
{
    return a.m_inner == b.m_inner && a.m_first == b.m_first && a.m_entries == b.m_entries &&
           a.m_children == b.m_children && a.m_counts == b.m_counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 8192)
        return 0;
    ClSetTreeKind kind;
    kind.m_typed = (data[0] & 1) != 0;
    kind.m_numbered = (data[0] & 2) != 0;
    const std::vector<uint8_t> record(data + 1, data + size);
    ClSetNode node;
    const bool decoded = DbtDecodeNode(record.data(), static_cast<uint32_t>(record.size()), kind, &node);
    const bool leaf = decoded && !node.m_inner;
    uint32_t leafSize = 0;
    DBT_ENTRY entry;
    const int32_t beyond = leaf ? static_cast<int32_t>(node.Size()) : 0;
    for (int32_t index = -1; index <= beyond; ++index) {
        const DBT_ENTRY before{0xFFFFFFFF, 0xEE};
        entry = before;
        if (DbtLeafEntryAt(record.data(), static_cast<uint32_t>(record.size()), kind, index, &leafSize, &entry) != leaf)
            Fail();
        const bool inLeaf = leaf && index >= 0 && index < beyond;
        if (leaf && leafSize != node.Size())
            Fail();
        if (inLeaf ? !(entry == node.m_entries[static_cast<uint32_t>(index)]) : !(entry == before))
            Fail();
    }
    if (!decoded)
        return 0;
    if (node.Size() > (node.m_inner ? kind.InnerCapacity() : kind.LeafCapacity()))
        Fail();
    if (node.m_inner && kind.m_numbered && node.m_counts.size() != node.m_children.size())
        Fail();
    if (node.m_inner && !kind.m_numbered && node.m_entries.size() != node.m_children.size())
        Fail();
    (void)node.Total();
    const std::vector<uint8_t> again = DbtEncodeNode(node, kind);
    if (again != record)
        Fail();
    ClSetNode back;
    if (!DbtDecodeNode(again.data(), static_cast<uint32_t>(again.size()), kind, &back) || !SameNode(node, back))
        Fail();
    return 0;
}
