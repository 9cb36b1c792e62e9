// Set tree nodes: decoding, encoding and their records.
#include "recdb/settreenode.h"

#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/dbopencorrupt.h"

namespace {

// One counter for each mark: the tree code counts its splits, borrows, merges and moves here, and
// tests read and reset them. No decision in the code depends on them.
uint32_t g_marks[kDbtMarkCount];

// An untyped entry has no type byte; the byte at 4 belongs to what follows it, so it is not read
// and the type becomes 0.
DBT_ENTRY LoadEntry(const uint8_t* at, bool typed) { return DBT_ENTRY{LeLoad32(at), typed ? at[4] : uint8_t{0}}; }

void StoreEntry(uint8_t* at, const DBT_ENTRY& entry, bool typed)
{
    LeStore32(at, entry.m_dba);
    // Writing this byte for an untyped entry would spill into the next field or past the record's
    // end.
    if (typed)
        at[4] = entry.m_type;
}

// A leaf's record length: whole entries, no more than a leaf holds.
bool LeafLengthFits(uint32_t length, const ClSetTreeKind& kind)
{
    // A length of 0 passes as well, so both callers turn away anything under 4 bytes first.
    return length % kind.EntrySize() == 0 && length / kind.EntrySize() <= kind.LeafCapacity();
}

}  // namespace

void ClSetNode::SetChild(int32_t index, dba child)
{
    // A negative index is the path index -1 of an ordered node's first child, which is kept
    // outside m_children.
    if (index < 0)
        m_first = child;
    else
        m_children[index] = child;
}

// The number of partners below this node, as a numbered parent stores it. Ordered inner nodes keep
// no counts, so for them the sum is 0.
uint32_t ClSetNode::Total() const
{
    if (!m_inner)
        return static_cast<uint32_t>(m_entries.size());
    uint32_t total = 0;
    for (uint32_t count : m_counts)
        total += count;
    return total;
}

bool DbtDecodeNode(const uint8_t* bytes, uint32_t length, const ClSetTreeKind& kind, ClSetNode* node)
{
    // The vectors keep their room, so a node read into again (the levels of
    // a descent, the leaves of a scan) allocates only when it grows.
    node->m_inner = false;
    // Everything is cleared before the first test, so a record that is refused early leaves
    // nothing of the node read before.
    node->m_first = 0;
    node->m_entries.clear();
    node->m_children.clear();
    node->m_counts.clear();
    if (length < 4)
        return DB_CORRUPT(kDbtErrPath);
    // No flag in the record tells the two kinds apart: the first four bytes do. In an inner node
    // they are a child pointer, marked as a node pointer; in a leaf they belong to a partner.
    node->m_inner = DbtIsNodePointer(LeLoad32(bytes));
    const uint32_t e = kind.EntrySize();
    if (!node->m_inner) {
        if (!LeafLengthFits(length, kind))
            return DB_CORRUPT(kDbtErrPath);
        node->m_entries.reserve(length / e);
        for (uint32_t at = 0; at < length; at += e)
            node->m_entries.push_back(LoadEntry(bytes + at, kind.m_typed));
        return true;
    }
    const uint32_t s = kind.InnerEntrySize();
    const uint32_t header = kind.m_numbered ? 0 : 4;
    // The length is at least 4 here, so subtracting the header cannot wrap. A record with a header
    // and no entries is refused. With a header of 4 and 9 bytes an entry, 31 bytes make 27 / 9 = 3
    // entries.
    if ((length - header) % s != 0 || length == header || (length - header) / s > kind.InnerCapacity())
        return DB_CORRUPT(kDbtErrPath);
    const uint32_t count = (length - header) / s;
    node->m_children.reserve(count);
    if (kind.m_numbered) {
        node->m_counts.reserve(count);
    } else {
        node->m_first = LeLoad32(bytes);
        node->m_entries.reserve(count);
    }
    for (uint32_t at = header; at < length; at += s) {
        if (kind.m_numbered) {
            node->m_children.push_back(LeLoad32(bytes + at));
            node->m_counts.push_back(LeLoad32(bytes + at + 4));
        } else {
            node->m_entries.push_back(LoadEntry(bytes + at, kind.m_typed));
            node->m_children.push_back(LeLoad32(bytes + at + e));
        }
        // The first pointer was tested when the node was recognized as inner; this covers the
        // others, so that a descent cannot take a partner for a node.
        if (!DbtIsNodePointer(node->m_children.back()))
            return DB_CORRUPT(kDbtErrPath);
    }
    return true;
}

// Reads one entry straight from the record without filling a node. An index outside the leaf still
// returns true, with size set and entry untouched. On false no error is set; DbtReadLeafEntry does
// that.
bool DbtLeafEntryAt(const uint8_t* bytes, uint32_t length, const ClSetTreeKind& kind, int32_t index, uint32_t* size,
                    DBT_ENTRY* entry)
{
    *size = 0;
    if (length < 4 || DbtIsNodePointer(LeLoad32(bytes)) || !LeafLengthFits(length, kind))
        return false;
    *size = length / kind.EntrySize();
    if (index >= 0 && static_cast<uint32_t>(index) < *size)
        *entry = LoadEntry(bytes + static_cast<uint32_t>(index) * kind.EntrySize(), kind.m_typed);
    return true;
}

std::vector<uint8_t> DbtEncodeNode(const ClSetNode& node, const ClSetTreeKind& kind)
{
    const uint32_t e = kind.EntrySize();
    std::vector<uint8_t> bytes;
    if (!node.m_inner) {
        bytes.resize(node.m_entries.size() * e);
        for (size_t i = 0; i < node.m_entries.size(); ++i)
            StoreEntry(bytes.data() + i * e, node.m_entries[i], kind.m_typed);
        return bytes;
    }
    const uint32_t s = kind.InnerEntrySize();
    const uint32_t header = kind.m_numbered ? 0 : 4;
    // The number of children sets the record's size, so an ordered node needs as many entries as
    // children, and a numbered one as many counts.
    bytes.resize(header + node.m_children.size() * s);
    if (!kind.m_numbered)
        LeStore32(bytes.data(), node.m_first);
    for (size_t i = 0; i < node.m_children.size(); ++i) {
        uint8_t* at = bytes.data() + header + i * s;
        if (kind.m_numbered) {
            LeStore32(at, node.m_children[i]);
            LeStore32(at + 4, node.m_counts[i]);
        } else {
            StoreEntry(at, node.m_entries[i], kind.m_typed);
            LeStore32(at + e, node.m_children[i]);
        }
    }
    return bytes;
}

bool DbtReadNode(uint16_t file, const ClSetTreeKind& kind, dba pointer, ClSetNode* node)
{
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(file, DbtNodeAddress(pointer), &bytes, &length))
        return false;
    const bool decoded = DbtDecodeNode(bytes, length, kind, node);
    // Releasing the record may change _db_error, so the decoding result's error is kept and put
    // back afterwards. If the release itself fails, its own error stays.
    const uint16_t error = _db_error;
    if (!DbpReleaseRecord(bytes))
        return false;
    _db_error = error;
    return decoded;
}

bool DbtReadLeafEntry(uint16_t file, const ClSetTreeKind& kind, dba pointer, int32_t index, uint32_t* size,
                      DBT_ENTRY* entry)
{
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(file, DbtNodeAddress(pointer), &bytes, &length))
        return false;
    const bool leaf = DbtLeafEntryAt(bytes, length, kind, index, size, entry);
    if (!DbpReleaseRecord(bytes))
        return false;
    // The error is raised after the release, so the release cannot overwrite it.
    return leaf || DB_CORRUPT(kDbtErrPath);
}

// hint is a node to place the record near, or 0 when there is none, as for a tree's first leaf.
// pointer is set only on success.
bool DbtCreateNode(uint16_t file, const ClSetTreeKind& kind, dba hint, const ClSetNode& node, dba* pointer)
{
    const std::vector<uint8_t> bytes = DbtEncodeNode(node, kind);
    dba made = 0;
    uint8_t* record = nullptr;
    if (!DbpCreateRecord(file, DbtNodeAddress(hint), static_cast<uint16_t>(bytes.size()), &made, &record))
        return false;
    std::memcpy(record, bytes.data(), bytes.size());
    if (!DbpReleaseRecord(record))
        return false;
    *pointer = DbtNodePointer(made);
    return true;
}

// Tries three ways in turn: overwrite a record of equal length, resize it where it is, or move it
// to a new one. In the last case pointer changes and moved is set, and the caller must update
// whatever points to the node.
bool DbtStoreNode(uint16_t file, const ClSetTreeKind& kind, dba* pointer, const ClSetNode& node, bool* moved)
{
    *moved = false;
    const std::vector<uint8_t> bytes = DbtEncodeNode(node, kind);
    const dba address = DbtNodeAddress(*pointer);
    uint8_t* record = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecordForUpdate(file, address, &record, &length))
        return false;
    if (length == bytes.size()) {
        std::memcpy(record, bytes.data(), bytes.size());
        return DbpReleaseRecord(record);
    }
    // The page layer resizes only a record nobody holds.
    if (!DbpReleaseRecord(record))
        return false;
    if (DbpResizeRecord(file, address, static_cast<uint16_t>(bytes.size()), &record)) {
        std::memcpy(record, bytes.data(), bytes.size());
        return DbpReleaseRecord(record);
    }
    // A failed resize is no failure of the store, so its error is cleared before the node is
    // written elsewhere.
    _db_error = 0;
    dba made = 0;
    if (!DbtCreateNode(file, kind, *pointer, node, &made))
        return false;
    if (!DbpDeleteRecord(file, address)) {
        // The old record is still there, so the new copy is removed again and pointer stays as it
        // was. The first error is the one reported, whatever the second delete does.
        const uint16_t error = _db_error;
        DbpDeleteRecord(file, DbtNodeAddress(made));
        _db_error = error;
        return false;
    }
    DbtNoteMark(kDbtMarkRelocate);
    *pointer = made;
    *moved = true;
    return true;
}

// Frees this one record and not its children; a caller that drops an inner node must have taken
// over its children first.
bool DbtDeleteNode(uint16_t file, dba pointer) { return DbpDeleteRecord(file, DbtNodeAddress(pointer)); }

uint32_t DbtTestMark(DbtMark mark) { return g_marks[mark]; }

void DbtTestResetMarks()
{
    for (uint32_t& mark : g_marks)
        mark = 0;
}

void DbtNoteMark(DbtMark mark) { ++g_marks[mark]; }
