// FOLDER_DATA_BASE: the record database of a folder store (a reference
// book's tree), the document store extended with folders: the SYSTEM
// record with the title, the largest id and order number handed out; the
// current Folder record; the indexes of every folder by name
// ("SysFolder2Name") and by id ("SysFolder2ID"); and, when the dictionary
// has it, the link from a document to its folders ("FolderField").
//
// The dictionary comes with the store's files: a missing required record,
// field, key or link fails the open with the folder group's codes (7000);
// the "Order" pair, the key "FolderField" and its link are optional.
//
// New ids: the largest id handed out is kept in "Reserved"; when that
// holds none, the largest key below ROOT_BOOK_ID in "SysFolder2ID" stands
// in. A new id is it plus 1 in the low part. A folder created with a
// greater id raises "Reserved"; ROOT_BOOK_ID is never written there.
//
// Lifetime: made with new by the folder store's open and ended with
// Destroy (DOC_BASE), which deletes the folder objects before the
// document store's. The current Folder record is shared by every
// operation, so any operation may move it. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/store/docbase.h"
#include "engine/folders/folderindexes.h"
#include "engine/folders/folderlinks.h"
#include "engine/folders/folderrecords.h"

class FOLDER_DATA_BASE : public DOC_BASE {
public:
    FOLDER_DATA_BASE(const char* path, DB_OPEN_FLAG flag, int32_t param);
    ~FOLDER_DATA_BASE() override;

    // Writes the current Folder record back, then the document store's
    // flush: 1, or -1.
    int DbFlush() override;
    // Drops the Folder record's unwritten values and the changes since the
    // last flush; true when the undo and the indexes' melts succeeded.
    int DbUndo() override;
    // The document store's open, then both system indexes, the
    // "FolderField" link (when it cannot be made its error is cleared and
    // the store goes on without it) and the Folder record. 0, or 1 after
    // 7300.
    int OpenBase(uint16_t project) override;
    DOC_SYSTEM_RECORD* NewSystemRecord() override;
    // The plain document record "Field"; null after 7101 when it cannot
    // be made.
    DOC_RECORD* NewDocRecord() override;

    // Creates a Folder record (a new order number with it), indexes it by
    // name and id and raises "Reserved" to its id. The address; 0 on a
    // failure (7352 when the id is taken), leaving no record behind.
    virtual uint32_t CreateFolderRecord(const char* name, const REF_BOOK_ID& id);
    // Closes and reopens both system indexes (around changes of names).
    virtual void CloseSystemIndexes();
    // 0, or -1 after 7002 (names) or 7011 (ids).
    virtual int OpenSystemIndexes();
    // Whether the folder at address has the id (the folder's id compared).
    virtual int CompareFolderId(uint32_t address, const REF_BOOK_ID& id);
    virtual FOLDER_RECORD* NewFolderRecord();

    // Renames the folder (the name normalised): 1, or 0 after 7301.
    int RenameFolder(uint32_t address, const char* name);
    // True when the store holds no folder; a failing read records 7303
    // and counts as not empty.
    bool IsStoreEmpty();
    // The stored title; null when unreadable.
    const char* GetTitle();
    // Writes the title when it differs: true, else 7302.
    bool SetTitle(const char* title);

    REF_BOOK_ID GetFolderId(uint32_t address);
    // The folder with exactly that id; 0.
    uint32_t FindFolderById(const REF_BOOK_ID& id);
    // The folder of the normalised name (exact), or the first at or after
    // it; 0.
    uint32_t FindFolderByName(const char* name, bool exact);
    // The id the next folder created without one gets.
    REF_BOOK_ID NewFolderId();

    bool IsOrderActual() const { return m_folder && m_folder->IsOrderActual(); }

    FOLDER_RECORD* GetFolderRecord() const { return m_folder; }
    FOLDER_SYSTEM_RECORD* GetFolderSystemRecord() const { return m_folderSystem; }
    INVERT_FOLDER_FIELD* GetInvertFolderField() const { return m_invertField; }
    SYS_FOLDER_NAME* GetNameIndex() const { return m_byName; }
    SYS_FOLDER_ID* GetIdIndex() const { return m_byId; }

protected:
    void DeleteObjects() override;
    // Deletes a folder record made by CreateFolderRecord again, while the
    // chain holds the failure that undoes it.
    void DropFolder(uint32_t address);

private:
    void DeleteFolderObjects();
    // Raises "Reserved" to id when id is greater and not the root's.
    int RaiseReserved(const REF_BOOK_ID& id);

    FOLDER_RECORD* m_folder = nullptr;
    FOLDER_SYSTEM_RECORD* m_folderSystem = nullptr;
    INVERT_FOLDER_FIELD* m_invertField = nullptr;
    SYS_FOLDER_NAME* m_byName = nullptr;
    SYS_FOLDER_ID* m_byId = nullptr;
};
