// The first packed form: blocks of 65,536 coordinates (layout in coordpack.h).
#include "common/model/coordpack.h"

#include <cstdlib>

#include "common/model/coordbuffer.h"
#include "common/model/coordcursor.h"
#include "platform/win/lebytes.h"

namespace {

// The packed list at [begin, limit): its coordinate count and byte size.
// False when a block count or value runs past limit.
bool WalkPacked(const BYTE* begin, const BYTE* limit, DWORD* total, size_t* size)
{
    const BYTE* p = begin;
    // The room left is compared as a byte difference, so no pointer past limit has to be formed to
    // make the test.
    if (limit - p < static_cast<ptrdiff_t>(kCoordPackWordSize))
        return false;
    const DWORD blocks = LeLoad16(p);
    p += kCoordPackWordSize;
    DWORD count = 0;
    for (DWORD b = 0; b < blocks; ++b) {
        if (limit - p < static_cast<ptrdiff_t>(kCoordPackWordSize))
            return false;
        const DWORD inBlock = LeLoad16(p);
        p += kCoordPackWordSize;
        // Dividing the bytes left gives the whole words available: with 5 bytes left, a block
        // count of 3 fails because only 2 fit.
        if (static_cast<size_t>(limit - p) / kCoordPackWordSize < inBlock)
            return false;
        p += kCoordPackWordSize * inBlock;
        count += inBlock;
    }
    *total = count;
    *size = static_cast<size_t>(p - begin);
    return true;
}

// Whether the list can be written in this form: ascending, below the
// limit, at most 65,535 values per block.
bool FitsForm(DWORD count, const DWORD* coords)
{
    DWORD inBlock = 0;
    for (DWORD i = 0; i < count; ++i) {
        // A coordinate at the limit has upper half 0xFFFF, which would need 65,536 blocks, one
        // more than the leading 16-bit word can say.
        if (coords[i] >= kCoordPackLimit)
            return false;
        if (i > 0 && coords[i] < coords[i - 1])
            return false;
        // Counts the run of values sharing an upper half and starts again at 1 when it changes.
        // Equal neighbours pass, so duplicates are kept.
        inBlock = (i > 0 && coords[i] >> 16 == coords[i - 1] >> 16) ? inBlock + 1 : 1;
        if (inBlock > 0xFFFF)
            return false;
    }
    return true;
}

}  // namespace

DWORD CoordPack(DWORD count, const DWORD* coords, WORD** packed)
{
    *packed = nullptr;
    if ((count > 0 && !coords) || !FitsForm(count, coords))
        return 0;
    // The list ascends, so its last value names the highest block: {5, 0x20001} needs 3 blocks and
    // 2 * (3 + 2 + 1) = 12 bytes.
    const DWORD blocks = count == 0 ? 0 : (coords[count - 1] >> 16) + 1;
    const size_t size = kCoordPackWordSize * (static_cast<size_t>(blocks) + count + 1);
    if (size > 0xFFFFFFFFu)
        return 0;
    auto* out = static_cast<BYTE*>(std::malloc(size));
    if (!out)
        return 0;
    BYTE* p = out;
    LeStore16(p, static_cast<WORD>(blocks));
    p += kCoordPackWordSize;
    DWORD i = 0;
    for (DWORD b = 0; b < blocks; ++b) {
        // The block's count is known only after its values are written, so its word is reserved
        // here and filled in below.
        BYTE* counter = p;
        p += kCoordPackWordSize;
        WORD inBlock = 0;
        // i carries on from block to block; a block that matches nothing leaves only its 0 count.
        for (; i < count && coords[i] >> 16 == b; ++i, ++inBlock) {
            LeStore16(p, static_cast<WORD>(coords[i]));
            p += kCoordPackWordSize;
        }
        LeStore16(counter, inBlock);
    }
    *packed = reinterpret_cast<WORD*>(out);
    return static_cast<DWORD>(size);
}

DWORD CoordUnpack(const BYTE* packed, size_t available, DWORD** buffer, DWORD* capacity, DWORD* consumed)
{
    if (consumed)
        *consumed = 0;
    DWORD total = 0;
    size_t size = 0;
    // The whole list is checked before the caller's buffer is touched, and its size must fit the
    // DWORD reported in consumed.
    if (!packed || !WalkPacked(packed, packed + available, &total, &size) || size > 0xFFFFFFFFu)
        return 0;
    if (!CoordReserveBuffer(total, buffer, capacity))
        return 0;
    ClCoordCursor cursor(ClCoordCursor::Form::kFirst, packed, packed + size);
    DWORD n = 0;
    DWORD value = 0;
    // No bound is tested here: the buffer was reserved for total values, so the cursor must yield
    // no more than the walk counted.
    while (cursor.Next(&value) > 0)
        (*buffer)[n++] = value;
    if (consumed)
        *consumed = static_cast<DWORD>(size);
    return total;
}
