/*
 * Decodes a compressed folder by letting libmspack read a cabinet that exists only as computed
 * bytes. Extract opens that cabinet on first use, and libmspack then calls back through the
 * ClCabMspackIo functions: reads go to ReadFolderCabinet, which fetches a further block from the
 * source when the current one is used up, and writes go to the source's WriteOutput. Calls into
 * libmspack are wrapped in an ActiveDecoder, because Open and Alloc find their decoder only
 * through t_active. A failure of the source is remembered in m_sourceFailed, so that Extract can
 * tell it from a decoding error.
 */
#include "base/cabdecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <mspack.h>

#include "base/cabformat.h"

namespace {

// The largest compressed block libmspack's cabinet decoder takes in.
constexpr uint32_t kMspackInputMax = CAB_BLOCK_MAX + 6144;

// The two names libmspack opens: the one-folder cabinet and the output.
const char kFolderName[] = "folder";
const char kOutputName[] = "output";

// Allocations carry the source in front of the block, since libmspack's free
// gets no context.
constexpr size_t kAllocHeader = 16;

// libmspack copies the I/O layer by value before its decoders allocate, so
// the layer cannot carry its decoder: the decoder that is calling into
// libmspack on this thread is kept here for the call.
thread_local ClCabDecoder* t_active = nullptr;

// Sets t_active for one scope and puts the former value back, so a decoder used inside another
// decoder's callback on the same thread does not leave the outer one without its entry.
class ActiveDecoder {
public:
    explicit ActiveDecoder(ClCabDecoder* decoder) : m_previous(t_active) { t_active = decoder; }
    ~ActiveDecoder() { t_active = m_previous; }

private:
    ClCabDecoder* m_previous;
};

}  // namespace

// The I/O layer handed to libmspack: files are the virtual cabinet or the
// output, memory is the source's.
struct ClCabMspackIo {
    // What an mspack_file pointer really points to. The owner is stored at open, so reads and
    // writes do not depend on t_active.
    struct File {
        ClCabDecoder* owner;
        bool output;
        int64_t position;
    };

    static File* AsFile(mspack_file* file) { return reinterpret_cast<File*>(file); }

    static mspack_file* Open(mspack_system*, const char* name, int)
    {
        ClCabDecoder* owner = t_active;
        if (!owner)
            return nullptr;
        bool output = std::strcmp(name, kOutputName) == 0;
        if (!output && std::strcmp(name, kFolderName) != 0)
            return nullptr;
        File* file = static_cast<File*>(Alloc(nullptr, sizeof(File)));
        if (!file)
            return nullptr;
        *file = File{owner, output, 0};
        return reinterpret_cast<mspack_file*>(file);
    }
    static void Close(mspack_file* file) { Free(file); }
    static int Read(mspack_file* file, void* buffer, int bytes)
    {
        File* f = AsFile(file);
        // The output can only be written and the virtual cabinet only read; -1 tells libmspack the
        // call failed.
        if (f->output || bytes < 0)
            return -1;
        // A failed read returns -1 and leaves the position where it was.
        int done = f->owner->ReadFolderCabinet(f->position, static_cast<uint8_t*>(buffer), bytes);
        if (done > 0)
            f->position += done;
        return done;
    }
    static int Write(mspack_file* file, void* buffer, int bytes)
    {
        File* f = AsFile(file);
        if (!f->output || bytes < 0)
            return -1;
        if (!f->owner->m_source->WriteOutput(static_cast<const uint8_t*>(buffer), static_cast<uint32_t>(bytes))) {
            f->owner->m_sourceFailed = true;
            return -1;
        }
        return bytes;
    }
    static int Seek(mspack_file* file, off_t offset, int mode)
    {
        File* f = AsFile(file);
        // A seek from the end gets base -1 and is refused, since the length of the block stream is
        // not known ahead. Targets past the current block are accepted here and come out as a
        // short read later.
        int64_t base = mode == MSPACK_SYS_SEEK_START ? 0 : mode == MSPACK_SYS_SEEK_CUR ? f->position : -1;
        if (base < 0 || base + offset < 0)
            return -1;
        f->position = base + offset;
        return 0;
    }
    static off_t Tell(mspack_file* file) { return static_cast<off_t>(AsFile(file)->position); }
    static void Message(mspack_file*, const char*, ...) {}
    static void* Alloc(mspack_system*, size_t bytes)
    {
        if (!t_active)
            return nullptr;
        ClCabBlockSource* source = t_active->m_source;
        // Keeps the sum with the header within the 32-bit count that Allocate takes.
        if (bytes > UINT32_MAX - kAllocHeader)
            return nullptr;
        auto* block = static_cast<uint8_t*>(source->Allocate(static_cast<uint32_t>(bytes + kAllocHeader)));
        if (!block)
            return nullptr;
        // The source pointer fills the start of the 16 header bytes. The full 16 are skipped so
        // that the returned address keeps the source's alignment up to that size.
        std::memcpy(block, &source, sizeof(source));
        return block + kAllocHeader;
    }
    static void Free(void* pointer)
    {
        if (!pointer)
            return;
        // Steps back to the address the source handed out; only that one may go to its Free.
        uint8_t* block = static_cast<uint8_t*>(pointer) - kAllocHeader;
        ClCabBlockSource* source;
        std::memcpy(&source, block, sizeof(source));
        source->Free(block);
    }
    // libmspack passes the origin first, memmove wants the destination first.
    static void Copy(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }
};

struct ClCabMspackSystem : mspack_system {};

uint32_t ClCabDecoder::MaxInput(uint16_t typeCompress)
{
    return (typeCompress & CAB_COMPRESS_MASK) == CAB_COMPRESS_NONE ? CAB_BLOCK_MAX : kMspackInputMax;
}

ClCabDecoder* ClCabDecoder::Create(uint16_t typeCompress, ClCabBlockSource* source)
{
    // The window sizes the methods define; libmspack would report others as
    // a shortage of memory.
    uint16_t method = typeCompress & CAB_COMPRESS_MASK;
    // The window exponent sits in bits 8 to 12: 0x1503 gives 0x15, which is 21, the largest
    // accepted, while 0x1603 gives 22 and is refused before anything is allocated.
    uint16_t window = (typeCompress >> 8) & 0x1F;
    bool valid = method == CAB_COMPRESS_MSZIP || (method == CAB_COMPRESS_QUANTUM && window >= 10 && window <= 21) ||
                 (method == CAB_COMPRESS_LZX && window >= 15 && window <= 21);
    if (!valid)
        return nullptr;
    int selftest;
    // Checks that the library and this code agree on the size of off_t, which the seek and tell
    // callbacks exchange.
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest != MSPACK_ERR_OK)
        return nullptr;
    void* memory = source->Allocate(sizeof(ClCabDecoder));
    if (!memory)
        return nullptr;
    // The object lives in the source's memory, so it must be ended with Destroy and not with
    // delete.
    auto* decoder = new (memory) ClCabDecoder(typeCompress, source);
    void* systemMemory = source->Allocate(sizeof(ClCabMspackSystem));
    if (systemMemory) {
        auto* system = new (systemMemory) ClCabMspackSystem();
        system->open = &ClCabMspackIo::Open;
        system->close = &ClCabMspackIo::Close;
        system->read = &ClCabMspackIo::Read;
        system->write = &ClCabMspackIo::Write;
        system->seek = &ClCabMspackIo::Seek;
        system->tell = &ClCabMspackIo::Tell;
        system->message = &ClCabMspackIo::Message;
        system->alloc = &ClCabMspackIo::Alloc;
        system->free = &ClCabMspackIo::Free;
        system->copy = &ClCabMspackIo::Copy;
        system->null_ptr = nullptr;
        decoder->m_system = system;
        // Creating the decompressor already allocates through Alloc, which returns null when no
        // decoder is active.
        ActiveDecoder active(decoder);
        decoder->m_cabd = mspack_create_cab_decompressor(system);
    }
    // m_cabd is also still null when the system block could not be allocated, so this one test
    // covers both failures. Destroy copes with the half-made decoder.
    if (!decoder->m_cabd) {
        Destroy(decoder);
        return nullptr;
    }
    return decoder;
}

void ClCabDecoder::Destroy(ClCabDecoder* decoder)
{
    if (!decoder)
        return;
    // Read before the destructor runs, since the member may not be used afterwards and the memory
    // still has to be given back.
    ClCabBlockSource* source = decoder->m_source;
    decoder->~ClCabDecoder();
    source->Free(decoder);
}

ClCabDecoder::ClCabDecoder(uint16_t typeCompress, ClCabBlockSource* source)
    : m_typeCompress(typeCompress), m_source(source)
{
    std::memset(m_image, 0, sizeof(m_image));
    std::memset(m_blockHeader, 0, sizeof(m_blockHeader));
}

ClCabDecoder::~ClCabDecoder()
{
    ActiveDecoder active(this);
    // The order matters: the cabinet is closed while m_cabd exists, and m_system goes last because
    // libmspack releases its memory through those functions.
    Reset();
    if (m_cabd)
        mspack_destroy_cab_decompressor(m_cabd);
    if (m_system) {
        m_system->~ClCabMspackSystem();
        m_source->Free(m_system);
    }
}

void ClCabDecoder::Reset()
{
    // Closing the cabinet also drops libmspack's decoding state of its folder.
    ActiveDecoder active(this);
    // On a decoder whose creation failed there is no open cabinet, so the null m_cabd is not
    // touched.
    if (m_folderCabinet)
        m_cabd->close(m_cabd, m_folderCabinet);
    m_folderCabinet = nullptr;
    m_blocksServed = 0;
    m_sourceFailed = false;
}

// Lays out the virtual cabinet's header part and opens it on the source's current block. The
// image, m_feedStart and the block header must be ready before the open call, which reads them
// through ReadFolderCabinet.
bool ClCabDecoder::OpenFolder()
{
    constexpr uint32_t kFolderAt = CabHeaderView::kSize;
    constexpr uint32_t kFileAt = kFolderAt + CabFolderView::kSize;
    uint32_t blocks = 1 + m_source->BlocksAhead();

    CabHeaderFields fields;
    fields.cbCabinet = kDataStart;
    fields.coffFiles = kFileAt;
    fields.cFolders = 1;
    fields.cFiles = 1;
    std::memset(m_image, 0, sizeof(m_image));
    CabWriteHeader(fields, std::span<uint8_t, CabHeaderView::kSize>(m_image, CabHeaderView::kSize));
    // The field holds 16 bits, so a folder of 70000 blocks is written as 65535 here and gets its
    // real count after the open.
    CabWriteFolder(kDataStart, static_cast<uint16_t>(blocks > 0xFFFF ? 0xFFFF : blocks), m_typeCompress,
                   std::span<uint8_t, CabFolderView::kSize>(m_image + kFolderAt, CabFolderView::kSize));
    CabWriteFile(0, 0, 0, 0, 0, 0, std::span<uint8_t, CabFileView::kSize>(m_image + kFileAt, CabFileView::kSize));
    // A one-letter file name; the zeroed image supplies its terminator.
    m_image[kFileAt + CabFileView::kSize] = 'x';

    m_feedStart = kDataStart;
    SetBlockHeader();
    m_blocksServed = 1;
    m_sourceFailed = false;
    ActiveDecoder active(this);
    m_folderCabinet = m_cabd->open(m_cabd, kFolderName);
    if (!m_folderCabinet || !m_folderCabinet->folders)
        return false;
    // The block count may pass the 16-bit field when a folder goes on into
    // the next cabinet; libmspack reads it from here as it decodes.
    m_folderCabinet->folders->num_blocks = blocks;
    return true;
}

// Must run after each change of the source's block, so that the header's sizes match the bytes
// served behind it.
void ClCabDecoder::SetBlockHeader()
{
    CabWriteData(0, static_cast<uint16_t>(m_source->BlockBytes().size()), m_source->BlockUncompressed(),
                 std::span<uint8_t, CabDataView::kSize>(m_blockHeader, CabDataView::kSize));
}

bool ClCabDecoder::ServeNextBlock()
{
    // Taken before ReadNextBlock, which replaces the block whose size is needed. With a first
    // block of 1000 bytes at 320 and its 8-byte header, the next block starts at 1328.
    int64_t end = m_feedStart + CabDataView::kSize + static_cast<int64_t>(m_source->BlockBytes().size());
    if (!m_source->ReadNextBlock()) {
        m_sourceFailed = true;
        return false;
    }
    m_feedStart = end;
    SetBlockHeader();
    ++m_blocksServed;
    // Recounted at each block, as the source's answer can change when the folder goes on into
    // another cabinet. With 3 blocks served and 2 ahead the count is 5.
    m_folderCabinet->folders->num_blocks = m_blocksServed + m_source->BlocksAhead();
    return true;
}

// Fills the buffer piece by piece, as one read may cross the image, a block header, block data and
// the following block. Returns fewer bytes when the position is outside what can be served, and -1
// when the source fails, even if part of the buffer was filled.
int ClCabDecoder::ReadFolderCabinet(int64_t position, uint8_t* buffer, int bytes)
{
    int done = 0;
    while (done < bytes) {
        int64_t at = position + done;
        int want = bytes - done;
        if (at < kDataStart) {
            int n = static_cast<int>(std::min<int64_t>(want, kDataStart - at));
            std::memcpy(buffer + done, m_image + at, static_cast<size_t>(n));
            done += n;
            continue;
        }
        std::span<const uint8_t> data = m_source->BlockBytes();
        int64_t end = m_feedStart + CabDataView::kSize + static_cast<int64_t>(data.size());
        // While libmspack is still opening the cabinet m_folderCabinet is null, so reading ahead
        // at that time ends at the first block and does not use it up.
        if (at == end && m_folderCabinet) {
            if (!ServeNextBlock())
                return -1;
            // Goes round again to fetch the new block's bytes and bounds; those held in data and
            // end belong to the old one.
            continue;
        }
        // Only the block being served can be read: the stream never goes back.
        if (at < m_feedStart || at >= end)
            return done;
        int64_t within = at - m_feedStart;
        int n;
        if (within < CabDataView::kSize) {
            n = static_cast<int>(std::min<int64_t>(want, CabDataView::kSize - within));
            std::memcpy(buffer + done, m_blockHeader + within, static_cast<size_t>(n));
        } else {
            // For a block at 320 with 1000 data bytes, position 428 is 108 into the block and 100
            // into its data, so at most 900 bytes are copied in this pass.
            int64_t dataAt = within - CabDataView::kSize;
            n = static_cast<int>(std::min<int64_t>(want, static_cast<int64_t>(data.size()) - dataAt));
            std::memcpy(buffer + done, data.data() + dataAt, static_cast<size_t>(n));
        }
        done += n;
    }
    return done;
}

ClCabDecoder::Result ClCabDecoder::Extract(uint32_t offset, uint32_t length)
{
    if (!m_folderCabinet && !OpenFolder())
        return m_sourceFailed ? SourceFailed : Failed;
    char name[] = "x";
    // The file is described here and not taken from the image, whose own entry has length 0. Only
    // the range and the folder link matter to the decoding.
    mscabd_file file{};
    file.filename = name;
    file.length = length;
    file.offset = offset;
    file.folder = m_folderCabinet->folders;
    ActiveDecoder active(this);
    int error = m_cabd->extract(m_cabd, &file, kOutputName);
    if (error == MSPACK_ERR_OK)
        return Ok;
    // Tested before the error code, because libmspack sees a failed source merely as a read or
    // write error of its own.
    if (m_sourceFailed)
        return SourceFailed;
    return error == MSPACK_ERR_NOMEMORY ? NoMemory : Failed;
}
