// The second packed form: groups of up to seven deltas (layout in coordpack.h).
#include <atomic>
#include <cstdlib>

#include "common/model/coordbuffer.h"
#include "common/model/coordcursor.h"
#include "common/model/coordpack.h"
#include "common/model/inpage.h"

namespace {

BYTE DeltaSize(DWORD delta)
{
    return delta < 0x100 ? 1 : delta < 0x10000 ? 2 : delta < 0x1000000 ? 3 : 4;
}

// Bit of a delta of that size in A and in B.
bool FlagA(BYTE size) { return size == 2 || size == 4; }
bool FlagB(BYTE size) { return size >= 3; }

// Walks the packed list at [begin, limit): its count and byte size, and its
// coordinates into out when out is not null, at most room of them (the
// walk then goes on counting). False when a group runs past limit or has
// no marker.
bool WalkPacked(const BYTE* begin, const BYTE* limit, DWORD* out, DWORD room, DWORD* count, size_t* size)
{
    ClCoordCursor cursor(ClCoordCursor::Form::kSecond, begin, limit);
    DWORD n = 0;
    DWORD value = 0;
    int r = 0;
    while ((r = cursor.Next(&value)) > 0) {
        if (n < room)
            out[n] = value;
        ++n;
    }
    if (r < 0)
        return false;
    *count = n;
    *size = static_cast<size_t>(cursor.Position() - begin);
    return true;
}

// One unpacking, run as a guarded read and run again on Retry.
struct ClUnpackJob {
    const BYTE* m_packed;
    const BYTE* m_limit;
    DWORD** m_buffer;
    DWORD* m_capacity;            // the caller's, or m_ownCapacity
    DWORD m_ownCapacity = 0;      // of a buffer made here for a caller who keeps no capacity
    DWORD m_count = 0;
    size_t m_size = 0;
    bool m_done = false;
};

void RunUnpack(void* context)
{
    auto* job = static_cast<ClUnpackJob*>(context);
    DWORD count = 0;
    size_t size = 0;
    // A buffer with room for the list takes it in one walk; else the walk
    // counts, the buffer grows and a second walk fills it.
    const DWORD room = *job->m_capacity;
    if (!WalkPacked(job->m_packed, job->m_limit, *job->m_buffer, room, &count, &size) || size > 0xFFFFFFFFu)
        return;
    if (count > room) {
        if (!CoordReserveBuffer(count, job->m_buffer, job->m_capacity))
            return;
        // The buffer is the caller's before the next load from a view can fault.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        WalkPacked(job->m_packed, job->m_limit, *job->m_buffer, count, &count, &size);
    }
    job->m_count = count;
    job->m_size = size;
    job->m_done = true;
}

}  // namespace

DWORD CoordPack2(DWORD count, const DWORD* coords, BYTE** packed)
{
    *packed = nullptr;
    if (count > 0 && !coords)
        return 0;
    size_t size = count % kCoordPack2GroupSize == 0 ? 1 : 0;
    DWORD previous = 0;
    for (DWORD first = 0; first < count; first += kCoordPack2GroupSize) {
        bool needB = false;
        size += 1;
        for (DWORD i = first; i < count && i < first + kCoordPack2GroupSize; ++i) {
            const BYTE bytes = DeltaSize(coords[i] - previous);
            previous = coords[i];
            size += bytes;
            needB = needB || FlagB(bytes);
        }
        size += needB ? 2 : 0;
    }
    if (size > 0xFFFFFFFFu)
        return 0;
    auto* out = static_cast<BYTE*>(std::malloc(size));
    if (!out)
        return 0;

    BYTE* p = out;
    previous = 0;
    for (DWORD first = 0; first < count; first += kCoordPack2GroupSize) {
        const DWORD end = count - first < kCoordPack2GroupSize ? count : first + kCoordPack2GroupSize;
        BYTE a = 1;
        BYTE b = 0;
        DWORD prior = previous;
        for (DWORD i = first; i < end; ++i) {
            const BYTE bytes = DeltaSize(coords[i] - prior);
            prior = coords[i];
            a = static_cast<BYTE>((a << 1) | FlagA(bytes));
            b = static_cast<BYTE>((b << 1) | FlagB(bytes));
        }
        if (b != 0) {
            *p++ = kCoordPack2FlagsEscape;
            *p++ = b;
        }
        *p++ = a;
        for (DWORD i = first; i < end; ++i) {
            DWORD delta = coords[i] - previous;
            previous = coords[i];
            for (BYTE k = DeltaSize(delta); k > 0; --k, delta >>= 8)
                *p++ = static_cast<BYTE>(delta);
        }
    }
    if (count % kCoordPack2GroupSize == 0)
        *p++ = kCoordPack2EndGroup;
    *packed = out;
    return static_cast<DWORD>(size);
}

DWORD CoordUnpack2(const BYTE* packed, size_t available, DWORD** buffer, DWORD* capacity, DWORD* consumed)
{
    if (consumed)
        *consumed = 0;
    if (!packed)
        return 0;
    ClUnpackJob job;
    job.m_packed = packed;
    job.m_limit = packed + available;
    job.m_buffer = buffer;
    job.m_capacity = capacity ? capacity : &job.m_ownCapacity;
    if (!OvcGuardedRead(&RunUnpack, &job) || !job.m_done)
        return 0;
    if (consumed)
        *consumed = static_cast<DWORD>(job.m_size);
    return job.m_count;
}
