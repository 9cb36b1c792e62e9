// Byte layouts of a cabinet file, little-endian throughout.
//
// Every view below wraps a buffer of exactly its kSize bytes (the caller reads
// that many bytes first), so an accessor can never read outside the data. No
// other file does arithmetic on these layouts.
//
// Cabinet header, fixed part (CabHeaderView, 36 bytes):
//   OFFSET SIZE MEANING
//   0      4    signature: "MSCF", or the system's own "OSCF"
//   4      4    reserved; its first byte must be 0
//   8      4    cbCabinet: size of the cabinet file
//   12     4    reserved
//   16     4    coffFiles: position of the first file entry
//   20     4    reserved
//   24     1    versionMinor (3)
//   25     1    versionMajor (1)
//   26     2    cFolders
//   28     2    cFiles
//   30     2    flags: 1 previous cabinet named, 2 next cabinet named,
//               4 reserve sizes present
//   32     2    setID
//   34     2    iCabinet: index of this cabinet in its set
//
// Reserve sizes (CabReserveView, 4 bytes, only with flag 4), right after:
//   0      2    cbCFHeader: size of the header's reserved area that follows
//   2      1    cbCFFolder: size of each folder entry's reserved area
//   3      1    cbCFData: size of each data block header's reserved area
// Then the header's reserved area, then (flag 1) the previous cabinet and disk
// names, then (flag 2) the next cabinet and disk names, each NUL-terminated and
// at most 255 characters. The folder entries follow directly.
//
// Folder entry (CabFolderView, 8 bytes, then cbCFFolder reserved bytes):
//   0      4    coffCabStart: position of the folder's first data block
//   4      2    cCFData: number of data blocks in this cabinet
//   6      2    typeCompress: low 4 bits the method, bits 8-12 its window
//
// File entry (CabFileView, 16 bytes, then the NUL-terminated name):
//   0      4    cbFile: uncompressed size
//   4      4    uoffFolderStart: offset of the file in its folder's data
//   8      2    iFolder; 0xFFFD continued from the previous cabinet,
//               0xFFFE continued to the next, 0xFFFF both
//   10     2    date (DOS)
//   12     2    time (DOS)
//   14     2    attribs
//
// Data block header (CabDataView, 8 bytes, then cbCFData reserved bytes, then
// cbData compressed bytes):
//   0      4    csum: 0, or the checksum of the data continued over the header
//               from cbData on (CabChecksum)
//   4      2    cbData: compressed bytes
//   6      2    cbUncomp: uncompressed bytes; 0 when the block continues in the
//               next cabinet
#pragma once

#include <cstdint>
#include <span>
#include "platform/win/lebytes.h"

// Header flags.
constexpr uint16_t CAB_FLAG_PREV_CABINET = 0x0001;
constexpr uint16_t CAB_FLAG_NEXT_CABINET = 0x0002;
constexpr uint16_t CAB_FLAG_RESERVE_PRESENT = 0x0004;

// Special folder indexes of a file entry.
constexpr uint16_t CAB_IFOLDER_CONTINUED_FROM_PREV = 0xFFFD;
constexpr uint16_t CAB_IFOLDER_CONTINUED_TO_NEXT = 0xFFFE;
constexpr uint16_t CAB_IFOLDER_CONTINUED_PREV_AND_NEXT = 0xFFFF;

// Compression methods (the low 4 bits of typeCompress).
constexpr uint16_t CAB_COMPRESS_MASK = 0x000F;
constexpr uint16_t CAB_COMPRESS_NONE = 0;
constexpr uint16_t CAB_COMPRESS_MSZIP = 1;
constexpr uint16_t CAB_COMPRESS_QUANTUM = 2;
constexpr uint16_t CAB_COMPRESS_LZX = 3;

// A name field is at most 255 characters and its NUL.
constexpr uint32_t CAB_NAME_MAX = 256;
// One data block never decodes to more than this.
constexpr uint32_t CAB_BLOCK_MAX = 32768;

struct CabHeaderView {
    static constexpr uint32_t kSize = 36;
    explicit CabHeaderView(std::span<const uint8_t, kSize> bytes) : m_p(bytes.data()) {}

    uint32_t Signature() const { return LeLoad32(m_p + 0); }
    uint8_t ReservedFirstByte() const { return m_p[4]; }
    uint32_t CbCabinet() const { return LeLoad32(m_p + 8); }
    uint32_t CoffFiles() const { return LeLoad32(m_p + 16); }
    uint8_t VersionMinor() const { return m_p[24]; }
    uint8_t VersionMajor() const { return m_p[25]; }
    uint16_t CFolders() const { return LeLoad16(m_p + 26); }
    uint16_t CFiles() const { return LeLoad16(m_p + 28); }
    uint16_t Flags() const { return LeLoad16(m_p + 30); }
    uint16_t SetID() const { return LeLoad16(m_p + 32); }
    uint16_t ICabinet() const { return LeLoad16(m_p + 34); }

private:
    const uint8_t* m_p;
};

struct CabReserveView {
    static constexpr uint32_t kSize = 4;
    explicit CabReserveView(std::span<const uint8_t, kSize> bytes) : m_p(bytes.data()) {}

    uint16_t CbCFHeader() const { return LeLoad16(m_p + 0); }
    uint8_t CbCFFolder() const { return m_p[2]; }
    uint8_t CbCFData() const { return m_p[3]; }

private:
    const uint8_t* m_p;
};

struct CabFolderView {
    static constexpr uint32_t kSize = 8;
    explicit CabFolderView(std::span<const uint8_t, kSize> bytes) : m_p(bytes.data()) {}

    uint32_t CoffCabStart() const { return LeLoad32(m_p + 0); }
    uint16_t CCFData() const { return LeLoad16(m_p + 4); }
    uint16_t TypeCompress() const { return LeLoad16(m_p + 6); }

private:
    const uint8_t* m_p;
};

struct CabFileView {
    static constexpr uint32_t kSize = 16;
    explicit CabFileView(std::span<const uint8_t, kSize> bytes) : m_p(bytes.data()) {}

    uint32_t CbFile() const { return LeLoad32(m_p + 0); }
    uint32_t UoffFolderStart() const { return LeLoad32(m_p + 4); }
    uint16_t IFolder() const { return LeLoad16(m_p + 8); }
    uint16_t Date() const { return LeLoad16(m_p + 10); }
    uint16_t Time() const { return LeLoad16(m_p + 12); }
    uint16_t Attribs() const { return LeLoad16(m_p + 14); }

private:
    const uint8_t* m_p;
};

struct CabDataView {
    static constexpr uint32_t kSize = 8;
    explicit CabDataView(std::span<const uint8_t, kSize> bytes) : m_p(bytes.data()) {}

    uint32_t Csum() const { return LeLoad32(m_p + 0); }
    uint16_t CbData() const { return LeLoad16(m_p + 4); }
    uint16_t CbUncomp() const { return LeLoad16(m_p + 6); }
    // The bytes the checksum continues over: cbData and cbUncomp.
    std::span<const uint8_t, 4> SizeFields() const { return std::span<const uint8_t, 4>(m_p + 4, 4); }

private:
    const uint8_t* m_p;
};

// The fields of the cabinet format that a writer sets; CabWrite* lay them out
// as above. Used to make the one-folder cabinet handed to the decoders and by
// tests that need cabinets no tool makes.
struct CabHeaderFields {
    uint32_t signature = 0x4643534D;  // "MSCF"
    uint32_t cbCabinet = 0;
    uint32_t coffFiles = 0;
    uint8_t versionMinor = 3;
    uint8_t versionMajor = 1;
    uint16_t cFolders = 0;
    uint16_t cFiles = 0;
    uint16_t flags = 0;
    uint16_t setID = 0;
    uint16_t iCabinet = 0;
};
void CabWriteHeader(const CabHeaderFields& fields, std::span<uint8_t, CabHeaderView::kSize> out);
void CabWriteFolder(uint32_t coffCabStart, uint16_t cCFData, uint16_t typeCompress,
                    std::span<uint8_t, CabFolderView::kSize> out);
void CabWriteFile(uint32_t cbFile, uint32_t uoffFolderStart, uint16_t iFolder, uint16_t date, uint16_t time,
                  uint16_t attribs, std::span<uint8_t, CabFileView::kSize> out);
void CabWriteData(uint32_t csum, uint16_t cbData, uint16_t cbUncomp, std::span<uint8_t, CabDataView::kSize> out);

// The cabinet checksum: 32-bit little-endian words XORed into seed, the 1-3
// trailing bytes packed high byte first.
uint32_t CabChecksum(std::span<const uint8_t> bytes, uint32_t seed);
