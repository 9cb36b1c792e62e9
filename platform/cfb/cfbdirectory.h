// The directory of a compound file held in memory: every entry decoded,
// each storage with the list of its children.
//
// The red-black trees of the file are read once at Load and written anew by
// Serialize; in between the children are plain lists, so that adding,
// removing and renaming never rebalance anything. Entry 0 is the root.
// A removed entry's slot is reused by the next Add; its incarnation grows
// so that an object still holding the old slot can tell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cfb/cfbdirentry.h"
#include "platform/cfb/cfbheader.h"
#include "platform/win/hresult.h"

struct ClCfbEntry {
    std::u16string m_name;
    uint8_t m_type = kCfbTypeUnused;
    CLSID m_clsid{};
    uint32_t m_stateBits = 0;
    uint64_t m_ctime = 0;
    uint64_t m_mtime = 0;
    uint32_t m_start = kCfbEndOfChain;
    uint64_t m_size = 0;
    uint32_t m_parent = kCfbNoStream;
    std::vector<uint32_t> m_children;  // storages and the root only
    uint32_t m_incarnation = 0;

    bool IsStorage() const { return m_type == kCfbTypeStorage || m_type == kCfbTypeRoot; }
};

class ClCfbDirectory {
public:
    // A directory that holds only an empty root.
    void InitEmpty();
    // Decodes the entries in [begin, limit) (a whole number of entries).
    // STG_E_DOCFILECORRUPT for a missing root, a cycle, an entry reached
    // twice, a bad name or type, or two children of one name.
    [[nodiscard]] HRESULT Load(const uint8_t* begin, const uint8_t* limit);
    // The entries with fresh balanced trees, padded with unused entries to a
    // whole number of sectors.
    std::vector<uint8_t> Serialize() const;

    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    ClCfbEntry& At(uint32_t index) { return m_entries[index]; }
    const ClCfbEntry& At(uint32_t index) const { return m_entries[index]; }

    // The child of storage with that name (format order), or kCfbNoStream.
    uint32_t Find(uint32_t storage, std::u16string_view name) const;
    // A new child of storage; the name must be valid and not present.
    uint32_t Add(uint32_t storage, std::u16string_view name, uint8_t type);
    // Detaches entry (which must have no children left) and frees its slot.
    void Remove(uint32_t entry);
    // Gives entry a new name (valid, not present among its siblings).
    void Rename(uint32_t entry, std::u16string_view name);

private:
    void InsertChild(uint32_t storage, uint32_t entry);
    uint32_t BuildTree(std::vector<uint8_t>& bytes, const std::vector<uint32_t>& sorted, size_t lo, size_t hi,
                       uint32_t depth, uint32_t redDepth) const;

    std::vector<ClCfbEntry> m_entries;
};
