/*
 * Walks a cabinet through caller-supplied I/O callbacks, reports its file entries to a notify
 * callback and unpacks those for which it answers with a handle. Entries are read on one handle
 * and folder blocks on another, so neither walk disturbs the other's position. Blocks are read on
 * demand: stored files are copied straight from the input buffer, compressed ones go through a
 * decoder that works against this reader. A folder that runs out of blocks pulls in the next
 * cabinet in the middle of an extraction, which replaces both handles, the header and the count of
 * files left. Prepare must come before SetIo, whose callbacks it would clear.
 */
#include "base/cabreader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Its low 4 bits exceed CAB_COMPRESS_LZX, so no type that OpenFolder accepts can equal it, and
// SwitchCompression sees a change after every reset to it.
constexpr uint16_t kNoDecoder = 15;
constexpr int kSeekSet = 0;
constexpr int kSeekCur = 1;
constexpr uint16_t kAttribExecute = 0x40;
// How often the user may offer another next cabinet after a failed one.
constexpr int kNextCabinetAttempts = 4;

// A request for 0 bytes is normal here (a cabinet without a header reserve), and malloc(0) may
// return null, which ReadReserve would take for a lack of memory.
void* DefaultAlloc(uint32_t cb) { return std::malloc(cb ? cb : 1); }
void DefaultFree(void* block) { std::free(block); }

// The 36 header bytes read as a NUL-terminated text must be "MSCF" or "OSCF":
// the signature, then a 0 as the first reserved byte.
bool HasCabinetSignature(const uint8_t* header)
{
    return (std::memcmp(header, "MSCF", 4) == 0 || std::memcmp(header, "OSCF", 4) == 0) && header[4] == 0;
}

bool IsVersion13(const CabHeaderView& header) { return header.VersionMajor() == 1 && header.VersionMinor() == 3; }

// The target must hold CAB_NAME_MAX bytes. A longer source is cut at 255 characters, so the result
// is terminated in either case.
void CopyName(char* to, const char* from)
{
    size_t length = strnlen(from, CAB_NAME_MAX - 1);
    std::memcpy(to, from, length);
    to[length] = 0;
}

}  // namespace

// Overwrites pointers and handles without releasing them, so it belongs on a new reader or after
// Destroy; on a reader in use it would leak both.
void ClCabReader::Prepare()
{
    m_alloc = &DefaultAlloc;
    m_free = &DefaultFree;
    m_open = nullptr;
    m_read = nullptr;
    m_write = nullptr;
    m_close = nullptr;
    m_seek = nullptr;
    m_ownError = CABERROR{0, 0, 0};
    // Gives Fail somewhere to write even before SetIo has supplied the caller's structure.
    m_error = &m_ownError;
    m_notify = nullptr;
    m_pv = nullptr;
    m_hfEntries = -1;
    m_hfData = -1;
    std::memset(m_header, 0, sizeof(m_header));
    m_reserveFixed = false;
    m_cbHeaderReserve = 0;
    m_headerReserve = nullptr;
    m_cbFolderEntry = 0;
    m_folderEntry = nullptr;
    m_cbDataHeader = 0;
    m_dataHeader = nullptr;
    m_prevCabinet[0] = m_prevDisk[0] = m_nextCabinet[0] = m_nextDisk[0] = 0;
    m_path[0] = m_pathName[0] = m_fileName[0] = 0;
    m_firstFolderPos = 0;
    m_filesLeft = 0;
    m_folder = -1;
    m_folderCompress = kNoDecoder;
    m_blocksLeft = 0;
    m_blockStart = 0;
    m_cbUncomp = 0;
    m_decodedEnd = 0;
    m_fileContinues = false;
    m_hfOut = -1;
    m_expectedSetID = 0;
    m_expectedICabinet = 0;
    m_typeCompress = kNoDecoder;
    m_decoder = nullptr;
    m_input = nullptr;
    m_cbInputMax = 0;
    m_cbInput = 0;
}

// The callbacks are stored unchecked. Copy insists on open, read, seek and close, while write is
// looked at only when there is output, so a walk that merely lists files can do without it.
int ClCabReader::SetIo(PFNCABOPEN open, PFNCABREAD read, PFNCABWRITE write, PFNCABCLOSE close, PFNCABSEEK seek,
                       CABERROR* error)
{
    m_open = open;
    m_read = read;
    m_write = write;
    m_close = close;
    m_seek = seek;
    m_error = error ? error : &m_ownError;
    return 1;
}

// Pointers become null and handles -1 as they are released, so a second call finds nothing left to
// free. The I/O callbacks stay set.
int ClCabReader::Destroy()
{
    ClCabDecoder::Destroy(m_decoder);
    m_decoder = nullptr;
    m_typeCompress = kNoDecoder;
    for (uint8_t** buffer : {&m_input, &m_headerReserve, &m_folderEntry, &m_dataHeader}) {
        if (*buffer)
            m_free(*buffer);
        *buffer = nullptr;
    }
    m_cbInputMax = 0;
    // With the buffers gone, the next ReadReserve must allocate new ones instead of only comparing
    // sizes.
    m_reserveFixed = false;
    CloseHandles();
    return 1;
}

// Reads from the handle's current position and does not restore it. A wrong signature just returns
// 0, whereas a wrong version also records an error with the minor version as detail; info is
// written only on success.
int ClCabReader::IsCabinet(CABHANDLE hf, CABINFO* info)
{
    uint8_t bytes[CabHeaderView::kSize];
    if (!m_read || !ReadExact(hf, bytes, sizeof(bytes)) || !HasCabinetSignature(bytes))
        return 0;
    CabHeaderView header{std::span<const uint8_t, CabHeaderView::kSize>(bytes)};
    if (!IsVersion13(header)) {
        Fail(CABERR_VERSION, header.VersionMinor());
        return 0;
    }
    if (info)
        InfoFromHeader(bytes, info);
    return 1;
}

void ClCabReader::InfoFromHeader(const uint8_t* bytes, CABINFO* info)
{
    const CabHeaderView header{std::span<const uint8_t, CabHeaderView::kSize>(bytes, CabHeaderView::kSize)};
    info->cbCabinet = header.CbCabinet();
    info->cFolders = header.CFolders();
    info->cFiles = header.CFiles();
    info->setID = header.SetID();
    info->iCabinet = header.ICabinet();
    info->hasReserve = (header.Flags() & CAB_FLAG_RESERVE_PRESENT) ? 1 : 0;
    info->hasPrevious = (header.Flags() & CAB_FLAG_PREV_CABINET) ? 1 : 0;
    // Stores the masked flag itself, so in an integer field a set flag reads as 2, not 1 as in the
    // two fields above; test it for nonzero.
    info->hasNext = header.Flags() & CAB_FLAG_NEXT_CABINET;
}

BOOL ClCabReader::Copy(const char* cabinetName, const char* cabinetPath, int flags, PFNCABNOTIFY notify, void* pv)
{
    m_notify = notify;
    m_pv = pv;
    const char* path = cabinetPath ? cabinetPath : "";
    // Using >= keeps room for the terminating NUL that the strcpy below writes into m_path.
    if (!m_open || !m_read || !m_seek || !m_close || !cabinetName || std::strlen(path) >= sizeof(m_path)) {
        Fail(CABERR_OPEN);
        return FALSE;
    }
    std::strcpy(m_path, path);
    // Each walk's first cabinet fixes the reserve sizes its continuations
    // must repeat.
    m_reserveFixed = false;
    m_folder = -1;
    bool ok = LogIn(cabinetName, false) && Walk();
    // Runs after success and failure alike, because LogIn can fail with both handles still open.
    CloseHandles();
    // The decoder and the input buffer outlive the call, so a later Copy with the same compression
    // type can reuse them.
    if (m_decoder)
        m_decoder->Reset();
    m_folder = -1;
    return ok ? TRUE : FALSE;
}

// Returns false so that callers can write "return Fail(...)". A later call overwrites an earlier
// error, which is why callers of a method that has already reported its failure return a plain
// false.
bool ClCabReader::Fail(int code, int detail)
{
    m_error->code = code;
    m_error->detail = detail;
    m_error->failed = 1;
    return false;
}

// A short read counts as a failure, as does a negative result. Zero bytes succeed without calling
// m_read, so an empty reserve or an empty block part needs no special case.
bool ClCabReader::ReadExact(CABHANDLE hf, void* buffer, uint32_t cb)
{
    if (cb == 0)
        return true;
    return m_read(hf, buffer, cb) == static_cast<int32_t>(cb);
}

// The seek callback takes a signed 32-bit offset, so positions above INT32_MAX are refused. The
// 64-bit parameter lets callers add offsets without wrapping before this test.
bool ClCabReader::SeekTo(CABHANDLE hf, uint64_t position)
{
    if (position > INT32_MAX)
        return false;
    return m_seek(hf, static_cast<int32_t>(position), kSeekSet) == static_cast<int32_t>(position);
}

// A name field: up to 256 bytes are read, the name ends at its NUL and the
// handle is left just behind it.
bool ClCabReader::ReadName(char* name)
{
    // The read below usually runs past the name, so the start is kept for seeking back. A
    // 5-character name at position 100 leaves the handle at 106. A short read near the end of the
    // file is fine as long as it includes the NUL.
    int32_t start = m_seek(m_hfEntries, 0, kSeekCur);
    if (start < 0)
        return false;
    int32_t got = m_read(m_hfEntries, name, CAB_NAME_MAX);
    // A callback that claims more bytes than were asked for would send memchr past the end of
    // name.
    if (got <= 0 || got > static_cast<int32_t>(CAB_NAME_MAX))
        return false;
    const void* nul = std::memchr(name, 0, static_cast<size_t>(got));
    if (!nul)
        return false;
    uint32_t length = static_cast<uint32_t>(static_cast<const char*>(nul) - name);
    return SeekTo(m_hfEntries, static_cast<uint64_t>(start) + length + 1);
}

// Handles already at -1 are skipped, so this may be called in any state. Results of closing are
// ignored here, unlike in ChangeCabinet.
void ClCabReader::CloseHandles()
{
    for (CABHANDLE* hf : {&m_hfEntries, &m_hfData}) {
        if (*hf != -1 && m_close)
            m_close(*hf);
        *hf = -1;
    }
}

// An answer of -1 aborts the walk for every notification type. Without a callback the answer is 0,
// which ProcessFileEntry takes as "skip this file".
bool ClCabReader::Notify(int type, CABNOTIFICATION& notification, CABHANDLE& answer)
{
    notification.pv = m_pv;
    answer = m_notify ? m_notify(type, &notification) : 0;
    if (answer == -1)
        return Fail(CABERR_ABORTED);
    return true;
}

// The steps follow the file layout: each read starts where the last one ended, so header, reserve
// sizes, reserved area and names must be taken in this order.
bool ClCabReader::LogIn(const char* cabinetName, bool continuation)
{
    CloseHandles();
    size_t pathLength = std::strlen(m_path);
    size_t nameLength = std::strlen(cabinetName);
    if (pathLength + nameLength >= sizeof(m_pathName))
        return Fail(CABERR_OPEN);
    std::memcpy(m_pathName, m_path, pathLength);
    std::memcpy(m_pathName + pathLength, cabinetName, nameLength + 1);
    // The same file is opened twice to get two independent positions: one stays among the file
    // entries while the other moves through folder entries and data blocks.
    m_hfEntries = m_open(m_pathName, CAB_OPEN_FLAGS, CAB_OPEN_MODE);
    m_hfData = m_open(m_pathName, CAB_OPEN_FLAGS, CAB_OPEN_MODE);
    // One of the two opens may have succeeded, and CloseHandles closes just that one.
    if (m_hfEntries == -1 || m_hfData == -1) {
        CloseHandles();
        return Fail(CABERR_OPEN);
    }

    uint8_t bytes[CabHeaderView::kSize];
    // From here on a failure leaves the handles open; Copy or ChangeCabinet closes them.
    if (!ReadExact(m_hfEntries, bytes, sizeof(bytes)) || !HasCabinetSignature(bytes))
        return Fail(CABERR_NOT_CABINET);
    CabHeaderView header{std::span<const uint8_t, CabHeaderView::kSize>(bytes)};
    if (!IsVersion13(header))
        return Fail(CABERR_VERSION, header.VersionMinor());
    if (continuation && (header.SetID() != m_expectedSetID || header.ICabinet() != m_expectedICabinet))
        return Fail(CABERR_WRONG_CABINET);
    // The stored header is replaced only after signature, version and set position have passed, so
    // an unsuitable offer rejected by those checks leaves the previous one in place.
    std::memcpy(m_header, bytes, sizeof(m_header));
    if (!ReadReserve())
        return false;

    uint16_t flags = header.Flags();
    // Cleared even when the flags are absent, since the names are handed to the user below and
    // must not be left over from the previous cabinet.
    m_prevCabinet[0] = m_prevDisk[0] = m_nextCabinet[0] = m_nextDisk[0] = 0;
    if ((flags & CAB_FLAG_PREV_CABINET) && !(ReadName(m_prevCabinet) && ReadName(m_prevDisk)))
        return Fail(CABERR_CORRUPT);
    if ((flags & CAB_FLAG_NEXT_CABINET) && !(ReadName(m_nextCabinet) && ReadName(m_nextDisk)))
        return Fail(CABERR_CORRUPT);

    // No header field gives the position of the folder entries; it is simply where the names end,
    // so it has to be taken before seeking away to the file entries.
    int32_t folders = m_seek(m_hfEntries, 0, kSeekCur);
    if (folders < 0 || !SeekTo(m_hfEntries, header.CoffFiles()))
        return Fail(CABERR_CORRUPT);
    m_firstFolderPos = static_cast<uint32_t>(folders);
    m_filesLeft = header.CFiles();

    CABNOTIFICATION notification{};
    notification.psz1 = m_nextCabinet;
    notification.psz2 = m_nextDisk;
    notification.psz3 = m_path;
    notification.setID = header.SetID();
    notification.iCabinet = header.ICabinet();
    CABHANDLE answer;
    return Notify(CABNOTIFY_CABINET_INFO, notification, answer);
}

// The reserve sizes and the header's reserved area. The first cabinet of a
// walk fixes the sizes; a continuation must repeat them, since the folder and
// block layouts are read with them.
bool ClCabReader::ReadReserve()
{
    uint16_t cbHeader = 0;
    // The sizes include the fixed part: a cbCFFolder of 4 makes every folder entry 12 bytes long.
    // Without the flag both stay at 8.
    uint32_t cbFolderEntry = CabFolderView::kSize;
    uint32_t cbDataHeader = CabDataView::kSize;
    if (Header().Flags() & CAB_FLAG_RESERVE_PRESENT) {
        uint8_t bytes[CabReserveView::kSize];
        if (!ReadExact(m_hfEntries, bytes, sizeof(bytes)))
            return Fail(CABERR_NOT_CABINET);
        CabReserveView reserve{std::span<const uint8_t, CabReserveView::kSize>(bytes)};
        cbHeader = reserve.CbCFHeader();
        cbFolderEntry += reserve.CbCFFolder();
        cbDataHeader += reserve.CbCFData();
    }
    if (!m_reserveFixed) {
        // Buffers of an earlier Copy may have other sizes. If one allocation below fails,
        // m_reserveFixed stays false and the next attempt frees the others here.
        for (uint8_t** buffer : {&m_headerReserve, &m_folderEntry, &m_dataHeader}) {
            if (*buffer)
                m_free(*buffer);
            *buffer = nullptr;
        }
        m_headerReserve = static_cast<uint8_t*>(m_alloc(cbHeader));
        m_folderEntry = static_cast<uint8_t*>(m_alloc(cbFolderEntry));
        m_dataHeader = static_cast<uint8_t*>(m_alloc(cbDataHeader));
        if (!m_headerReserve || !m_folderEntry || !m_dataHeader)
            return Fail(CABERR_NO_MEMORY);
        m_cbHeaderReserve = cbHeader;
        m_cbFolderEntry = cbFolderEntry;
        m_cbDataHeader = cbDataHeader;
        m_reserveFixed = true;
    } else if (cbHeader != m_cbHeaderReserve || cbFolderEntry != m_cbFolderEntry || cbDataHeader != m_cbDataHeader) {
        return Fail(CABERR_RESERVE_MISMATCH);
    }
    if (!ReadExact(m_hfEntries, m_headerReserve, m_cbHeaderReserve))
        return Fail(CABERR_NOT_CABINET);
    return true;
}

// After the counted entries it asks Enumerate again and ends only when that leaves the count at 0.
// A plain cabinet with 3 files is thus enumerated twice, with 3 and with 0, and the user can
// prolong the walk at the second call by setting a new count.
bool ClCabReader::Walk()
{
    m_folder = -1;
    for (;;) {
        if (!Enumerate())
            return false;
        if (m_filesLeft == 0)
            return true;
        while (m_filesLeft > 0) {
            // Counted down before processing, because an extraction may change cabinets and load a
            // new m_filesLeft; doing it afterwards would take one file off the new cabinet's
            // count.
            --m_filesLeft;
            if (!ProcessFileEntry())
                return false;
        }
    }
}

// Tells the user where the next file entry is and how many are left; the
// user may change both.
bool ClCabReader::Enumerate()
{
    int32_t position = m_seek(m_hfEntries, 0, kSeekCur);
    if (position < 0)
        return Fail(CABERR_CORRUPT);
    CABNOTIFICATION notification{};
    notification.cb = static_cast<uint32_t>(position);
    // In this notification iFolder carries the number of files left, not a folder index, and cb
    // carries the position of the next entry. Both are read back after the call.
    notification.iFolder = static_cast<uint16_t>(std::min<uint32_t>(m_filesLeft, 0xFFFF));
    notification.setID = Header().SetID();
    notification.iCabinet = Header().ICabinet();
    CABHANDLE answer;
    if (!Notify(CABNOTIFY_ENUMERATE, notification, answer))
        return false;
    m_filesLeft = notification.iFolder;
    if (notification.cb != static_cast<uint32_t>(position) && !SeekTo(m_hfEntries, notification.cb))
        return Fail(CABERR_ABORTED);
    return true;
}

bool ClCabReader::ProcessFileEntry()
{
    uint8_t bytes[CabFileView::kSize];
    if (!ReadExact(m_hfEntries, bytes, sizeof(bytes)) || !ReadName(m_fileName))
        return Fail(CABERR_CORRUPT);
    CabFileView entry{std::span<const uint8_t, CabFileView::kSize>(bytes)};

    CABNOTIFICATION notification{};
    notification.psz1 = m_fileName;
    notification.cb = entry.CbFile();
    notification.psz2 = m_prevCabinet;
    notification.psz3 = m_prevDisk;
    notification.date = entry.Date();
    notification.time = entry.Time();
    notification.attribs = entry.Attribs();
    notification.iFolder = entry.IFolder();
    notification.setID = Header().SetID();
    notification.iCabinet = Header().ICabinet();
    CABHANDLE answer;
    uint16_t iFolder = entry.IFolder();
    // The beginning of such a file lies in an earlier cabinet, so it can only be reported. When
    // its extraction led here, OpenContinuedFolder has already stepped over the entry and it does
    // not show up at this point.
    if (iFolder == CAB_IFOLDER_CONTINUED_FROM_PREV || iFolder == CAB_IFOLDER_CONTINUED_PREV_AND_NEXT)
        return Notify(CABNOTIFY_PARTIAL_FILE, notification, answer);
    if (!Notify(CABNOTIFY_COPY_FILE, notification, answer))
        return false;
    // An answer of 0 skips the file without touching its folder; any other value that passed
    // Notify is the output handle.
    return answer == 0 || Extract(entry, answer);
}

// Takes charge of hf: if the data fails it is closed here, otherwise it is handed back with
// CABNOTIFY_CLOSE_FILE. An empty file goes straight to that notification without opening its
// folder.
bool ClCabReader::Extract(CabFileView entry, CABHANDLE hf)
{
    m_hfOut = hf;
    uint32_t size = entry.CbFile();
    uint32_t offset = entry.UoffFolderStart();
    uint16_t iFolder = entry.IFolder();
    if (size > 0) {
        uint16_t cFolders = Header().CFolders();
        m_fileContinues = iFolder == CAB_IFOLDER_CONTINUED_TO_NEXT || iFolder == CAB_IFOLDER_CONTINUED_PREV_AND_NEXT;
        // A file that runs on into the next cabinet lies in the last folder, index 2 of 3. With no
        // folders the subtraction wraps to 0xFFFFFFFF and fails the range test below.
        uint32_t index = m_fileContinues ? cFolders - 1u : iFolder;
        bool ok = index < cFolders || Fail(CABERR_CORRUPT);
        // This describes the folder that is open now, not the one wanted. A stored block still in
        // the buffer can be copied again, so with m_blockStart at 32768 a file at 40000 needs no
        // restart and one at 30000 does; a decoder cannot go back before m_decodedEnd at all.
        bool compressed = (m_folderCompress & CAB_COMPRESS_MASK) != CAB_COMPRESS_NONE;
        // A file that starts before what the folder has reached makes the
        // folder start again from its first block.
        if (ok && m_folder >= 0 && offset < (compressed ? m_decodedEnd : m_blockStart))
            m_folder = -1;
        if (ok && m_folder != static_cast<int32_t>(index))
            ok = OpenFolder(index);
        if (ok) {
            // Evaluated again because OpenFolder may have switched to a folder with another
            // method.
            compressed = (m_folderCompress & CAB_COMPRESS_MASK) != CAB_COMPRESS_NONE;
            ok = compressed ? ExtractCompressed(offset, size) : ExtractStored(offset, size);
        }
        m_fileContinues = false;
        if (!ok) {
            m_close(hf);
            m_hfOut = -1;
            return false;
        }
    }
    m_hfOut = -1;

    // From here the handle is the user's.
    CABNOTIFICATION notification{};
    notification.psz1 = m_fileName;
    notification.hf = hf;
    notification.date = entry.Date();
    notification.time = entry.Time();
    // The execute bit is removed from attribs and passed in cb instead: 0x60 is reported as
    // attribs 0x20 with cb 1.
    notification.attribs = static_cast<uint16_t>(entry.Attribs() & ~kAttribExecute);
    notification.cb = (entry.Attribs() & kAttribExecute) ? 1 : 0;
    notification.iFolder = iFolder;
    // After a continued file this is the header of the cabinet in which the data ended, while
    // iFolder still comes from the original entry.
    notification.setID = Header().SetID();
    notification.iCabinet = Header().ICabinet();
    CABHANDLE answer;
    if (!Notify(CABNOTIFY_CLOSE_FILE, notification, answer))
        return false;
    // Here 0 means the user could not finish the file, so it is an error rather than a skip.
    return answer != 0 || Fail(CABERR_WRITE);
}

// Copies block by block. With blocks of 32768, a file at 40000 of size 30000 takes 25536 bytes
// from offset 7232 of the second block, then 4464 from the start of the third.
bool ClCabReader::ExtractStored(uint32_t offset, uint32_t size)
{
    uint64_t position = offset;
    uint32_t left = size;
    while (left > 0) {
        // Skips blocks before the file as well as finished ones. ReadBlock never succeeds with
        // m_cbUncomp at 0, so every round moves m_blockStart forward and the loop ends.
        while (position >= m_blockStart + m_cbUncomp) {
            if (!ReadBlock())
                return false;
        }
        uint32_t within = static_cast<uint32_t>(position - m_blockStart);
        uint32_t count = std::min<uint32_t>(m_cbUncomp - within, left);
        if (!WriteOutput(m_input + within, count))
            return false;
        position += count;
        left -= count;
    }
    return true;
}

bool ClCabReader::ExtractCompressed(uint32_t offset, uint32_t size)
{
    switch (m_decoder->Extract(offset, size)) {
    case ClCabDecoder::Ok:
        m_decodedEnd = static_cast<uint64_t>(offset) + size;
        return true;
    // The reader's own error is already recorded; calling Fail here would replace it with a less
    // exact code.
    case ClCabDecoder::SourceFailed:
        return false;
    case ClCabDecoder::NoMemory:
        return Fail(CABERR_NO_MEMORY);
    case ClCabDecoder::Failed:
        break;
    }
    return Fail(CABERR_DECODER);
}

// Leaves m_folder at -1 on any failure, so a half-opened folder is never taken for the current
// one.
bool ClCabReader::OpenFolder(uint32_t index)
{
    m_folder = -1;
    if (m_decoder)
        m_decoder->Reset();
    // With folder entries starting at 60 and 12 bytes each, index 2 lies at 84.
    uint64_t position = m_firstFolderPos + static_cast<uint64_t>(index) * m_cbFolderEntry;
    if (!SeekTo(m_hfData, position) || !ReadExact(m_hfData, m_folderEntry, m_cbFolderEntry))
        return Fail(CABERR_CORRUPT);
    CabFolderView folder{std::span<const uint8_t, CabFolderView::kSize>(m_folderEntry, CabFolderView::kSize)};
    uint16_t typeCompress = folder.TypeCompress();
    // Rejects unknown methods before SwitchCompression asks the decoder class for a buffer size.
    if ((typeCompress & CAB_COMPRESS_MASK) > CAB_COMPRESS_LZX)
        return Fail(CABERR_BAD_COMPRESSION);
    if (!SeekTo(m_hfData, folder.CoffCabStart()))
        return Fail(CABERR_CORRUPT);
    m_blocksLeft = folder.CCFData();
    if (!SwitchCompression(typeCompress))
        return false;
    m_folderCompress = typeCompress;
    // ReadBlock adds m_cbUncomp to m_blockStart before reading, so both must be 0 for the first
    // block to start at offset 0.
    m_blockStart = 0;
    m_cbUncomp = 0;
    m_decodedEnd = 0;
    // Set before the first block: reading it may move to the next cabinet,
    // which makes its folder 0 the current one.
    m_folder = static_cast<int32_t>(index);
    if (!ReadBlock()) {
        m_folder = -1;
        return false;
    }
    return true;
}

// The decoder is made anew only when the compression type changes; a failed
// creation leaves no decoder, so the next folder tries again.
bool ClCabReader::SwitchCompression(uint16_t typeCompress)
{
    // The whole value is compared, window bits included, so the same method with another window
    // size gets a new decoder.
    if (typeCompress == m_typeCompress)
        return true;
    ClCabDecoder::Destroy(m_decoder);
    m_decoder = nullptr;
    m_typeCompress = kNoDecoder;
    uint32_t cbInput = ClCabDecoder::MaxInput(typeCompress);
    if (cbInput != m_cbInputMax || !m_input) {
        if (m_input)
            m_free(m_input);
        m_input = static_cast<uint8_t*>(m_alloc(cbInput));
        m_cbInputMax = m_input ? cbInput : 0;
        if (!m_input)
            return Fail(CABERR_NO_MEMORY);
    }
    // Stored folders need the input buffer but no decoder, so m_decoder stays null for them.
    if ((typeCompress & CAB_COMPRESS_MASK) != CAB_COMPRESS_NONE) {
        m_decoder = ClCabDecoder::Create(typeCompress, this);
        if (!m_decoder)
            return Fail(CABERR_DECODER);
    }
    // Set last, so that every failure above leaves kNoDecoder behind.
    m_typeCompress = typeCompress;
    return true;
}

// Reads the folder's next block into the input buffer, joining a block split
// across cabinets.
bool ClCabReader::ReadBlock()
{
    // The finished block's size moves the start to the next block. Clearing m_cbInput matters too,
    // since ReadBlockPart appends to what is there.
    m_blockStart += m_cbUncomp;
    m_cbUncomp = 0;
    m_cbInput = 0;
    for (;;) {
        if (m_blocksLeft == 0 && !ChangeCabinet())
            return false;
        --m_blocksLeft;
        if (!ReadBlockPart())
            return false;
        CabDataView data{std::span<const uint8_t, CabDataView::kSize>(m_dataHeader, CabDataView::kSize)};
        // A split block has cbUncomp 0 in its first part. For example, 1000 bytes with cbUncomp 0
        // followed by 500 bytes with cbUncomp 32768 in the next cabinet make one block of 1500
        // input bytes. Setting m_blocksLeft to 0 below is what makes the next round change
        // cabinets.
        if (data.CbUncomp() != 0) {
            m_cbUncomp = data.CbUncomp();
            break;
        }
        // The block goes on in the next cabinet.
        m_blocksLeft = 0;
    }
    if (m_cbUncomp > CAB_BLOCK_MAX)
        return Fail(CABERR_CORRUPT);
    // ExtractStored copies m_cbUncomp bytes out of the input buffer, so a stored block must have
    // brought exactly that many.
    if ((m_folderCompress & CAB_COMPRESS_MASK) == CAB_COMPRESS_NONE && m_cbInput != m_cbUncomp)
        return Fail(CABERR_DECODER);
    return true;
}

// One block header and its data, appended to the input buffer and checked.
bool ClCabReader::ReadBlockPart()
{
    if (!ReadExact(m_hfData, m_dataHeader, m_cbDataHeader))
        return Fail(CABERR_CORRUPT);
    CabDataView data{std::span<const uint8_t, CabDataView::kSize>(m_dataHeader, CabDataView::kSize)};
    uint32_t cbData = data.CbData();
    // m_cbInput never exceeds m_cbInputMax, so the subtraction cannot wrap: with 900 of 1000 bytes
    // filled, a part of up to 100 fits.
    if (cbData > m_cbInputMax - m_cbInput)
        return Fail(CABERR_CORRUPT);
    uint8_t* part = m_input + m_cbInput;
    if (!ReadExact(m_hfData, part, cbData))
        return Fail(CABERR_CORRUPT);
    // Each part of a split block carries its own sum, so only the bytes just read are checked, not
    // the joined block.
    if (data.Csum() != 0) {
        uint32_t sum = CabChecksum(std::span<const uint8_t>(part, cbData), 0);
        // Covers cbData, cbUncomp and the reserved bytes behind them; the first 4 bytes are the
        // sum itself. With 6 reserved bytes the header is 14 long and 10 are summed.
        sum = CabChecksum(std::span<const uint8_t>(m_dataHeader + 4, m_cbDataHeader - 4), sum);
        if (sum != data.Csum())
            return Fail(CABERR_CORRUPT);
    }
    m_cbInput += cbData;
    return true;
}

bool ClCabReader::ChangeCabinet()
{
    // A folder that runs out of blocks in a cabinet naming no next one is
    // truncated: asking for a next cabinet would never end.
    if (!(Header().Flags() & CAB_FLAG_NEXT_CABINET) || m_nextCabinet[0] == 0)
        return Fail(CABERR_CORRUPT);
    char nextCabinet[CAB_NAME_MAX];
    char nextDisk[CAB_NAME_MAX];
    // Copies are needed because LogIn clears and refills the member names, while a retry must
    // still offer the cabinet first asked for.
    CopyName(nextCabinet, m_nextCabinet);
    CopyName(nextDisk, m_nextDisk);
    m_expectedSetID = Header().SetID();
    m_expectedICabinet = static_cast<uint16_t>(Header().ICabinet() + 1);

    // A plain & rather than && makes sure the second handle is closed even when closing the first
    // fails. Both are then set to -1 so that neither is closed twice.
    bool closed = (m_close(m_hfEntries) != -1) & (m_close(m_hfData) != -1);
    m_hfEntries = m_hfData = -1;
    if (!closed)
        return Fail(CABERR_CORRUPT);

    for (int attempt = 1;; ++attempt) {
        CABNOTIFICATION notification{};
        notification.psz1 = nextCabinet;
        notification.psz2 = nextDisk;
        notification.psz3 = m_path;
        notification.setID = m_expectedSetID;
        notification.iCabinet = m_expectedICabinet;
        // Tells the user why the previous offer failed; in the first round it is whatever code the
        // error structure already holds.
        notification.fdie = m_error->code;
        CABHANDLE answer;
        if (!Notify(CABNOTIFY_NEXT_CABINET, notification, answer))
            return false;
        // The user may have written another folder into m_path through psz3, and LogIn runs strlen
        // over it.
        m_path[sizeof(m_path) - 1] = 0;
        if (LogIn(nextCabinet, true))
            break;
        // An abort, which can also come from the notification inside LogIn, ends the matter at
        // once. Other failures allow kNextCabinetAttempts offers in total.
        if (m_error->code == CABERR_ABORTED || attempt >= kNextCabinetAttempts)
            return false;
        CloseHandles();
    }
    // The user found a cabinet that fits: an error of an earlier offer is over.
    *m_error = CABERROR{0, 0, 0};
    return OpenContinuedFolder();
}

// The folder goes on as folder 0 of the new cabinet; its first file entry is
// the file that continues into this cabinet, already being walked.
bool ClCabReader::OpenContinuedFolder()
{
    if (Header().CFolders() == 0 || !SeekTo(m_hfData, m_firstFolderPos) ||
        !ReadExact(m_hfData, m_folderEntry, m_cbFolderEntry))
        return Fail(CABERR_CORRUPT);
    CabFolderView folder{std::span<const uint8_t, CabFolderView::kSize>(m_folderEntry, CabFolderView::kSize)};
    // The decoder carries its state across the cabinet boundary, so the continued folder must have
    // exactly the same type, window bits included.
    if (folder.TypeCompress() != m_folderCompress || !SeekTo(m_hfData, folder.CoffCabStart()))
        return Fail(CABERR_CORRUPT);
    m_blocksLeft = folder.CCFData();
    m_folder = 0;
    // Steps over the repeated entry on the entries handle, so that Walk goes on with the file
    // behind it instead of reporting this one as partial.
    if (m_filesLeft > 0) {
        uint8_t bytes[CabFileView::kSize];
        char name[CAB_NAME_MAX];
        if (!ReadExact(m_hfEntries, bytes, sizeof(bytes)) || !ReadName(name))
            return Fail(CABERR_CORRUPT);
        --m_filesLeft;
    }
    return true;
}

// The span points into m_input and holds only until the next ReadNextBlock, which overwrites the
// buffer.
std::span<const uint8_t> ClCabReader::BlockBytes() const { return std::span<const uint8_t>(m_input, m_cbInput); }

uint16_t ClCabReader::BlockUncompressed() const { return m_cbUncomp; }

bool ClCabReader::ReadNextBlock() { return ReadBlock(); }

// m_blocksLeft covers this cabinet only. For a file that goes on in the next one the added 1 keeps
// the result above 0 after the last local block, showing that more data follows.
uint32_t ClCabReader::BlocksAhead() const { return m_blocksLeft + (m_fileContinues ? 1 : 0); }

// Writes to the handle that Extract put into m_hfOut. A short write is a failure, as is a missing
// write callback.
bool ClCabReader::WriteOutput(const uint8_t* bytes, uint32_t count)
{
    if (!m_write || m_write(m_hfOut, bytes, count) != static_cast<int32_t>(count))
        return Fail(CABERR_WRITE);
    return true;
}

// Uses the same allocator as the reader's own buffers and passes its null on unchanged, so the
// caller has to check; blocks go back through Free.
void* ClCabReader::Allocate(uint32_t cb) { return m_alloc(cb); }

void ClCabReader::Free(void* block) { m_free(block); }
