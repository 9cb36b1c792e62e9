// The records of a folder store (a reference book's tree):
//
// FOLDER_SYSTEM_RECORD, the document store's SYSTEM record with the tree's
// stored title "FolderName" (required), the largest order number handed
// out "Order" (optional) and, in the document store's "Reserved" bytes,
// the largest folder id handed out, in the key form of REF_BOOK_ID.
//
// FOLDER_RECORD, one folder: "FolderName" (normalised, see DB_NAME_FIELD),
// "NumSubFolder", "FolderID" (the key form) and "Order" (optional).
//
// "Order" counts only as a pair: a Folder record uses it when both record
// types have it; otherwise the tree has no order numbers and every order
// answers 0. ORDER_FIELD hands numbers out: a new folder gets
// "SYSTEM"."Order" + 1, which becomes the new "SYSTEM"."Order".
//
// Stored "Reserved" and "FolderID" values are outside data: a value
// shorter than the 6-byte key form reads as the empty id.
//
// Fields live in bases placed before DB_RECORD, so that they outlive its
// destructor, which writes a changed record back through them. Both
// records are owned by the FOLDER_DATA_BASE (or PARENT_FOLDER) that made
// them; the Folder record must go before the system record it takes its
// order numbers from.
#pragma once

#include <cstdint>

#include "engine/store/docrecords.h"
#include "engine/folders/namefield.h"
#include "engine/store/refbookid.h"

class ORDER_FIELD : public DB_ULONG_FIELD {
public:
    using DB_ULONG_FIELD::DB_ULONG_FIELD;

    // The system record's field this one takes its numbers from (none in
    // the system record itself).
    void LinkSystem(ORDER_FIELD* system) { m_system = system; }
    // Bound (a Folder record binds it only when the system record has it).
    bool IsActual() const { return IsInit() != 0; }
    // The next number (the system's + 1), set here and in the system
    // field. 0 without order numbers.
    uint32_t NewOrder();
    // n = 0 hands out the next number; otherwise the system's number is
    // raised to n when below it. n is set here and returned (0 without
    // order numbers).
    uint32_t SetOrder(uint32_t n);
    // The stored number; 0 without order numbers.
    uint32_t GetOrder();

private:
    ORDER_FIELD* m_system = nullptr;
};

struct FOLDER_SYSTEM_FIELDS {
    DB_STRING_FIELD m_title{"FolderName"};
    ORDER_FIELD m_order{"Order"};
};

class FOLDER_SYSTEM_RECORD : public FOLDER_SYSTEM_FIELDS, public DOC_SYSTEM_RECORD {
public:
    // The document store's initialisation with the folder fields; a
    // failure also records 7220 in the document group (4000).
    int InitObject(DB_DATA_BASE* database, const char* name) override;

    // The largest folder id handed out: the empty id when "Reserved" holds
    // none (or fewer than 6 bytes).
    REF_BOOK_ID GetReservedId();
    // Writes id's key form into "Reserved": 0, or -1.
    int SetReservedId(const REF_BOOK_ID& id);
    // The stored title; null when it cannot be read.
    const char* GetTitle();
    // Writes the title when it differs from the stored one: 0, or -1.
    int SetTitle(const char* title);

protected:
    int AddOwnFields() override;
};

struct FOLDER_RECORD_FIELDS {
    DB_NAME_FIELD m_folderName{"FolderName"};
    DB_ULONG_FIELD m_numSubFolder{"NumSubFolder"};
    DB_BYTE_FIELD m_folderId{"FolderID"};
    ORDER_FIELD m_order{"Order"};
};

class FOLDER_RECORD : public FOLDER_RECORD_FIELDS, public DB_RECORD {
public:
    // system: the record whose "Order" numbers new folders (not owned).
    explicit FOLDER_RECORD(FOLDER_SYSTEM_RECORD* system);

    // Binds "Folder" with "FolderName", "NumSubFolder" and "FolderID"
    // (required) and "Order" (when both records have it): 0, or -1 after
    // recording 7406.
    int InitObject(DB_DATA_BASE* database, const char* name) override;
    // A new record, which also gets the next order number.
    int CreateRecord() override;

    // A new record with the normalised name, the id's key form and no
    // sub-folders, not yet written: true, else 7401 and false.
    bool Fill(const char* name, const REF_BOOK_ID& id);
    // Fill, then the record written: true, else 7401 and false.
    bool Create(const char* name, const REF_BOOK_ID& id);

    // Each positions the record on the address first.
    // The stored name (valid until the record moves); null after 7403.
    const char* GetName(uint32_t address);
    // The stored name against the normalised text (byte order, or the
    // case-insensitive comparison). 7409 on failure: *failed is set.
    int CompareName(uint32_t address, const char* text, bool ignoreCase, bool* failed);
    // 0 without order numbers; 0 after 7407.
    uint32_t GetOrder(uint32_t address);
    // Sets the order as ORDER_FIELD::SetOrder: the value set; 0 after 7408.
    uint32_t SetOrder(uint32_t address, uint32_t n);
    // The folder's id (empty for a short stored value); the empty id with
    // the read's failure on the chain when the address holds no folder.
    REF_BOOK_ID GetFolderId(uint32_t address);
    // Positions and deletes the record (its links disconnected): 0, or -1
    // (2672 on a store open for reading).
    int Delete(uint32_t address);
    // Releases the current record, writing it back: 0, or -1 after 7402.
    int Flush();

    // The positioned record's "NumSubFolder"; all ones when unreadable.
    uint32_t GetNumSubFolder();
    void SetNumSubFolder(uint32_t count) { m_numSubFolder.SetValue(count); }
    bool IsOrderActual() const { return m_order.IsActual(); }
    DB_NAME_FIELD& NameField() { return m_folderName; }

private:
    FOLDER_SYSTEM_RECORD* m_system;
};
