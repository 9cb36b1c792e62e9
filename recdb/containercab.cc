/*
 * Serves a database's data files read-only out of cabinet blocks, using a mapped directory file to
 * find them. Opening the container maps and decodes that directory, opens the cabinet beside it
 * and readies one reader. A stream then walks the container's mapped directory for its name and
 * keeps the matching entry. Its reads turn the position into a block number, have the container
 * extract that block into the stream's one-block buffer and copy from there. Streams hold a plain
 * pointer to the container, so it has to be open before they open and outlive them.
 */
#include "recdb/containercab.h"

#include <algorithm>
#include <cstring>

#include "base/texthelp.h"
#include "recdb/containerosfile.h"

DB_CAB_CONTAINER::DB_CAB_CONTAINER() = default;

DB_CAB_CONTAINER::~DB_CAB_CONTAINER()
{
    Close();
}

bool DB_CAB_CONTAINER::Open(const char* path, DWORD mode)
{
    Close();
    SetPath(path);
    m_mode = mode;
    if ((mode & kDbWriteBits) || !path)
        return false;
    const std::string cbsPath = path;
    std::string host;
    // Each step runs only if the ones before it succeeded, so the header is decoded only once the
    // view exists.
    bool ok = DbOpenLockedFile(cbsPath, kOsOpenRead, ClOsLockKind::kShared, &m_cbsFile) &&
              DbHostPath(cbsPath, &host) && ClOsEnv::Current().MapFile(host, 0, 0, &m_cbsView) == 0;
    DbCbsHeader header;
    ok = ok && header.Decode(m_cbsView->Data(), m_cbsView->Data() + m_cbsView->Size());
    if (ok) {
        m_blockSize = header.BlockSize();
        m_cabinetName = std::string(header.CabinetName());
        // The cabinet lies beside NAME.CBS: a name with a separator, a drive
        // or no characters would reach elsewhere.
        ok = !m_cabinetName.empty() && m_cabinetName.size() < CAB_NAME_MAX &&
             m_cabinetName.find_first_of("\\/:") == std::string::npos && m_cabinetName != "." &&
             m_cabinetName != "..";
    }
    const size_t cut = cbsPath.find_last_of("\\/");
    ok = ok && cut != std::string::npos;
    if (ok) {
        // The separator stays in the folder: for C:\base\X.CBS the cut is 7 and the folder becomes
        // C:\base\, ready for the cabinet name to be appended.
        m_folder = cbsPath.substr(0, cut + 1);
        for (CabHandle& handle : m_cabinet)
            ok = ok && DbOpenLockedFile(m_folder + m_cabinetName, kOsOpenRead, ClOsLockKind::kShared, &handle.m_file);
    }
    if (ok) {
        m_reader = std::make_unique<ClCabReader>();
        m_error = CABERROR{};
        // The reader is handed the address of m_error, a member, so it must not outlive this
        // object.
        m_reader->SetIo(CabOpen, CabRead, CabWrite, CabClose, CabSeek, &m_error);
        ok = CheckCabinet();
    }
    if (!ok) {
        // Close copes with a half-finished open but forgets the path; restoring it lets GetPath
        // and GetMode still tell what was tried.
        Close();
        SetPath(path);
        m_mode = mode;
    }
    return ok;
}

bool DB_CAB_CONTAINER::Close()
{
    // The reader goes first, while the cabinet handles its callbacks work on still exist.
    m_reader.reset();
    for (CabHandle& handle : m_cabinet) {
        handle.m_file.reset();
        handle.m_position = 0;
    }
    m_cbsView.reset();
    m_cbsFile.reset();
    m_blockSize = 0;
    m_folder.clear();
    m_cabinetName.clear();
    SetPath(nullptr);
    return true;
}

std::unique_ptr<DB_DATA_FILE> DB_CAB_CONTAINER::NewFile(uint32_t param)
{
    return std::make_unique<DB_CAB_STREAM>(this, param);
}

const uint8_t* DB_CAB_CONTAINER::GetDirectoryView() const
{
    return m_cbsView ? m_cbsView->Data() : nullptr;
}

size_t DB_CAB_CONTAINER::GetDirectorySize() const
{
    return m_cbsView ? m_cbsView->Size() : 0;
}

bool DB_CAB_STREAM::Open(const char* name)
{
    Close();
    auto* cab = static_cast<DB_CAB_CONTAINER*>(m_container);
    if (!cab || !name || !*name)
        return false;
    const uint8_t* view = cab->GetDirectoryView();
    if (!view)
        return false;
    const uint8_t* limit = view + cab->GetDirectorySize();
    DbCbsHeader header;
    if (!header.Decode(view, limit))
        return false;
    const uint32_t blockSize = header.BlockSize();
    // Each entry ends strictly after it starts, so the walk ends.
    for (uint64_t offset = header.FirstEntryOffset(); offset < cab->GetDirectorySize();) {
        DbCbsEntry entry;
        // A damaged entry ahead of the wanted one fails the open, even if the name follows later.
        if (!entry.Decode(view, limit, offset, blockSize))
            return false;
        // With duplicate names the first entry wins.
        if (StrCmpIC(std::string(entry.Name()).c_str(), name) == 0) {
            m_entry = entry;
            m_blockSize = blockSize;
            m_block.assign(blockSize, 0);
            m_mode = cab->GetFileMode();
            SetName(name);
            m_open = true;
            return true;
        }
        offset = entry.NextOffset();
    }
    return false;
}

bool DB_CAB_STREAM::Close()
{
    m_open = false;
    m_block.clear();
    m_block.shrink_to_fit();
    m_loadedStart = kNoBlock;
    m_loadedLength = 0;
    m_position = 0;
    ForgetName();
    ClearError();
    return true;
}

uint64_t DB_CAB_STREAM::GetSize()
{
    return m_open ? m_entry.StreamSize() : kDbBadPosition;
}

uint64_t DB_CAB_STREAM::Seek(uint64_t offset)
{
    // The all-ones offset is refused because returning it would look like failure. Offsets past
    // the end are accepted here and fail at the next non-empty read.
    if (!m_open || offset == kDbBadPosition)
        return kDbBadPosition;
    m_position = offset;
    return m_position;
}

bool DB_CAB_STREAM::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    if (done)
        *done = 0;
    return false;
}

bool DB_CAB_STREAM::Read(void* buffer, uint32_t count, uint32_t* done)
{
    if (done)
        *done = 0;
    if (!m_open)
        return false;
    if (count == 0)
        return true;
    const uint64_t size = m_entry.StreamSize();
    if (m_position >= size)
        return false;
    auto* out = static_cast<uint8_t*>(buffer);
    // Clips the request to the stream: with size 10000, position 8192 and count 4096, 1808 bytes
    // are delivered and the read succeeds.
    uint64_t left = std::min<uint64_t>(count, size - m_position);
    uint32_t delivered = 0;
    auto* cab = static_cast<DB_CAB_CONTAINER*>(m_container);
    while (left > 0) {
        const bool inside = m_loadedStart != kNoBlock && m_position >= m_loadedStart &&
                            m_position < m_loadedStart + m_loadedLength;
        if (!inside) {
            // The block number is checked in 64 bits before it is narrowed for the table lookup.
            // With blocks of 32768 bytes, position 40000 gives block 1, loaded start 32768 and
            // copy offset 7232.
            const uint64_t k = m_position / m_blockSize;
            if (k >= m_entry.BlockCount())
                return false;
            // Marked empty before the buffer is overwritten, so a failed extraction cannot leave
            // the old block looking loaded.
            m_loadedStart = kNoBlock;
            // A short block must not leave bytes of the block loaded before.
            std::fill(m_block.begin(), m_block.end(), uint8_t{0});
            uint32_t length = 0;
            if (!cab->ExtractBlock(m_entry.BlockPosition(static_cast<uint32_t>(k)), m_block.data(), &length))
                return false;
            m_loadedStart = k * m_blockSize;
            m_loadedLength = length;
            // Right after a load the position must lie in the block.
            if (m_position >= m_loadedStart + m_loadedLength)
                return false;
        }
        // The position lies inside the loaded block here, so the subtraction cannot wrap and n is
        // at least 1, which makes the loop end.
        const uint64_t n = std::min<uint64_t>(left, m_loadedStart + m_loadedLength - m_position);
        std::memcpy(out + delivered, m_block.data() + (m_position - m_loadedStart), n);
        delivered += static_cast<uint32_t>(n);
        m_position += n;
        left -= n;
        // Updated after each block: if a later block fails, the read returns false, yet the count
        // and the position include the bytes already copied.
        if (done)
            *done = delivered;
    }
    return true;
}
