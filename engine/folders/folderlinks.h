// The container links of a folder store: from a member of a per-owner
// index back to the owners that index it. Both are kind-2 links
// (DB_LINK_BL with a non-zero flag), opened by a name of the link
// vocabulary that carries the key's number.
//
//   link           from    to      class                  use
//   "FolderFolder" Folder  Folder  INVERT_FOLDER_FOLDER   a folder's parents
//   "FolderField"  Field   Folder  INVERT_FOLDER_FIELD    a document's folders
//                                                         (optional)
//
// Each holds a reference on its database while it lives.
#pragma once

#include <cstdint>

#include "recdb/dblinkclass.h"

class FOLDER_INVERT_LINK : public DB_LINK_BL {
public:
    FOLDER_INVERT_LINK(const char* link, const char* source) : DB_LINK_BL(link, 1), m_source(source) {}

    // Binds on the store with its source type and target "Folder": 0, or
    // -1 after 7230.
    int Create(DB_DATA_BASE* database);
    // The owner at the step (first, next, previous, last as the record
    // database's modes) of the record the link was opened on; 0 at the
    // end, and after 7231 on a failure.
    uint32_t GetParent(int16_t step);
    // Whether the record has an owner other than parent: *failed after 7231.
    bool HasOtherParent(uint32_t parent, bool* failed);
    // Whether parent is one of the record's owners: *failed after 7232.
    bool FindParent(uint32_t parent, bool* failed);

private:
    const char* m_source;
};

class INVERT_FOLDER_FOLDER : public FOLDER_INVERT_LINK {
public:
    INVERT_FOLDER_FOLDER() : FOLDER_INVERT_LINK("FolderFolder", "Folder") {}
};

class INVERT_FOLDER_FIELD : public FOLDER_INVERT_LINK {
public:
    INVERT_FOLDER_FIELD() : FOLDER_INVERT_LINK("FolderField", "Field") {}
};
