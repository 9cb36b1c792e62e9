// The decoder of a compressed folder (MSZIP, Quantum, LZX), over libmspack.
//
// libmspack decodes a folder as one stream and has no entry point that
// decodes a single block, so the reader's contract with it is kept at the
// level of entries: the reader still reads, checks (sizes, checksums) and
// joins every data block itself, and this decoder hands libmspack a cabinet of
// one folder made in memory whose data blocks are the reader's own blocks,
// served one at a time as the decoder asks for more input. libmspack then
// writes the requested range of the folder's uncompressed data to the
// reader's output. It never sees the cabinet file, so an "OSCF" cabinet needs
// no patching here.
//
// Ownership: made by Create with the source's allocate function and released
// by Destroy; the source outlives the decoder.
#pragma once

#include <cstdint>
#include <span>

// What the decoder asks of its reader.
class ClCabBlockSource {
public:
    // The compressed bytes and uncompressed size of the block read last.
    virtual std::span<const uint8_t> BlockBytes() const = 0;
    virtual uint16_t BlockUncompressed() const = 0;
    // Reads the folder's next block; false after an error, which the source
    // has recorded.
    virtual bool ReadNextBlock() = 0;
    // Blocks the folder holds after the current one, plus one when it may go
    // on into the next cabinet.
    virtual uint32_t BlocksAhead() const = 0;
    // Writes decoded bytes of the file being extracted; false after a short
    // write, which the source has recorded.
    virtual bool WriteOutput(const uint8_t* bytes, uint32_t count) = 0;
    virtual void* Allocate(uint32_t cb) = 0;
    virtual void Free(void* block) = 0;

protected:
    ~ClCabBlockSource() = default;
};

struct mscab_decompressor;
struct mscabd_cabinet;
struct ClCabMspackSystem;

class ClCabDecoder {
public:
    enum Result { Ok, SourceFailed, NoMemory, Failed };

    // The largest compressed block (after joining its parts) the decoder of
    // typeCompress accepts.
    static uint32_t MaxInput(uint16_t typeCompress);
    // A decoder for typeCompress (MSZIP, Quantum or LZX with its window);
    // null when it cannot be made.
    static ClCabDecoder* Create(uint16_t typeCompress, ClCabBlockSource* source);
    static void Destroy(ClCabDecoder* decoder);

    // Forgets the folder: the next Extract starts at the source's current
    // block, which must be the folder's first.
    void Reset();
    // Writes bytes [offset, offset + length) of the folder's uncompressed data
    // to the source's output. Offsets only grow between resets.
    Result Extract(uint32_t offset, uint32_t length);

private:
    ClCabDecoder(uint16_t typeCompress, ClCabBlockSource* source);
    ~ClCabDecoder();
    bool OpenFolder();
    // The virtual one-folder cabinet: its header part, then the block stream.
    int ReadFolderCabinet(int64_t position, uint8_t* buffer, int bytes);
    bool ServeNextBlock();
    void SetBlockHeader();

    friend struct ClCabMspackIo;

    uint16_t m_typeCompress;
    ClCabBlockSource* m_source;
    ClCabMspackSystem* m_system = nullptr;
    mscab_decompressor* m_cabd = nullptr;
    mscabd_cabinet* m_folderCabinet = nullptr;  // the one-folder cabinet; null after Reset
    uint32_t m_blocksServed = 0;                 // blocks handed to libmspack since Reset
    bool m_sourceFailed = false;                 // a read or write of the source failed

    // The cabinet's header, one folder entry and one file entry, padded so
    // that libmspack's name read stays inside it; the data blocks follow.
    static constexpr uint32_t kDataStart = 320;
    uint8_t m_image[kDataStart];
    // The block being served: its position in the virtual file and the block
    // header made for it (checksum 0: the reader has checked it already).
    int64_t m_feedStart = kDataStart;
    uint8_t m_blockHeader[8];
};
