// ClDocIdList: the documents of a folder (or of any ids with their record
// addresses in a folder store) reduced to those the base's attributes
// store knows, optionally one entry per document with its parts merged,
// and ordered by an attribute's sort file.
//
// The address array holds the record addresses in the order of the ids
// sorted ascending; an entry keeps its index into it when other entries
// are removed. Entries order by their order field (unsigned), then by id,
// so documents without a rank (all ones) come last.
//
// Errors: 4400 (the folder's documents could not be listed, or no folder
// has the id) and 4401 (the sort file could not be loaded) in group 4000.
// The attributes store is not owned and must outlive the list. GUI thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "common/model/coord.h"
#include "common/model/docid.h"

class ACCESS_DOC_ATTRIBUTES;
class ACCESS_FOLDER;
class FULL_REF_BOOK_ID;

class ClDocIdList {
public:
    ClDocIdList() = default;
    ClDocIdList(const ClDocIdList&) = delete;
    ClDocIdList& operator=(const ClDocIdList&) = delete;

    // Builds the list from ids and their addresses (parallel arrays);
    // false at once, nothing recorded, when their lengths differ.
    bool Create(ACCESS_DOC_ATTRIBUTES* store, const ClDocIdArr& ids, const DBA_ARRAY& addresses, int merge);
    // From the documents of a folder of folders; false after 4400.
    bool Create(ACCESS_DOC_ATTRIBUTES* store, uint32_t folder, ACCESS_FOLDER* folders, int merge);
    // From the folder with that id in the id's own store; false after 4400.
    bool Create(ACCESS_DOC_ATTRIBUTES* store, const FULL_REF_BOOK_ID& id, int merge);
    // Orders the entries by the sort file of attribute typeId; false
    // after 4401. An empty list is ordered at once.
    bool SetIndex(int typeId);

    // The index of the first entry with that id; 0 also when there is none.
    int GetDocOrder(ClDocId id) const;
    // Entry i's id (i must be valid).
    ClDocId GetDocAt(int i) const { return m_entries[static_cast<size_t>(i)].m_id; }
    int GetDocCount() const { return static_cast<int>(m_entries.size()); }
    // The record addresses; an entry's address is at its address index.
    const DBA_ARRAY& GetHdoc() const { return m_addresses; }

    // Test hooks: entry i's part count (1 plus the parts merged into it)
    // and the record address its address index names.
    uint32_t TestParts(int i) const { return m_entries[static_cast<size_t>(i)].m_parts; }
    uint32_t TestAddress(int i) const { return m_addresses[m_entries[static_cast<size_t>(i)].m_addressIndex]; }

private:
    struct Entry {
        ClDocId m_id;
        uint32_t m_position;      // the index when the list was built
        uint32_t m_order;         // the rank while ordering, then the index
        uint32_t m_addressIndex;  // into m_addresses
        uint32_t m_parts;         // 1 plus the parts merged into this one
    };
    static_assert(sizeof(Entry) == 24, "an entry is 24 bytes");

    std::vector<Entry> m_entries;
    DBA_ARRAY m_addresses;
    ACCESS_DOC_ATTRIBUTES* m_store = nullptr;
};
