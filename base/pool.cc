/*
 * Hands out memory by moving a pointer through large blocks, opening a new block when the current
 * one runs short. The zeroed entry 0 makes the first request open a block without a special case.
 * Moving a pool passes on the table and leaves the source without one, which GetMem and Release
 * both accept.
 */
#include "base/pool.h"

#include <cstdlib>
#include <new>
#include <utility>

ClPool::ClPool() : ClPool(20, 0x400000) {}

ClPool::ClPool(unsigned blocks, unsigned blockSize) : m_blockSize(blockSize) {
    m_entries = new (std::nothrow) Entry[static_cast<size_t>(blocks) + 1]();
    // Without a table no block can be taken: GetMem answers null.
    m_blocksAllowed = m_entries ? blocks : 0;
}

ClPool::~ClPool() { Release(); }

ClPool::ClPool(ClPool&& other) noexcept
    : m_blocksAllowed(std::exchange(other.m_blocksAllowed, 0)),
      m_blockSize(other.m_blockSize),
      m_entries(std::exchange(other.m_entries, nullptr)),
      m_current(std::exchange(other.m_current, 0)) {}

ClPool& ClPool::operator=(ClPool&& other) noexcept {
    if (this != &other) {
        // The target's own blocks go first, so pieces taken from it become invalid; pieces from
        // other stay valid, as its blocks do not move.
        Release();
        m_blocksAllowed = std::exchange(other.m_blocksAllowed, 0);
        m_blockSize = other.m_blockSize;
        m_entries = std::exchange(other.m_entries, nullptr);
        m_current = std::exchange(other.m_current, 0);
    }
    return *this;
}

void ClPool::Release() {
    if (m_entries) {
        for (DWORD i = 1; i <= m_current; ++i) std::free(m_entries[i].m_block);
        delete[] m_entries;
    }
    m_entries = nullptr;
    m_current = 0;
}

void* ClPool::GetMem(unsigned size) {
    if (!m_entries || size > m_blockSize) return nullptr;
    Entry* entry = &m_entries[m_current];
    // The block test matters for size 0: entry 0 has 0 bytes left, which is not less than 0, yet
    // holds no block. With 100-byte blocks, requests of 60 and 50 use two blocks and abandon 40
    // bytes.
    if (entry->m_left < size || !entry->m_block) {
        if (m_current >= m_blocksAllowed) return nullptr;
        BYTE* block = static_cast<BYTE*>(std::malloc(m_blockSize ? m_blockSize : 1));
        if (!block) return nullptr;
        // The index advances only after the allocation succeeded, so a failure leaves the current
        // block usable for smaller requests.
        entry = &m_entries[++m_current];
        *entry = Entry{block, block, m_blockSize};
    }
    BYTE* piece = entry->m_next;
    entry->m_next += size;
    entry->m_left -= size;
    return piece;
}

void* ClPool::GetMem(int size) {
    if (size < 0) return nullptr;
    return GetMem(static_cast<unsigned>(size));
}
