/*
 * Converts the document list and the sort entries between memory and their little-endian file
 * bytes, and checks such bytes for order. The decoders take entries as they come and report
 * nothing; the two checks work on the raw bytes and return a text that says what is wrong. Both
 * checks share CheckAscending, which reads the first eight bytes of an entry as its key.
 */
#include "engine/attrib/attrlistfiles.h"

#include <cstdint>

#include "platform/win/lebytes.h"

namespace {

const uint8_t* At(const std::string& bytes, size_t offset)
{
    return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

void Put32(std::string* out, uint32_t value)
{
    uint8_t bytes[4];
    LeStore32(bytes, value);
    out->append(reinterpret_cast<const char*>(bytes), 4);
}

// Whole entries whose keys ascend strictly; empty, or why not.
std::string CheckAscending(const std::string& bytes, size_t entrySize)
{
    if (bytes.size() % entrySize != 0)
        return "size: " + std::to_string(bytes.size()) + " bytes are not whole entries of " +
               std::to_string(entrySize);
    // Starts at the second entry and compares it with its predecessor, so an empty file or a
    // single entry passes. Entries are counted from 0 in the message: offset 24 with 12-byte
    // entries is entry 2.
    for (size_t offset = entrySize; offset < bytes.size(); offset += entrySize) {
        const ClDocId before(LeLoad32(At(bytes, offset - entrySize)), LeLoad32(At(bytes, offset - entrySize + 4)));
        const ClDocId here(LeLoad32(At(bytes, offset)), LeLoad32(At(bytes, offset + 4)));
        if (!(before < here))
            return "entry " + std::to_string(offset / entrySize) +
                   (before == here ? ": repeats the one before" : ": is below the one before");
    }
    return {};
}

}  // namespace

void DecodeDocIdFile(const std::string& bytes, ClDocIdArr* ids)
{
    // The division drops a partial entry: 20 bytes give two entries and the last four bytes are
    // left unread.
    const size_t count = bytes.size() / kDocIdEntrySize;
    ids->SetSize(static_cast<INT_PTR>(count));
    for (size_t i = 0; i < count; ++i)
        ids->SetAt(static_cast<INT_PTR>(i), ClDocId(LeLoad32(At(bytes, i * kDocIdEntrySize)),
                                                    LeLoad32(At(bytes, i * kDocIdEntrySize + 4))));
}

std::string EncodeDocIdFile(const ClDocIdArr& ids)
{
    std::string out;
    out.reserve(static_cast<size_t>(ids.GetSize()) * kDocIdEntrySize);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        Put32(&out, ids[i].GetArtId());
        Put32(&out, ids[i].GetFieldId());
    }
    return out;
}

void DecodeSortFile(const std::string& bytes, std::vector<ORDER_ART_ID>* entries)
{
    const size_t count = bytes.size() / kSortEntrySize;
    entries->resize(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = i * kSortEntrySize;
        (*entries)[i] = {LeLoad32(At(bytes, offset)), LeLoad32(At(bytes, offset + 4)), LeLoad32(At(bytes, offset + 8))};
    }
}

std::string EncodeSortFile(const ORDER_ART_ID_ARR& entries)
{
    std::string out;
    out.reserve(entries.size() * kSortEntrySize);
    for (const ORDER_ART_ID& entry : entries) {
        Put32(&out, entry.m_artId);
        Put32(&out, entry.m_fieldId);
        Put32(&out, entry.m_order);
    }
    return out;
}

std::string CheckDocIdFile(const std::string& bytes)
{
    return CheckAscending(bytes, kDocIdEntrySize);
}

std::string CheckSortFile(const std::string& bytes)
{
    std::string why = CheckAscending(bytes, kSortEntrySize);
    // Runs only when the order was sound and stops at the first hit, so the earlier message is
    // kept. The sub-position is the low half of the field id: 0x00010000 passes, 0x00010002 does
    // not.
    for (size_t offset = 0; why.empty() && offset + kSortEntrySize <= bytes.size(); offset += kSortEntrySize)
        if (LeLoad32(At(bytes, offset + 4)) & 0xFFFF)
            why = "entry " + std::to_string(offset / kSortEntrySize) + ": has a sub-position";
    return why;
}
