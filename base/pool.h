// ClPool: a pool of large blocks from which memory is handed out in pieces
// and never returned singly; everything goes back when the pool is destroyed.
//
// Entry 0 of the block table stays empty; blocks take entries 1 to the number
// allowed, one after the other. A request that no longer fits in the current
// block opens the next entry with a fresh block; what was left in the old
// block is abandoned. Pieces are handed out exactly as requested (no
// alignment is added); callers that need alignment round their sizes.
//
// A pool owns its blocks, so it cannot be copied (a copy sharing the blocks
// would free them twice); it can be moved.
#pragma once

#include "platform/win/types.h"

class ClPool {
public:
    // 20 blocks of 4 MiB, the size used for arrays of pools.
    ClPool();
    ClPool(unsigned blocks, unsigned blockSize);
    virtual ~ClPool();

    ClPool(const ClPool&) = delete;
    ClPool& operator=(const ClPool&) = delete;
    ClPool(ClPool&& other) noexcept;
    ClPool& operator=(ClPool&& other) noexcept;

    // size bytes from the current block, or from a new block in the next
    // entry when the current one has fewer than size bytes left. Null when
    // every block allowed is in use, a block cannot be allocated, or size
    // exceeds the block size.
    void* GetMem(unsigned size);
    // Forwards to GetMem(unsigned); a negative size gives null.
    void* GetMem(int size);

    unsigned GetBlockSize() const { return m_blockSize; }
    // The number of blocks taken so far (the current entry's index).
    unsigned TestBlocksInUse() const { return m_current; }

private:
    struct Entry {
        BYTE* m_block;
        BYTE* m_next;    // the next free byte of the block
        DWORD m_left;    // bytes left after m_next
    };

    void Release();

    DWORD m_blocksAllowed = 0;
    DWORD m_blockSize = 0;
    Entry* m_entries = nullptr;  // m_blocksAllowed + 1 entries; entry 0 stays empty
    DWORD m_current = 0;
};
