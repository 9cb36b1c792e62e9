// The record database of the binders store and of the stores built on it
// (the query history, the bookmarks):
//
// PORTFOLIO_RECORD, the folder record with "PorfolioDate", the time the
// folder was made in seconds since 1 January 1970 (32 bits, unsigned).
//
// PORTFOLIO_DATA_BASE, the folder database whose folders are such
// records. A folder is made whole or not at all: the record as every
// folder store makes it, then its date; when either step fails the record
// is taken out again and 7423 recorded.
//
// Ownership and lifetime as FOLDER_DATA_BASE (engine/folders/folderdb.h). The
// stored date is outside data, but any 32-bit value is a date. GUI thread
// only.
#pragma once

#include <cstdint>

#include "engine/folders/folderdb.h"
#include "engine/folders/folderrecords.h"

struct PORTFOLIO_RECORD_FIELDS {
    DB_ULONG_FIELD m_date{"PorfolioDate"};
};

class PORTFOLIO_RECORD : public PORTFOLIO_RECORD_FIELDS, public FOLDER_RECORD {
public:
    using FOLDER_RECORD::FOLDER_RECORD;

    // The folder record with "PorfolioDate": 0, or -1 (7421 when the date
    // field is missing).
    int InitObject(DB_DATA_BASE* database, const char* name) override;

    // The folder's date; 0xFFFFFFFF after 7422 when the record cannot be
    // positioned or the date read.
    uint32_t GetDate(uint32_t address);
    // Writes the folder's date: true, else 7422 and false.
    bool SetDate(uint32_t address, uint32_t date);
};

class PORTFOLIO_DATA_BASE : public FOLDER_DATA_BASE {
public:
    using FOLDER_DATA_BASE::FOLDER_DATA_BASE;

    // The folder record, then its date set to the current time. 0 after
    // 7423 when either step fails, with no folder left behind.
    uint32_t CreateFolderRecord(const char* name, const REF_BOOK_ID& id) override;
    FOLDER_RECORD* NewFolderRecord() override;

    // The date step of CreateFolderRecord and of the store's SetFolderDate:
    // true, else false with the cause on the chain.
    virtual bool WriteFolderDate(uint32_t address, uint32_t date);
    // 0xFFFFFFFF after 7422.
    uint32_t ReadFolderDate(uint32_t address);

protected:
    PORTFOLIO_RECORD* GetPortfolioRecord() const { return static_cast<PORTFOLIO_RECORD*>(GetFolderRecord()); }
};

// The current time as a folder date: whole seconds since 1970 from the
// OS seam's clock.
uint32_t FldrCurrentDate();
