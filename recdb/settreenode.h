// Set tree nodes: the records of a set's data file that hold the partners
// of one link value when there are two or more. Every pointer to a node
// (in an inner node and in a link value) carries bit 21 (kDbaNodeBit); a
// node's first 32-bit word tells its kind: bit 21 clear, a leaf; set, an
// inner node. Entries are untyped (4 bytes) or typed (5 bytes: the partner
// side lists more than one record type).
//
// Leaf (both tree kinds), n entries back to back, no header:
// OFFSET   SIZE MEANING
//   0+e*i   4   partner dba of entry i
//   4+e*i   1   (typed, e = 5) the partner's type index
// Capacity 1022 untyped (4088 bytes), 818 typed (4090 bytes).
//
// Ordered inner node (entries ascend; separator i bounds the subtree
// before it from above, the subtree after it holds greater entries):
// OFFSET      SIZE MEANING
//   0          4   first child pointer (bit 21 set)
//   4+s*i      4   separator i: partner dba           (s = 8 untyped, 9 typed)
//   8+s*i      1   (typed) separator i: type index
//   8/9+s*i    4   child pointer after separator i
// Capacity 510 entries untyped (4084 bytes), 454 typed (4090 bytes).
//
// Numbered inner node (entries in placing order):
// OFFSET  SIZE MEANING
//   0+8*i  4   child pointer i (bit 21 set)
//   4+8*i  4   number of partners in child i's subtree
// Capacity 511 entries (4088 bytes).
//
// A node record is decoded only within its own length, and a length that
// does not fit its layout is reported as a damaged tree (201).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/dba.h"

constexpr uint16_t kDbtErrPath = 201;    // no current partner, or a damaged tree path or node
constexpr uint16_t kDbtErrMemory = 207;  // no memory for a tree copy

struct DBT_ENTRY {
    dba m_dba = 0;
    uint8_t m_type = 0;
    bool operator==(const DBT_ENTRY& other) const = default;
};

// The shape of one tree: its entries' form and its node capacities.
struct ClSetTreeKind {
    bool m_typed = false;
    bool m_numbered = false;

    uint32_t EntrySize() const { return m_typed ? 5 : 4; }
    uint32_t LeafCapacity() const { return m_typed ? 818 : 1022; }
    // Entries that stay in a leaf that splits; a leaf with more than these
    // loses an entry in place.
    uint32_t LeafKeep() const { return m_typed ? 409 : 511; }
    // Entries of the sibling above which a short leaf borrows: k = (s - this) / 2.
    uint32_t LeafBorrowBase() const { return m_typed ? 408 : 510; }
    uint32_t InnerEntrySize() const { return m_numbered ? 8 : EntrySize() + 4; }
    uint32_t InnerCapacity() const { return m_numbered ? 511 : (m_typed ? 454 : 510); }
    // Entries that stay in an inner node that splits (ordered: one more moves up).
    uint32_t InnerKeep() const { return m_numbered ? 257 : (m_typed ? 227 : 255); }
    // An inner node with more than this loses an entry in place.
    uint32_t InnerMin() const { return m_numbered ? 256 : (m_typed ? 227 : 255); }
    // Borrow count base of an inner sibling: m = (s - this) / 2.
    uint32_t InnerBorrowBase() const { return m_numbered ? 255 : (m_typed ? 226 : 254); }
};

// A node decoded: a leaf holds m_entries; an ordered inner node m_first,
// its separators in m_entries and their children in m_children; a
// numbered inner node m_children with m_counts.
struct ClSetNode {
    bool m_inner = false;
    dba m_first = 0;
    std::vector<DBT_ENTRY> m_entries;
    std::vector<dba> m_children;
    std::vector<uint32_t> m_counts;

    // Leaf entries or inner entries.
    uint32_t Size() const { return uint32_t(m_inner ? m_children.size() : m_entries.size()); }
    // The child a path index names: ordered -1 the first child, else the
    // child of entry i; numbered the child of entry i.
    dba Child(int32_t index) const { return index < 0 ? m_first : m_children[index]; }
    void SetChild(int32_t index, dba child);
    // Partners below (numbered): the sum of the counts, or the leaf's entries.
    uint32_t Total() const;
};

// Decodes a node record of `length` bytes.
bool DbtDecodeNode(const uint8_t* bytes, uint32_t length, const ClSetTreeKind& kind, ClSetNode* node);
// Whether a node record of `length` bytes is a leaf of this kind, checked
// as DbtDecodeNode checks one; its entry count in *size, and its entry at
// index in *entry when index is in the leaf. Nothing else is decoded.
bool DbtLeafEntryAt(const uint8_t* bytes, uint32_t length, const ClSetTreeKind& kind, int32_t index, uint32_t* size,
                    DBT_ENTRY* entry);
// The node's bytes.
std::vector<uint8_t> DbtEncodeNode(const ClSetNode& node, const ClSetTreeKind& kind);

inline dba DbtNodePointer(dba address) { return address | kDbaNodeBit; }
inline dba DbtNodeAddress(dba pointer) { return pointer & ~kDbaKindMask; }
inline bool DbtIsNodePointer(uint32_t value) { return (value & kDbaNodeBit) != 0; }

// Node records of data file `file`; each is fixed only while it is read
// or written.
bool DbtReadNode(uint16_t file, const ClSetTreeKind& kind, dba pointer, ClSetNode* node);
// The entry at index of the leaf at pointer and the leaf's size, without
// decoding the other entries: a step within a leaf reads one entry. The
// record is checked as DbtReadNode checks a leaf; one that is not a leaf of
// this kind is a damaged tree (201). *entry is set only when index is in
// the leaf.
bool DbtReadLeafEntry(uint16_t file, const ClSetTreeKind& kind, dba pointer, int32_t index, uint32_t* size,
                      DBT_ENTRY* entry);
// A new node record near hint; *pointer receives its pointer.
bool DbtCreateNode(uint16_t file, const ClSetTreeKind& kind, dba hint, const ClSetNode& node, dba* pointer);
// Rewrites the node at *pointer: in place when its size is unchanged or its
// page lets it grow or shrink, else in a new record near it, the old one
// deleted; *moved tells whether *pointer changed.
bool DbtStoreNode(uint16_t file, const ClSetTreeKind& kind, dba* pointer, const ClSetNode& node, bool* moved);
bool DbtDeleteNode(uint16_t file, dba pointer);

// --- Test hooks: boundary markers counted since the last reset.
enum DbtMark {
    kDbtMarkLeafSplit,
    kDbtMarkInnerSplit,
    kDbtMarkRootSplit,    // a new root above a split one
    kDbtMarkRelocate,     // a node that could not grow in its page was moved
    kDbtMarkLeafBorrow,
    kDbtMarkLeafMerge,
    kDbtMarkInnerBorrow,
    kDbtMarkInnerMerge,
    kDbtMarkRootCollapse, // a root inner node replaced by its one child
    kDbtMarkCount
};
uint32_t DbtTestMark(DbtMark mark);
void DbtTestResetMarks();
void DbtNoteMark(DbtMark mark);
