// ClCabReader: walks a cabinet file (signature "MSCF" or the system's own
// "OSCF") or a set of them, checks what it reads, and extracts files under the
// direction of its user's notification callback.
//
// The reader names no file on disk and owns no output: every file access goes
// through the user's open/read/write/close/seek functions (SetIo) and every
// allocation through allocate/free. Handles are pointer-sized, so a user may
// hand back an object pointer as an output handle; -1 means none.
//
// Stored folders are copied by the reader; MSZIP, Quantum and LZX folders are
// decoded by ClCabDecoder. Every failure is written to the user's CABERROR
// record (codes below) and ends the operation with 0 / FALSE.
#pragma once

#include <cstdint>
#include <span>

#include "base/cabdecoder.h"
#include "base/cabformat.h"
#include "platform/win/types.h"

typedef intptr_t CABHANDLE;

typedef void* (*PFNCABALLOC)(uint32_t cb);
typedef void (*PFNCABFREE)(void* block);
typedef CABHANDLE (*PFNCABOPEN)(const char* name, int flags, int mode);
typedef int32_t (*PFNCABREAD)(CABHANDLE hf, void* buffer, uint32_t cb);
typedef int32_t (*PFNCABWRITE)(CABHANDLE hf, const void* buffer, uint32_t cb);
typedef int (*PFNCABCLOSE)(CABHANDLE hf);
typedef int32_t (*PFNCABSEEK)(CABHANDLE hf, int32_t distance, int origin);

// The user's error record.
struct CABERROR {
    int code;    // CABERR_*; 0 while none
    int detail;  // the minor version byte for CABERR_VERSION, else 0
    int failed;  // 1 after an error
};

enum {
    CABERR_OPEN = 1,               // the cabinet file cannot be opened
    CABERR_NOT_CABINET = 2,        // short header, signature, reserve sizes or area
    CABERR_VERSION = 3,            // version is not 1.3
    CABERR_CORRUPT = 4,            // an entry, name or block cannot be read or does not fit
    CABERR_NO_MEMORY = 5,
    CABERR_BAD_COMPRESSION = 6,    // a compression type other than 0-3
    CABERR_DECODER = 7,            // a decoder cannot be made or fails
    CABERR_WRITE = 8,              // short write, or the close-file notification said 0
    CABERR_RESERVE_MISMATCH = 9,   // a later cabinet's reserve sizes differ
    CABERR_WRONG_CABINET = 10,     // a later cabinet's setID or iCabinet does not fit
    CABERR_ABORTED = 11,           // a notification said -1, or its seek failed
};

// What IsCabinet reports.
struct CABINFO {
    uint32_t cbCabinet;
    uint16_t cFolders;
    uint16_t cFiles;
    uint16_t setID;
    uint16_t iCabinet;
    int hasReserve;   // 0 or 1
    int hasPrevious;  // 0 or 1
    int hasNext;      // 0 or 2: the flag bit itself
};

// The record passed with every notification.
struct CABNOTIFICATION {
    uint32_t cb;
    char* psz1;
    char* psz2;
    char* psz3;
    void* pv;
    CABHANDLE hf;
    uint16_t date;
    uint16_t time;
    uint16_t attribs;
    uint16_t setID;
    uint16_t iCabinet;
    uint16_t iFolder;
    int fdie;
};

enum {
    CABNOTIFY_CABINET_INFO = 0,
    CABNOTIFY_PARTIAL_FILE = 1,
    CABNOTIFY_COPY_FILE = 2,
    CABNOTIFY_CLOSE_FILE = 3,
    CABNOTIFY_NEXT_CABINET = 4,
    CABNOTIFY_ENUMERATE = 5,
};

typedef CABHANDLE (*PFNCABNOTIFY)(int type, CABNOTIFICATION* notification);

// The open arguments the reader passes for a cabinet: read-only binary, and
// the permission bits of a new file.
constexpr int CAB_OPEN_FLAGS = 0x8000;
constexpr int CAB_OPEN_MODE = 0x180;

class ClCabReader : private ClCabBlockSource {
public:
    ClCabReader() { Prepare(); }
    ~ClCabReader() { Destroy(); }
    ClCabReader(const ClCabReader&) = delete;
    ClCabReader& operator=(const ClCabReader&) = delete;

    // Back to the start: default allocator, no file functions, handles
    // closed, no decoder. Call only on a reader that holds nothing.
    void Prepare();
    // Stores the file functions and the error record. Returns 1.
    int SetIo(PFNCABOPEN open, PFNCABREAD read, PFNCABWRITE write, PFNCABCLOSE close, PFNCABSEEK seek,
              CABERROR* error);
    // Reads 36 bytes at the handle's position: 1 and info filled for a
    // cabinet of version 1.3; 0 otherwise (error 3 only for the version).
    int IsCabinet(CABHANDLE hf, CABINFO* info);
    // Fills info from the first 36 bytes of a cabinet (its fixed header).
    static void InfoFromHeader(const uint8_t* header, CABINFO* info);
    // Walks the cabinet path + name under notify; TRUE when the walk ended
    // normally, FALSE after an error, which is in the error record.
    BOOL Copy(const char* cabinetName, const char* cabinetPath, int flags, PFNCABNOTIFY notify, void* pv);
    // Releases the decoder and buffers and closes the handles. Returns 1.
    int Destroy();

private:
    // ClCabBlockSource, for the decoder.
    std::span<const uint8_t> BlockBytes() const override;
    uint16_t BlockUncompressed() const override;
    bool ReadNextBlock() override;
    uint32_t BlocksAhead() const override;
    bool WriteOutput(const uint8_t* bytes, uint32_t count) override;
    void* Allocate(uint32_t cb) override;
    void Free(void* block) override;

    bool Fail(int code, int detail = 0);
    bool ReadExact(CABHANDLE hf, void* buffer, uint32_t cb);
    bool ReadName(char* name);
    void CloseHandles();
    bool Notify(int type, CABNOTIFICATION& notification, CABHANDLE& answer);

    bool LogIn(const char* cabinetName, bool continuation);
    bool ReadReserve();
    bool Walk();
    bool Enumerate();
    bool ProcessFileEntry();
    bool Extract(CabFileView entry, CABHANDLE hf);
    bool ExtractStored(uint32_t offset, uint32_t size);
    bool ExtractCompressed(uint32_t offset, uint32_t size);
    bool OpenFolder(uint32_t index);
    bool SwitchCompression(uint16_t typeCompress);
    bool ReadBlock();
    bool ReadBlockPart();
    bool ChangeCabinet();
    bool OpenContinuedFolder();
    bool SeekTo(CABHANDLE hf, uint64_t position);

    // The user's functions and records.
    PFNCABALLOC m_alloc;
    PFNCABFREE m_free;
    PFNCABOPEN m_open;
    PFNCABREAD m_read;
    PFNCABWRITE m_write;
    PFNCABCLOSE m_close;
    PFNCABSEEK m_seek;
    CABERROR* m_error;
    CABERROR m_ownError;  // used until SetIo gives one
    PFNCABNOTIFY m_notify;
    void* m_pv;

    // The current cabinet: one handle for the header and file entries, one
    // for the folder entries and data blocks.
    CABHANDLE m_hfEntries;
    CABHANDLE m_hfData;
    uint8_t m_header[CabHeaderView::kSize];
    CabHeaderView Header() const { return CabHeaderView(std::span<const uint8_t, CabHeaderView::kSize>(m_header)); }

    // Reserve sizes, fixed by the first cabinet of a walk.
    bool m_reserveFixed;
    uint16_t m_cbHeaderReserve;
    uint8_t* m_headerReserve;
    uint32_t m_cbFolderEntry;  // 8 + cbCFFolder
    uint8_t* m_folderEntry;
    uint32_t m_cbDataHeader;   // 8 + cbCFData
    uint8_t* m_dataHeader;

    char m_prevCabinet[CAB_NAME_MAX];
    char m_prevDisk[CAB_NAME_MAX];
    char m_nextCabinet[CAB_NAME_MAX];
    char m_nextDisk[CAB_NAME_MAX];
    char m_path[CAB_NAME_MAX];
    char m_pathName[2 * CAB_NAME_MAX];
    char m_fileName[CAB_NAME_MAX];

    // The walk.
    uint32_t m_firstFolderPos;
    uint32_t m_filesLeft;
    int32_t m_folder;        // -1: none
    uint16_t m_folderCompress;
    uint32_t m_blocksLeft;   // in this cabinet, after the current block
    uint64_t m_blockStart;   // uncompressed offset of the current block in its folder
    uint16_t m_cbUncomp;     // of the current block
    uint64_t m_decodedEnd;   // how far a compressed folder has been decoded
    bool m_fileContinues;    // the file being extracted goes on into the next cabinet
    CABHANDLE m_hfOut;
    uint16_t m_expectedSetID;
    uint16_t m_expectedICabinet;

    // Decoding.
    uint16_t m_typeCompress;  // 15: no decoder
    ClCabDecoder* m_decoder;
    uint8_t* m_input;
    uint32_t m_cbInputMax;
    uint32_t m_cbInput;
};
