/*
 * Keeps each block as a heap header, whose address is the handle, plus a separate buffer for the
 * bytes. GlobalAlloc makes both and GlobalFree releases both, so a handle must not go to plain
 * free or delete.
 */
#include "platform/com/hglobal.h"

#include <cstdlib>
#include <cstring>
#include <new>

struct ClGlobalBlock {
    size_t m_size;
    unsigned char* m_bytes;
};

HGLOBAL GlobalAlloc(UINT flags, size_t size)
{
    auto* block = new (std::nothrow) ClGlobalBlock{size, nullptr};
    if (!block)
        return nullptr;
    // One byte at least, so that an empty block still has an address.
    block->m_bytes = static_cast<unsigned char*>((flags & GMEM_ZEROINIT) ? std::calloc(size ? size : 1, 1)
                                                                         : std::malloc(size ? size : 1));
    if (!block->m_bytes) {
        delete block;
        return nullptr;
    }
    return block;
}

size_t GlobalSize(HGLOBAL block)
{
    return block ? block->m_size : 0;
}

void* GlobalLock(HGLOBAL block)
{
    return block ? block->m_bytes : nullptr;
}

BOOL GlobalUnlock(HGLOBAL)
{
    // GlobalLock counts nothing, so FALSE means that no lock remains, not that the call failed.
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (block) {
        std::free(block->m_bytes);
        delete block;
    }
    return nullptr;
}

HGLOBAL GlobalCopyBytes(const void* bytes, size_t size)
{
    // Null bytes give an empty block, so a null return means only that memory ran out.
    if (!bytes)
        size = 0;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (block && size)
        std::memcpy(block->m_bytes, bytes, size);
    return block;
}
