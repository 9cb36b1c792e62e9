// The byte layout of a plain-file base's rollback journal, NAME.JNL beside
// NAME.DBS (recdb/journal.h writes and replays it). All integers are
// little-endian.
//
// Header:
//
//   OFFSET  SIZE  MEANING
//   0       8     magic "ORVDBJN1"
//   8       4     page size, 4096
//   12      4     salt: chosen per journal and mixed into every checksum,
//                 so that no record of an earlier journal can pass as one
//                 of this journal
//   16      4     number of data files N, 1 to kJnlMaxFiles
//   20      4     header size H in bytes, including the checksum
//   24      ...   N file entries, in data-file order:
//                   0  8  the file's size when the journal began
//                   8  2  length L of the file's name, 1 to kJnlMaxName
//                   10 L  the name as the dictionary gives it
//   H-4     4     checksum (JnlChecksum) of bytes 0 to H-5
//
// Records follow from offset H, each kJnlRecordSize bytes:
//
//   OFFSET  SIZE  MEANING
//   0       4     data file number (index in the header's list)
//   4       4     page number, below the file's page count when the journal began
//   8       4096  the page's bytes as they were when the journal began
//   4104    4     checksum (JnlChecksum, with the header's salt) of bytes 0 to 4103
//
// A journal is read only through JnlDecodeHeader and JnlDecodeRecord, which
// take a span and never read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/container.h"

constexpr char kJnlMagic[8] = {'O', 'R', 'V', 'D', 'B', 'J', 'N', '1'};
constexpr size_t kJnlFixedHeader = 24;
constexpr uint32_t kJnlMaxFiles = 1024;
constexpr uint32_t kJnlMaxName = 260;
constexpr uint32_t kJnlMaxHeader = kJnlFixedHeader + kJnlMaxFiles * (10 + kJnlMaxName) + 4;
constexpr size_t kJnlRecordSize = 8 + kDbPageSize + 4;

uint32_t JnlChecksum(uint32_t salt, const uint8_t* data, size_t size);

struct JnlFileEntry {
    uint64_t m_size = 0;
    std::string m_name;
};

struct JnlHeader {
    uint32_t m_salt = 0;
    std::vector<JnlFileEntry> m_files;
};

// How the first bytes of a journal file read.
enum class JnlHeaderState {
    kSound,    // a complete header of this format
    kTorn,     // empty, zeros, a prefix of the magic, or a header cut short or failing its checksum
    kForeign,  // bytes of something else: another magic or page size
};

// Decodes the header at the start of [begin, limit). *size receives H when sound.
JnlHeaderState JnlDecodeHeader(const uint8_t* begin, const uint8_t* limit, JnlHeader* header, size_t* size);
// The header's bytes.
std::vector<uint8_t> JnlEncodeHeader(const JnlHeader& header);

// A record's fields; m_bytes points at the page bytes inside the record.
struct JnlRecord {
    uint32_t m_file = 0;
    uint32_t m_page = 0;
    const uint8_t* m_bytes = nullptr;
};
// Decodes a record from exactly kJnlRecordSize bytes; false when its checksum fails.
bool JnlDecodeRecord(const uint8_t* record, uint32_t salt, JnlRecord* out);
// Fills record (kJnlRecordSize bytes) around page bytes already at record + 8.
void JnlSealRecord(uint8_t* record, uint32_t salt, uint32_t file, uint32_t page);
