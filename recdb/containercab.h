// The cabinet container: read-only NAME.CBS plus the cabinet it names.
//
// Every data file is cut into blocks of B bytes and each block is stored as
// one file of the cabinet; NAME.CBS (recdb/containercbs.h) lists, per
// stream, its size and the cabinet position of each block's file entry.
// A stream read extracts the block it needs with the cabinet reader, which
// skips straight to that file entry, copies the one file and stops.
//
// The container never writes: it refuses a write mode, its streams refuse
// Write, SetSize does nothing. A block file larger than B, a read at or past
// the end of a stream (which would index past its block table) and a
// cabinet that names a following cabinet are read failures. The cabinet
// name in NAME.CBS must be a plain name: the cabinet lies beside NAME.CBS.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/cabreader.h"
#include "platform/win/osenv.h"
#include "recdb/container.h"
#include "recdb/containercbs.h"

class DB_CAB_CONTAINER final : public DB_CONTAINER {
public:
    DB_CAB_CONTAINER();
    ~DB_CAB_CONTAINER() override;

    // Fails at once with a write bit in mode. Opens and maps NAME.CBS,
    // checks its header, opens the cabinet twice and checks that it is one.
    bool Open(const char* path, DWORD mode) override;
    bool Close() override;
    bool Commit() override { return true; }
    bool Revert() override { return false; }
    bool CanRevert() const override { return false; }
    DWORD GetFileMode() const override { return m_mode; }
    std::unique_ptr<DB_DATA_FILE> NewFile(uint32_t param) override;
    bool CreateDataFile(const char* name) override { return false; }

    // The mapped NAME.CBS (null while closed) and its size.
    const uint8_t* GetDirectoryView() const;
    size_t GetDirectorySize() const;
    uint32_t GetBlockSize() const { return m_blockSize; }
    // Extracts the cabinet file whose entry is at position into destination
    // (room for one block); *length receives its size. False when the file
    // cannot be extracted or is larger than a block.
    bool ExtractBlock(uint32_t position, uint8_t* destination, uint32_t* length);

private:
    // One of the two cabinet handles the reader is given instead of opening
    // the file itself; its address is the reader's handle.
    struct CabHandle {
        std::unique_ptr<ClOsFile> m_file;
        uint64_t m_position = 0;
    };
    // Reader callbacks (containercabio.cc).
    static CABHANDLE CabOpen(const char* name, int flags, int mode);
    static int32_t CabRead(CABHANDLE hf, void* buffer, uint32_t cb);
    static int32_t CabWrite(CABHANDLE hf, const void* buffer, uint32_t cb);
    static int CabClose(CABHANDLE hf);
    static int32_t CabSeek(CABHANDLE hf, int32_t distance, int origin);
    static CABHANDLE CabNotify(int type, CABNOTIFICATION* notification);
    static CabHandle* AsCabHandle(CABHANDLE hf);
    // Asks the reader whether the first cabinet handle holds a cabinet.
    bool CheckCabinet();
    CABHANDLE OutputHandle() { return reinterpret_cast<CABHANDLE>(&m_output); }

    std::unique_ptr<ClOsFile> m_cbsFile;
    std::unique_ptr<ClOsMapping> m_cbsView;
    CabHandle m_cabinet[2];
    uint32_t m_blockSize = 0;
    std::string m_folder;
    std::string m_cabinetName;
    std::unique_ptr<ClCabReader> m_reader;
    CABERROR m_error{};

    // The extraction in progress.
    int m_redirected = 0;         // cabinet handles handed out so far
    bool m_copied = false;
    uint32_t m_position = 0;
    uint8_t* m_destination = nullptr;
    uint32_t m_written = 0;
    bool m_tooLarge = false;
    char m_output = 0;            // its address is the output handle
};

class DB_CAB_STREAM final : public DB_DATA_FILE {
public:
    using DB_DATA_FILE::DB_DATA_FILE;
    ~DB_CAB_STREAM() override { Close(); }

    // Finds the entry by name, ignoring letter case.
    bool Open(const char* name) override;
    bool Close() override;
    uint64_t GetSize() override;
    uint64_t Seek(uint64_t offset) override;
    bool SetSize(uint64_t size) override { return true; }
    // Delivers bytes from the position up to the end of the stream, block by
    // block; a read starting at or past the end fails.
    bool Read(void* buffer, uint32_t count, uint32_t* done) override;
    bool Write(const void* buffer, uint32_t count, uint32_t* done) override;
    bool Flush() override { return m_open; }
    bool Revert() override { return false; }

private:
    static constexpr uint64_t kNoBlock = ~uint64_t{0};

    bool m_open = false;
    DbCbsEntry m_entry;
    uint32_t m_blockSize = 0;
    uint64_t m_position = 0;
    uint64_t m_loadedStart = kNoBlock;
    uint32_t m_loadedLength = 0;
    std::vector<uint8_t> m_block;
};
