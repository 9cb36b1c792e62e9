// DB_REF_BOOK: the classifier store (reference book kind 1, "RefBook"), a
// tree of subject folders that a base's compiler fills and the reader only
// reads. It is DB_FOLDER opened read-only unless asked otherwise, over a
// REF_BOOK_DATA_BASE. The numbers and dates stores derive from it, and the
// references store and the record-database word dictionary share its
// opening.
//
// REF_BOOK_DATA_BASE: the folder database of a reference book; a failing
// open records 7350 on top of the folder database's causes.
//
// Lifetime: as every store (reference counted, made by the maker of its
// kind, ClRefBookInfo::CreateRefBook). GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/dbfolder.h"
#include "engine/folders/folderdb.h"

class REF_BOOK_DATA_BASE : public FOLDER_DATA_BASE {
public:
    using FOLDER_DATA_BASE::FOLDER_DATA_BASE;

    // The folder database's open: 0, or 1 after 7300 and 7350.
    int OpenBase(uint16_t project) override;
};

class DB_REF_BOOK : public DB_FOLDER {
public:
    DB_REF_BOOK() = default;

    // _OpenDb in the mode asked, the read mode when the default (0) is
    // asked. Public: the base that owns the store opens it through here.
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    // True when a folder has the id.
    int CheckId(const REF_BOOK_ID& id) override;
    const char* GetDbName() override { return "RefBook"; }

protected:
    const char* GetDefaultTitle() override;
    // A REF_BOOK_DATA_BASE on the store's full name (AdoptDataBase).
    int CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param) override;
    // Makes db the store's database: true, or false after closing the store
    // when the error chain is not empty (the database's construction
    // records its failures there).
    int AdoptDataBase(FOLDER_DATA_BASE* db);
};
