// PARENT_FOLDER: the cursor on one open folder of a folder store, through
// which the store looks at a folder's sub-folders and documents and
// attaches and detaches them. It owns its "FolderFolder" index, its
// "FolderField" index (only when the dictionary has that key) and a
// Folder record of its own; the sub-folder index is opened on the folder
// only when first needed.
//
// Lifetime: lives as long as its folder store; Init on each open of the
// store makes its objects on the store's database, Free on each close
// deletes them (they hold references on the database). At most one
// folder is open at a time; most operations open the folder they work on
// and leave it open.
//
// Failures record the folder group's codes (7000) and answer 0, false or
// null.
#pragma once

#include <cstdint>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "engine/folders/folderdb.h"

class PARENT_FOLDER {
public:
    PARENT_FOLDER() = default;
    PARENT_FOLDER(const PARENT_FOLDER&) = delete;
    PARENT_FOLDER& operator=(const PARENT_FOLDER&) = delete;
    virtual ~PARENT_FOLDER();

    // The document of (document number, field id) held directly by the
    // folder; 0.
    virtual uint32_t FindDoc(uint32_t folder, uint32_t document, uint32_t field);
    // Makes the "FolderField" index when the dictionary has the key: true
    // (also without the key), false after 7024.
    virtual bool CreateFolderField();

    // The store must be open (else 7026). Makes the cursor's objects:
    // true, else 7200 and false.
    bool Init(FOLDER_DATA_BASE* store);
    // Closes the open folder and deletes the objects.
    void Free();

    // Opens folder (closing the open one first): true, else 7203.
    bool Open(uint32_t folder);
    // Writes the open folder's record back and closes its indexes: true
    // unless the write failed (7204; 7402 when releasing it failed).
    bool Close();
    bool IsOpen() const { return m_open; }
    uint32_t GetOpenFolder() const { return m_open ? m_folder : 0; }
    bool HasFolderField() const { return m_docs != nullptr; }

    // In the open folder (7201 when none is open): the sub-folder of the
    // normalised name, and the sub-folder at a step (the record database's
    // modes 3 first, 1 next, 2 previous, 4 last), both 0 when there is
    // none.
    uint32_t FindSubFolder(const char* name);
    uint32_t GetSubFolder(int16_t step);
    // Opens folder when it is not the open one and stands on sub: true
    // when sub is one of its sub-folders.
    bool SetCurrentSubFolder(uint32_t folder, uint32_t sub);
    // The document at a step in the open folder; 0 at the end or without
    // "FolderField".
    uint32_t GetSubDoc(int16_t step);

    // Appends the documents held directly by folder (and their ids to
    // ids, when given) to addresses, or to a new array when null. The
    // array; null after 7209 (an array made here is freed).
    DBA_ARRAY* GetAllSubDoc(uint32_t folder, DBA_ARRAY* addresses, ClDocIdArr* ids);
    // Appends folder's sub-folders not already there; null after 7210.
    DBA_ARRAY* GetAllSubFolder(uint32_t folder, DBA_ARRAY* addresses);

    // Attaches child to the open folder: unchanged when it is already a
    // sub-folder, else one more in "NumSubFolder" (written on Close).
    // true, else 7202 (after 7205 when no folder is open).
    bool AttachSubFolder(uint32_t child);
    // Opens parent, attaches child and writes the parent's record (7206).
    bool AttachSubFolder(uint32_t parent, uint32_t child);
    // The reverse, with 7207.
    bool DettachSubFolder(uint32_t child);
    bool DettachSubFolder(uint32_t parent, uint32_t child);
    // Without "FolderField" nothing to do: true. Else adds the document
    // to the folder unless it is there: true, else 7027.
    bool AttachDoc(uint32_t folder, uint32_t document);
    // Without "FolderField": true. Else removes it: true, else 7208.
    bool DettachDoc(uint32_t folder, uint32_t document);

    // Around a rename: the sub-folder index lets go of its position and
    // takes it again.
    void FreezSubFolders();
    void MeltSubFolders();

private:
    // Opens the sub-folder index on the open folder: true, else 7022.
    bool EnsureSubFolders();
    bool Require(uint16_t code);
    bool WriteCount(int delta);
    // Opens parent, attaches or detaches child and writes the parent's
    // record (7206); 7202 or 7207 on a failure.
    bool ChangeSubFolder(uint32_t parent, uint32_t child, bool attach);

    FOLDER_FOLDER* m_subs = nullptr;
    FOLDER_FIELD* m_docs = nullptr;
    FOLDER_RECORD* m_record = nullptr;
    bool m_open = false;
    uint32_t m_folder = 0;
    FOLDER_DATA_BASE* m_store = nullptr;
};
