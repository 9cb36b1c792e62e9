// DB_PORTFOLIO: the binders store ("Portfol", reference-book kind 4), a
// folder store whose folders remember when they were made. It differs
// from DB_FOLDER in three ways, which the query history and the bookmarks
// inherit:
//  1. it opens for editing when no mode is given;
//  2. each folder carries its date ("PorfolioDate"), set when it is made
//     and shown as local time (GetFldrText kind 2);
//  3. closing a store that was open for writing compacts its compound
//     file "<store name>.stg" when the file is longer than 2000000 bytes
//     and its streams fill less than half of it. Plain files and cabinets
//     have nothing to compact.
//
// Lifetime: as every store (reference counted); the destructor closes the
// store, compacting it as a close does. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/dbfolder.h"
#include "engine/folders/portfoliodb.h"

// GetFldrText's kind of a folder's date.
constexpr int32_t kFldrAttrDate = 2;

class DB_PORTFOLIO : public DB_FOLDER {
public:
    DB_PORTFOLIO() = default;
    ~DB_PORTFOLIO() override;

    // Opens the store as _OpenDb does; mode 0 opens it for editing.
    int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    // The folder store's close, then the compaction when the store was
    // writable. The close's answer.
    int CloseDb() override;
    // The folder's "PorfolioDate"; 0xFFFFFFFF after 7422.
    uint32_t GetFolderDate(uint32_t folder) override;
    int IsDateActual() override { return true; }
    // Kind 2: the folder's date as local time "dd/mm/yyyy hh:mm", empty
    // when it cannot be read or converted; every other kind as any folder
    // store. The text lives in one buffer that the next call overwrites.
    const char* GetFldrText(uint32_t folder, int32_t kind) override;
    const char* GetDbName() override { return "Portfol"; }

    PORTFOLIO_DATA_BASE* GetPortfolioDb() const { return static_cast<PORTFOLIO_DATA_BASE*>(GetDb()); }

protected:
    // Writes the folder's date: 1, or 0 (7422 when it cannot be positioned).
    int SetFolderDate(uint32_t folder, uint32_t date) override;
    const char* GetDefaultTitle() override;
    // A PORTFOLIO_DATA_BASE on the store's full name: 1, or 0 after the
    // store closed itself when the chain is not empty afterwards.
    int CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param) override;
    // The database object of the store's kind on its full name.
    virtual PORTFOLIO_DATA_BASE* NewDataBase(DB_OPEN_FLAG flag, int32_t param);
};

// The date as local time "dd/mm/yyyy hh:mm" into out; false, out empty,
// when it cannot be converted.
bool FldrFormatDate(uint32_t date, char (&out)[64]);
