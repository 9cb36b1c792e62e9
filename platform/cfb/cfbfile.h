// One open compound file: its committed image, the working state of the
// current transaction, and the stream I/O over both.
//
// Ownership: shared by the root storage and every element object opened
// from it (std::shared_ptr). Close releases the host file; objects that
// still hold the file then get STG_E_REVERTED, as they do after Revert.
//
// Every file is written transactionally, whatever the open mode: changes go
// to sectors the committed image does not use, and Commit switches images
// (cfbcommit.cc). A direct-mode file commits when it is closed.
//
// Entries are directory indexes (ClCfbDirectory); entry 0 is the root, whose
// stream is the mini stream. Callers check types and access first: these
// functions assume a valid entry of the right kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cfb/cfbdirectory.h"
#include "platform/cfb/cfbfat.h"
#include "platform/cfb/cfbheader.h"
#include "platform/cfb/cfbsectorio.h"
#include "platform/win/types.h"

class ClCfbFile {
public:
    // Creates a new file (STGM_CREATE replaces an existing one, otherwise
    // STG_E_FILEALREADYEXISTS) holding an empty root, committed at once.
    [[nodiscard]] static HRESULT Create(const std::string& hostPath, DWORD mode, std::shared_ptr<ClCfbFile>* file);
    // Opens an existing file and checks its whole structure.
    [[nodiscard]] static HRESULT Open(const std::string& hostPath, DWORD mode, std::shared_ptr<ClCfbFile>* file);
    ~ClCfbFile();

    DWORD Mode() const { return m_mode; }
    bool CanWrite() const;
    bool IsTransacted() const;
    bool IsOpen() const { return m_io != nullptr; }
    // Changes on Revert and Close; objects of an older generation are reverted.
    uint32_t Generation() const { return m_generation; }
    ClCfbDirectory& Directory() { return m_dir; }

    // Streams (cfbstreamio.cc). Reads stop at the end of the stream.
    [[nodiscard]] HRESULT ReadStream(uint32_t entry, uint64_t offset, void* buffer, uint32_t count, uint32_t* done);
    // Extends the stream as needed; a gap reads as zeros.
    [[nodiscard]] HRESULT WriteStream(uint32_t entry, uint64_t offset, const void* data, uint32_t count);
    // Moves the stream between the mini stream and whole sectors when the
    // size crosses 4096 bytes; new bytes read as zeros.
    [[nodiscard]] HRESULT SetStreamSize(uint32_t entry, uint64_t size);

    // Elements (cfbelements.cc).
    [[nodiscard]] HRESULT CreateElement(uint32_t storage, std::u16string_view name, uint8_t type, uint32_t* entry);
    // Frees the element's data and, for a storage, everything below it.
    [[nodiscard]] HRESULT DestroyElement(uint32_t entry);
    [[nodiscard]] HRESULT RenameElement(uint32_t entry, std::u16string_view name);
    // Notes a change below storage (its modification time, at commit).
    void MarkChanged() { m_changed = true; }
    // Current time as a FILETIME value.
    uint64_t Now() const;

    // Transactions (cfbcommit.cc).
    [[nodiscard]] HRESULT Commit();
    [[nodiscard]] HRESULT Revert();
    // Commits a direct-mode file, then releases the host file. Returns the
    // commit's result, or the first write error of the file.
    [[nodiscard]] HRESULT Close();

private:
    ClCfbFile(std::unique_ptr<ClOsFile> file, DWORD mode);

    // Loading (cfbload.cc).
    [[nodiscard]] HRESULT LoadImage();
    [[nodiscard]] HRESULT ReadHeader(uint64_t fileSize);
    [[nodiscard]] HRESULT LoadFat(uint32_t fileSectors);
    [[nodiscard]] HRESULT ReadChainBytes(const std::vector<uint32_t>& chain, std::vector<uint8_t>* bytes);
    [[nodiscard]] HRESULT CheckStreams(uint32_t fileSectors, std::vector<uint8_t>* claimed);

    // Stream internals (cfbstreamio.cc).
    bool IsRegular(uint32_t entry) const;
    [[nodiscard]] HRESULT ChainOf(uint32_t entry, std::vector<uint32_t>** chain);
    [[nodiscard]] HRESULT ReadRaw(uint32_t entry, uint64_t offset, uint8_t* buffer, size_t count);
    [[nodiscard]] HRESULT WriteRaw(uint32_t entry, uint64_t offset, const uint8_t* data, size_t count);
    [[nodiscard]] HRESULT WriteRegularPiece(uint32_t entry, size_t index, uint32_t inner, const uint8_t* data,
                                            size_t count);
    uint32_t WritableSector(uint32_t entry, std::vector<uint32_t>& chain, size_t index, uint32_t* oldSector);
    [[nodiscard]] HRESULT Truncate(uint32_t entry, size_t keep);
    [[nodiscard]] HRESULT Grow(uint32_t entry, size_t units);
    [[nodiscard]] HRESULT AllocateMiniSector(uint32_t* sector);

    // Commit internals (cfbcommit.cc).
    [[nodiscard]] HRESULT WriteFreshSectors();
    [[nodiscard]] HRESULT WriteTable(const std::vector<uint8_t>& bytes, std::vector<uint32_t>* sectors);
    [[nodiscard]] HRESULT WriteFatAndDifat(ClCfbHeader* header);
    [[nodiscard]] HRESULT SwitchHeader(const ClCfbHeader& header);

    std::unique_ptr<ClCfbSectorIo> m_io;
    DWORD m_mode;
    uint32_t m_generation = 0;
    bool m_changed = false;  // the working state differs from the image

    ClCfbHeader m_header;  // of the committed image
    ClCfbFat m_fat;
    ClCfbFat m_miniFat;
    ClCfbDirectory m_dir;
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_chains;  // entry -> its sectors, in order
    std::unordered_set<uint32_t> m_fresh;  // allocated sectors not written yet: they read as zeros
    std::vector<uint32_t> m_imageSectors;  // the image's directory, mini FAT, FAT and DIFAT sectors
};
