// Index nodes through the page layer.
#include "recdb/indexnodeio.h"

#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/indextree.h"

namespace {

// Carries index nodes between page-layer records and memory, giving 0 or a code. Reading either
// decodes a copy or keeps the record fixed in an IdxFixedNode; writing creates, resizes, patches
// or deletes a record. The writing calls also raise a shared change count, by which a kept landing
// is found stale.
uint32_t g_marks[kIdxMarkCount];
uint32_t g_changes = 1;

// The page layer leaves its code in `_db_error`; never report success
// for a failed call even if it left none.
uint16_t PageError() { return _db_error != 0 ? _db_error : static_cast<uint16_t>(kDbErrPageAccess); }

}  // namespace

uint32_t IdxTestMark(IdxMark mark) { return g_marks[mark]; }
void IdxTestResetMarks() { std::memset(g_marks, 0, sizeof g_marks); }
// The mark is not checked, so it must be below kIdxMarkCount.
void IdxNoteMark(int mark) { ++g_marks[mark]; }

uint32_t IdxChangeCount() { return g_changes; }
void IdxNoteChange()
{
    // A wrap skips 0, which in a landing means that nothing is kept.
    if (++g_changes == 0)
        g_changes = 1;
}

uint16_t IdxReadNode(uint16_t file, dba address, uint8_t level, IDX_NODE* node)
{
    if (address == 0)
        return 404;
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(file, address, &bytes, &length))
        return PageError();
    // Decoding needs the bytes still fixed, so the release follows it; a failed release outranks
    // the decoding code.
    const uint16_t code = IdxDecodeNode(bytes, length, level, node);
    if (!DbpReleaseRecord(bytes))
        return PageError();
    return code;
}

uint16_t IdxFixedNode::Fix(uint16_t file, dba address, int level)
{
    // Dropping the node held before lets one object walk down the tree, with one node fixed at a
    // time.
    if (const uint16_t code = Release())
        return code;
    if (address == 0)
        return 404;
    uint16_t length = 0;
    if (!DbpFixRecord(file, address, &m_bytes, &length)) {
        m_bytes = nullptr;
        return PageError();
    }
    // An empty record or a level byte out of range stays at -1 and ends as 413 below.
    if (level < 0)
        level = length > 0 && m_bytes[0] < kIdxMaxLevels ? m_bytes[0] : -1;
    // With a stride the offset table stays unfilled: at stride 12, entry 3 starts 36 bytes past
    // the header.
    m_stride = level < 0 ? 0 : IdxUniformEntryLength(m_bytes, length, static_cast<uint8_t>(level));
    if (m_stride != 0) {
        m_count = static_cast<uint32_t>(IdxNodeLastIndex(m_bytes)) + 1;
        return 0;
    }
    const uint16_t code =
        level < 0 ? 413 : IdxIndexNode(m_bytes, length, static_cast<uint8_t>(level), m_offsets.data(), &m_count);
    // A node that fails its check does not stay fixed, and the check's code is the one returned.
    if (code != 0)
        (void)Release();
    return code;
}

uint16_t IdxFixedNode::Release()
{
    if (m_bytes == nullptr)
        return 0;
    uint8_t* bytes = m_bytes;
    // Cleared first, so that the destructor does not release the same record again after a
    // failure.
    m_bytes = nullptr;
    return DbpReleaseRecord(bytes) ? 0 : PageError();
}

uint16_t IdxFixedNode::Resize(uint16_t file, dba address, uint32_t length, uint8_t** bytes)
{
    *bytes = nullptr;
    if (m_bytes == nullptr)
        return 404;
    // Counted before the outcome is known: a refused resize merely costs a landing, and the next
    // insertion searches from the root.
    IdxNoteChange();
    if (!DbpResizeFixedRecord(file, address, static_cast<uint16_t>(length), 1, &m_bytes))
        return PageError();
    // The old entry positions no longer describe the record.
    m_count = 0;
    m_stride = 0;
    *bytes = m_bytes;
    return 0;
}

uint16_t IdxCreateNode(uint16_t file, dba hint, const IDX_NODE& node, dba* address)
{
    const std::vector<uint8_t> image = node.Encode();
    return IdxCreateNode(file, hint, image.data(), static_cast<uint32_t>(image.size()), address);
}

uint16_t IdxCreateNode(uint16_t file, dba hint, const uint8_t* image, uint32_t length, dba* address)
{
    IdxNoteChange();
    uint8_t* bytes = nullptr;
    if (!DbpCreateRecord(file, hint, static_cast<uint16_t>(length), address, &bytes))
        return PageError();
    std::memcpy(bytes, image, length);
    if (!DbpReleaseRecord(bytes))
        return PageError();
    // A dba of 0 stands for no node, so it cannot be handed out as an address.
    return *address == 0 ? 415 : 0;
}

uint16_t IdxWriteNode(uint16_t file, dba hint, const IDX_NODE& node, dba* address)
{
    const std::vector<uint8_t> image = node.Encode();
    return IdxWriteNode(file, hint, image.data(), static_cast<uint32_t>(image.size()), address);
}

uint16_t IdxWriteNode(uint16_t file, dba hint, const uint8_t* image, uint32_t length, dba* address)
{
    IdxNoteChange();
    uint8_t* bytes = nullptr;
    if (DbpResizeRecord(file, *address, static_cast<uint16_t>(length), &bytes)) {
        std::memcpy(bytes, image, length);
        return DbpReleaseRecord(bytes) ? 0 : PageError();
    }
    // Only a lack of room leads to a move; other failures go back to the caller.
    if (_db_error != kDbErrNoRoom)
        return PageError();
    // The new record is written before the old one is deleted, so a failed creation returns with
    // *address unchanged.
    dba moved = 0;
    if (const uint16_t code = IdxCreateNode(file, hint, image, length, &moved))
        return code;
    if (const uint16_t code = IdxFreeNode(file, *address))
        return code;
    IdxNoteMark(kIdxMarkMoved);
    *address = moved;
    return 0;
}

uint16_t IdxPatchEntry(uint16_t file, dba address, uint8_t level, uint32_t position, const IdxEntry& entry,
                       bool* patched, IdxEntry* raised)
{
    *patched = false;
    raised->clear();
    if (address == 0)
        return 404;
    uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(file, address, &bytes, &length))
        return PageError();
    uint16_t offsets[kIdxMaxEntries + 1];
    uint32_t count = 0;
    uint16_t code = IdxIndexNode(bytes, length, level, offsets, &count);
    if (code == 0 && (position >= count || IdxEntryDba(bytes + offsets[position]) == 0))
        code = 404;
    uint8_t* at = code == 0 ? bytes + offsets[position] : nullptr;
    // The entries' end plus one length byte per entry must meet the record's end: three entries
    // ending at offset 41 need a record of 44 bytes.
    const bool sameShape = code == 0 && size_t{offsets[position + 1]} - offsets[position] == entry.size() &&
                           offsets[count] + count == length && length < kIdxNodeLimit;
    if (sameShape) {
        *patched = true;
        // Equal bytes count as patched, but the page is not marked and *raised stays empty.
        if (std::memcmp(at, entry.data(), entry.size()) != 0) {
            // Marking comes before the copy, so a refusal leaves the entry as it was.
            if (!DbpMarkRecordChanged(bytes)) {
                const uint16_t error = PageError();
                (void)DbpReleaseRecord(bytes);
                return error;
            }
            IdxNoteChange();
            std::memcpy(at, entry.data(), entry.size());
            // The parent repeats only the highest key, so a change to a lower entry needs no new
            // separator.
            if (position + 1 == count) {
                *raised = entry;
                IdxSetEntryDba(raised->data(), address);
            }
        }
    }
    if (!DbpReleaseRecord(bytes))
        return PageError();
    return code;
}

uint16_t IdxFreeNode(uint16_t file, dba address)
{
    IdxNoteChange();
    return DbpDeleteRecord(file, address) ? 0 : PageError();
}
