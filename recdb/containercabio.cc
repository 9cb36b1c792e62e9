// The cabinet container's extraction: the reader's file callbacks and
// notification handler. The callbacks carry no user data, so the container
// that is extracting is the thread's current one for the duration of
// ExtractBlock.
#include <algorithm>
#include <cstring>

#include "recdb/containercab.h"

namespace {

thread_local DB_CAB_CONTAINER* t_extracting = nullptr;

class ExtractingScope {
public:
    explicit ExtractingScope(DB_CAB_CONTAINER* container) : m_previous(t_extracting) { t_extracting = container; }
    ~ExtractingScope() { t_extracting = m_previous; }

private:
    DB_CAB_CONTAINER* m_previous;
};

}  // namespace

bool DB_CAB_CONTAINER::ExtractBlock(uint32_t position, uint8_t* destination, uint32_t* length)
{
    *length = 0;
    if (!m_reader)
        return false;
    m_position = position;
    m_destination = destination;
    m_written = 0;
    m_copied = false;
    m_tooLarge = false;
    m_redirected = 0;
    ExtractingScope scope(this);
    // The reader's two open requests receive the cabinet handles; the name
    // and path only satisfy its interface.
    const BOOL ok = m_reader->Copy(m_cabinetName.c_str(), "", 0, CabNotify, this);
    m_destination = nullptr;
    if (!ok || !m_copied || m_tooLarge)
        return false;
    *length = m_written;
    return true;
}

DB_CAB_CONTAINER::CabHandle* DB_CAB_CONTAINER::AsCabHandle(CABHANDLE hf)
{
    DB_CAB_CONTAINER* self = t_extracting;
    if (!self)
        return nullptr;
    for (CabHandle& handle : self->m_cabinet) {
        if (reinterpret_cast<CABHANDLE>(&handle) == hf)
            return &handle;
    }
    return nullptr;
}

bool DB_CAB_CONTAINER::CheckCabinet()
{
    ExtractingScope scope(this);
    m_cabinet[0].m_position = 0;
    return m_reader->IsCabinet(reinterpret_cast<CABHANDLE>(&m_cabinet[0]), nullptr) == 1;
}

// The first two opens of an extraction receive the cabinet handles, moved
// to the start. A third would be a following cabinet: a database's blocks
// all lie in its one cabinet, so that is refused.
CABHANDLE DB_CAB_CONTAINER::CabOpen(const char* name, int flags, int mode)
{
    DB_CAB_CONTAINER* self = t_extracting;
    if (!self || self->m_redirected >= 2)
        return -1;
    CabHandle& handle = self->m_cabinet[self->m_redirected++];
    handle.m_position = 0;
    return reinterpret_cast<CABHANDLE>(&handle);
}

// A read from offset 0 shows 'M' as the first byte, so that an "OSCF"
// cabinet reads as an "MSCF" one.
int32_t DB_CAB_CONTAINER::CabRead(CABHANDLE hf, void* buffer, uint32_t cb)
{
    CabHandle* handle = AsCabHandle(hf);
    if (!handle || !handle->m_file || cb > INT32_MAX)
        return -1;
    size_t done = 0;
    if (handle->m_file->ReadAt(handle->m_position, buffer, cb, &done) != 0)
        return -1;
    if (handle->m_position == 0 && done > 0)
        static_cast<uint8_t*>(buffer)[0] = 'M';
    handle->m_position += done;
    return static_cast<int32_t>(done);
}

// Only the output handle is written: the block's bytes go to the
// destination, and never past one block.
int32_t DB_CAB_CONTAINER::CabWrite(CABHANDLE hf, const void* buffer, uint32_t cb)
{
    DB_CAB_CONTAINER* self = t_extracting;
    if (!self || hf != self->OutputHandle() || !self->m_destination || cb > INT32_MAX)
        return -1;
    if (cb > self->m_blockSize - self->m_written) {
        self->m_tooLarge = true;
        return -1;
    }
    std::memcpy(self->m_destination + self->m_written, buffer, cb);
    self->m_written += cb;
    return static_cast<int32_t>(cb);
}

// The handles stay open for the next block.
int DB_CAB_CONTAINER::CabClose(CABHANDLE hf)
{
    return 0;
}

int32_t DB_CAB_CONTAINER::CabSeek(CABHANDLE hf, int32_t distance, int origin)
{
    CabHandle* handle = AsCabHandle(hf);
    if (!handle || !handle->m_file)
        return -1;
    int64_t base = 0;
    if (origin == 1) {
        base = static_cast<int64_t>(handle->m_position);
    } else if (origin == 2) {
        uint64_t size = 0;
        if (handle->m_file->GetSize(&size) != 0)
            return -1;
        base = static_cast<int64_t>(size);
    } else if (origin != 0) {
        return -1;
    }
    const int64_t target = base + distance;
    if (target < 0 || target > INT32_MAX)
        return -1;
    handle->m_position = static_cast<uint64_t>(target);
    return static_cast<int32_t>(target);
}

CABHANDLE DB_CAB_CONTAINER::CabNotify(int type, CABNOTIFICATION* notification)
{
    auto* self = static_cast<DB_CAB_CONTAINER*>(notification->pv);
    switch (type) {
    case CABNOTIFY_COPY_FILE:
        // Only the one file at the stored position is copied.
        if (self->m_copied)
            return -1;
        self->m_copied = true;
        if (notification->cb > self->m_blockSize) {
            self->m_tooLarge = true;
            return -1;
        }
        return self->OutputHandle();
    case CABNOTIFY_CLOSE_FILE:
        notification->cb = 0;
        return 1;
    case CABNOTIFY_PARTIAL_FILE:
    case CABNOTIFY_NEXT_CABINET:
    case CABNOTIFY_ENUMERATE:
        // Before the copy: go straight to the block's file entry and take
        // one file; after it: no more files.
        if (!self->m_copied) {
            notification->cb = self->m_position;
            notification->iFolder = 1;
        } else {
            notification->iFolder = 0;
        }
        return 0;
    default:
        return 0;
    }
}
