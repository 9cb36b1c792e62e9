/*
 * Converts the rollback journal's header and page records to bytes and back, sealing both with one
 * checksum routine. The header is summed with salt 0, because its own salt is known only once it
 * is decoded; records are summed with that salt. A reader therefore decodes the header first, then
 * takes records from the offset it returns. No state is kept between calls.
 */
#include "recdb/journallayout.h"

#include <algorithm>
#include <cstring>

namespace {

// Header field offsets.
constexpr size_t kOffPageSize = 8;
constexpr size_t kOffSalt = 12;
constexpr size_t kOffFileCount = 16;
constexpr size_t kOffHeaderSize = 20;
// Record field offsets.
constexpr size_t kOffRecFile = 0;
constexpr size_t kOffRecPage = 4;
constexpr size_t kOffRecBytes = 8;
// Doubles as the number of bytes a record's checksum covers.
constexpr size_t kOffRecChecksum = 8 + kDbPageSize;

bool AllZero(const uint8_t* begin, const uint8_t* limit)
{
    return std::all_of(begin, limit, [](uint8_t b) { return b == 0; });
}

}  // namespace

uint32_t JnlChecksum(uint32_t salt, const uint8_t* data, size_t size)
{
    // Two running sums over 32-bit words (Fletcher's idea): a changed,
    // moved or missing word changes the result.
    uint64_t a = salt ^ 0x9E3779B9u;
    uint64_t b = size;
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        a += LeLoad32(data + i);
        b += a;
    }
    // A header's length varies with its names, so up to three bytes can remain; a record's 4104
    // bytes leave none.
    for (; i < size; ++i) {
        a += data[i];
        b += a;
    }
    // Folding the high half down first lets carries above bit 31 affect the result, which the
    // final cast would otherwise drop.
    a = (a ^ (a >> 32)) * 0xFF51AFD7ED558CCDull;
    b = (b ^ (b >> 29)) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>((a ^ (b >> 17) ^ (b >> 40)));
}

// Only kSound makes the outputs usable: a refusal among the entries leaves those already read in
// header, with *size still 0.
JnlHeaderState JnlDecodeHeader(const uint8_t* begin, const uint8_t* limit, JnlHeader* header, size_t* size)
{
    *header = JnlHeader{};
    *size = 0;
    const size_t have = static_cast<size_t>(limit - begin);
    const size_t magicBytes = std::min(have, sizeof kJnlMagic);
    if (magicBytes == 0)
        return JnlHeaderState::kTorn;
    // A short file is compared only as far as it goes: "ORVDB" alone matches here and becomes
    // kTorn at the length check below.
    if (std::memcmp(begin, kJnlMagic, magicBytes) != 0)
        return AllZero(begin, begin + magicBytes) ? JnlHeaderState::kTorn : JnlHeaderState::kForeign;
    if (have < kJnlFixedHeader)
        return JnlHeaderState::kTorn;
    if (LeLoad32(begin + kOffPageSize) != kDbPageSize)
        return JnlHeaderState::kForeign;
    const uint32_t count = LeLoad32(begin + kOffFileCount);
    const uint32_t headerSize = LeLoad32(begin + kOffHeaderSize);
    // The size is not yet proven by the checksum, so it is bounded before it serves as an offset;
    // the extra 4 keeps the checksum clear of the fixed fields.
    if (count == 0 || count > kJnlMaxFiles || headerSize < kJnlFixedHeader + 4 || headerSize > kJnlMaxHeader ||
        headerSize > have)
        return JnlHeaderState::kTorn;
    const uint8_t* checksumAt = begin + headerSize - 4;
    if (LeLoad32(checksumAt) != JnlChecksum(0, begin, headerSize - 4))
        return JnlHeaderState::kTorn;
    // The checksum holds: the entries were written as they stand, but
    // they are still checked against the header's own bounds.
    const uint8_t* at = begin + kJnlFixedHeader;
    for (uint32_t i = 0; i < count; ++i) {
        if (checksumAt - at < 10)
            return JnlHeaderState::kForeign;
        JnlFileEntry entry;
        entry.m_size = LeLoad64(at);
        const uint16_t length = LeLoad16(at + 8);
        at += 10;
        if (length == 0 || length > kJnlMaxName || checksumAt - at < length)
            return JnlHeaderState::kForeign;
        entry.m_name.assign(reinterpret_cast<const char*>(at), length);
        at += length;
        header->m_files.push_back(std::move(entry));
    }
    // Entries must end exactly at the checksum: one file with a 5-byte name ends at 24 + 10 + 5 =
    // 39, giving a header of 43 bytes.
    if (at != checksumAt)
        return JnlHeaderState::kForeign;
    header->m_salt = LeLoad32(begin + kOffSalt);
    *size = headerSize;
    return JnlHeaderState::kSound;
}

// Needs 1 to kJnlMaxFiles files with names of 1 to kJnlMaxName bytes, or the result will not
// decode as sound.
std::vector<uint8_t> JnlEncodeHeader(const JnlHeader& header)
{
    std::vector<uint8_t> bytes(kJnlFixedHeader);
    std::memcpy(bytes.data(), kJnlMagic, sizeof kJnlMagic);
    LeStore32(bytes.data() + kOffPageSize, kDbPageSize);
    LeStore32(bytes.data() + kOffSalt, header.m_salt);
    LeStore32(bytes.data() + kOffFileCount, static_cast<uint32_t>(header.m_files.size()));
    for (const JnlFileEntry& entry : header.m_files) {
        uint8_t fixed[10];
        LeStore64(fixed, entry.m_size);
        LeStore16(fixed + 8, static_cast<uint16_t>(entry.m_name.size()));
        bytes.insert(bytes.end(), fixed, fixed + 10);
        bytes.insert(bytes.end(), entry.m_name.begin(), entry.m_name.end());
    }
    // Set before summing, as the checksum covers this field too; the 4 counts the checksum still
    // to be appended.
    LeStore32(bytes.data() + kOffHeaderSize, static_cast<uint32_t>(bytes.size() + 4));
    uint8_t checksum[4];
    LeStore32(checksum, JnlChecksum(0, bytes.data(), bytes.size()));
    bytes.insert(bytes.end(), checksum, checksum + 4);
    return bytes;
}

// On failure out is left as it was. The file and page numbers are returned as stored, without a
// range check.
bool JnlDecodeRecord(const uint8_t* record, uint32_t salt, JnlRecord* out)
{
    if (LeLoad32(record + kOffRecChecksum) != JnlChecksum(salt, record, kOffRecChecksum))
        return false;
    out->m_file = LeLoad32(record + kOffRecFile);
    out->m_page = LeLoad32(record + kOffRecPage);
    out->m_bytes = record + kOffRecBytes;
    return true;
}

void JnlSealRecord(uint8_t* record, uint32_t salt, uint32_t file, uint32_t page)
{
    LeStore32(record + kOffRecFile, file);
    LeStore32(record + kOffRecPage, page);
    // Comes last because it covers both numbers and the page bytes; changing any of them
    // afterwards requires sealing again.
    LeStore32(record + kOffRecChecksum, JnlChecksum(salt, record, kOffRecChecksum));
}
