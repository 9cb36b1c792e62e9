// The indexes of a folder store. Each is a per-owner index: one tree per
// owner record, of members of one type, ordered by the key.
//
//   index                    owner   members  key
//   "SysFolder2Name"         SYSTEM  Folder   "FolderName"   (every folder)
//   "SysFolder2ID"           SYSTEM  Folder   "FolderID"     (every folder)
//   "FolderFolder"           Folder  Folder   "FolderName"   (sub-folders)
//   "FolderField"            Folder  Field    document id    (documents held
//                                                            directly; optional)
//   "GrandParentFolderField" Folder  Field    document id    (documents held by
//                                                            the folder or below)
//
// Name keys go through DB_NAME_FIELD, so a name is normalised the same
// way as the stored one before it is looked up. The document indexes are
// document streams (SEARCH_CON) like the store's "SysField".
//
// The objects hold references on their database while they live; their
// owner (FOLDER_DATA_BASE, PARENT_FOLDER, or whoever a stream is handed
// to) deletes them before the database is destroyed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/store/docindex.h"
#include "engine/folders/namefield.h"
#include "engine/store/refbookid.h"
#include "recdb/dbindexclass.h"

class FOLDER_DATA_BASE;
class FOLDER_RECORD;

// The record database's step modes of GetRec and of links.
enum FOLDER_STEP : int16_t { kFldrStepNext = 1, kFldrStepPrev = 2, kFldrStepFirst = 3, kFldrStepLast = 4 };
// The search modes of FindKey used here.
enum FOLDER_FIND : int16_t { kFldrFindLastNotAbove = 6, kFldrFindExact = 7, kFldrFindFirstNotBelow = 8 };

struct FOLDER_NAME_KEY {
    DB_NAME_FIELD m_keyName{"FolderName"};
};

// An index of Folder records by name under an owner.
class FOLDER_NAME_INDEX : public FOLDER_NAME_KEY, public DB_INDEX {
public:
    FOLDER_NAME_INDEX(const char* index, const char* owner) : DB_INDEX(index, owner, "Folder") {}
    // Binds the index and its key: 0, or -1 (the cause on the chain).
    int Bind(DB_DATA_BASE* database);
    // Looks the normalised name up by mode (exact, or first not below): 0
    // found and current, 1 none, -1 a failure.
    int FindName(const char* name, int16_t mode);
};

// "SysFolder2Name": every folder of the store by name.
class SYS_FOLDER_NAME : public FOLDER_NAME_INDEX {
public:
    SYS_FOLDER_NAME() : FOLDER_NAME_INDEX("SysFolder2Name", "SYSTEM") {}
};

// "FolderFolder": the direct sub-folders of a folder, by name.
class FOLDER_FOLDER : public FOLDER_NAME_INDEX {
public:
    FOLDER_FOLDER() : FOLDER_NAME_INDEX("FolderFolder", "Folder") {}
};

// A FOLDER_FOLDER that steps through the sub-folders by order number
// (ties in name order) when the tree keeps order numbers, and by name
// otherwise. The order is read at the first step or lookup after an open
// and at each step to the first or last; a first step of next or previous
// starts at the first or the last sub-folder, as the index does.
class ClEngFolderFolder : public FOLDER_FOLDER {
public:
    // orders: the record the order numbers are read with (not owned).
    explicit ClEngFolderFolder(FOLDER_RECORD* orders) : m_orders(orders) {}
    int OpenIndex(uint32_t ownerDba) override;
    // As DB_INDEX::GetRec; a failure while ordering records 7240.
    int GetRec(int16_t step, int mode) override;
    int GetRecByDba(uint32_t address) override;

private:
    bool Ordered() const;
    // The sub-folders by order number; false after 7240.
    bool Collect();
    int Stand(size_t position);

    FOLDER_RECORD* m_orders;
    std::vector<std::pair<uint32_t, uint32_t>> m_list;  // (order, address)
    size_t m_position = 0;
    bool m_collected = false;
};

struct FOLDER_ID_KEY {
    DB_BYTE_FIELD m_keyId{"FolderID"};
};

// "SysFolder2ID": every folder of the store by its id's key form.
class SYS_FOLDER_ID : public FOLDER_ID_KEY, public DB_INDEX {
public:
    SYS_FOLDER_ID() : DB_INDEX("SysFolder2ID", "SYSTEM", "Folder") {}
    int Bind(DB_DATA_BASE* database);
    // As FindName, for an id.
    int FindId(const REF_BOOK_ID& id, int16_t mode);
    // The current key's id: true for a whole key; a short key or none
    // gives the empty id and false.
    bool GetCurrentId(REF_BOOK_ID* id);
};

// A document index under a folder: "FolderField" or "GrandParentFolderField".
class FOLDER_DOC_INDEX : public DOC_INDEX {
public:
    FOLDER_DOC_INDEX(const char* index) : DOC_INDEX(index, "Folder") {}
    int Bind(DB_DATA_BASE* database);
    // Adds a document record unless it is there (looked up first when the
    // key is not unique); a duplicate key (411) is dropped from the chain
    // and counts as there. 0 added, 1 already there, -1 a failure.
    int InsertDoc(uint32_t document);
    // A stream is only walked while the index is open on its folder.
    int Find(uint32_t document, uint32_t field, int16_t mode) override;
    int Reset() override;
};

// "FolderField", the documents a folder holds directly.
class FOLDER_FIELD : public FOLDER_DOC_INDEX {
public:
    FOLDER_FIELD() : FOLDER_DOC_INDEX("FolderField") {}
};

// "GrandParentFolderField", the documents a folder holds or that lie
// below it: the stream CreateSearchCon hands out. Opening it on a folder
// also positions the store's current Folder record there.
class GRAND_PARENT_FOLDER_FIELD : public FOLDER_DOC_INDEX {
public:
    GRAND_PARENT_FOLDER_FIELD() : FOLDER_DOC_INDEX("GrandParentFolderField") {}
    // Binds on the store: 0, or -1 after 7120.
    int Create(FOLDER_DATA_BASE* database);
    // 0, or -1 after 7121.
    int Open(uint32_t folder);
    // Closes the index and releases the store's Folder record: 0, or -1
    // after 7122.
    int Close();
    // As InsertDoc; a failure records 7123.
    int Insert(uint32_t document);
    // Removes a document; the not-found results (407, 408, 416) count as
    // done. 0, or -1 after 7124.
    int Delete(uint32_t document);

private:
    FOLDER_DATA_BASE* m_store = nullptr;
};
