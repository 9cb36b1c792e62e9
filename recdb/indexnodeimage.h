// An index node rebuilt as flat bytes while the tree changes: its level,
// its entries back to back and where each starts. An insertion or a split
// below may make it longer than a node record may be (recdb/indexnode.h):
// by one entry more than a node holds and two key images more than its
// bytes, the most that one change of a node adds before it is split. It is
// then cut into two records straight from these bytes. Nothing is
// allocated; the owner keeps one per tree update.
#pragma once

#include <array>
#include <cstdint>

#include "recdb/indexkey.h"
#include "recdb/indexnode.h"
#include "recdb/indexnodeio.h"

class IdxNodeImage {
public:
    void Start(uint8_t level)
    {
        m_level = level;
        m_count = 0;
        m_offsets[0] = 0;
    }
    // Appends one entry; false (nothing appended) when the image is full.
    [[nodiscard]] bool Append(const uint8_t* entry, uint32_t length);
    // Appends entries [from, to) of a fixed node, in one copy.
    [[nodiscard]] bool Append(const IdxFixedNode& node, uint32_t from, uint32_t to);
    // Starts the image over with the entries of a decoded node.
    [[nodiscard]] bool Assign(const IDX_NODE& node);

    uint8_t Level() const { return m_level; }
    uint32_t Count() const { return m_count; }
    const uint8_t* Entry(uint32_t i) const { return m_bytes.data() + m_offsets[i]; }
    uint32_t EntryLength(uint32_t i) const { return m_offsets[i + 1] - m_offsets[i]; }

    // The record length entries [from, to) take as one node: 5 + K + n.
    uint32_t RecordLength(uint32_t from, uint32_t to) const
    {
        return kIdxNodeHeader + (m_offsets[to] - m_offsets[from]) + (to - from);
    }
    uint32_t RecordLength() const { return RecordLength(0, m_count); }
    // Writes entries [from, to) as a node record of RecordLength(from, to)
    // bytes at out.
    void Encode(uint32_t from, uint32_t to, uint8_t* out) const;

private:
    static constexpr uint32_t kMaxEntries = kIdxMaxEntries + 1;
    static constexpr uint32_t kMaxBytes = kIdxNodeLimit + 2 * kIdxMaxKeyImage;

    uint8_t m_level = 0;
    uint32_t m_count = 0;
    std::array<uint16_t, kMaxEntries + 1> m_offsets{};
    std::array<uint8_t, kMaxBytes> m_bytes;
};
