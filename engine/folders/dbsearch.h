// DB_SEARCH: the query-history store ("Search", reference-book kind 3).
// Every folder is one saved query: its parameters are the folder's user
// data ("Param", an opaque blob) and its documents whatever the user filed
// under it. It is a binders store (edit by default, dated folders,
// compaction on close) in which a folder without a name is known by its
// date: its name reads "<dd/mm/yyyy hh:mm>", and lists, sorts and name
// searches see that text.
//
// Lifetime: as every store (reference counted). GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/dbportfolio.h"
#include "engine/folders/querydb.h"

class DB_SEARCH : public DB_PORTFOLIO {
public:
    DB_SEARCH() = default;

    // Parameters longer than the field's maximum are refused with 7052,
    // the old ones kept. 0 when the folder cannot be positioned; else
    // true when the chain is empty after the write.
    int SetUserData(uint32_t folder, const void* data, uint32_t length) override;
    // The folder's parameters (valid until the store's folder record
    // moves) and their length; null after 7442.
    const void* GetUserData(uint32_t folder, uint32_t* length) override;
    // Kind 1: the folder's name, or for an empty name "<", its date text
    // and ">"; every other kind as the binders store. The text lives in one
    // buffer that the next call overwrites.
    const char* GetFldrText(uint32_t folder, int32_t kind) override;
    // GetFldrText kind 1.
    const char* GetFolderName(uint32_t folder) override;
    const char* GetDbName() override { return "Search"; }

    QUERY_DATA_BASE* GetQueryDb() const { return static_cast<QUERY_DATA_BASE*>(GetDb()); }

protected:
    const char* GetDefaultTitle() override;
    PORTFOLIO_DATA_BASE* NewDataBase(DB_OPEN_FLAG flag, int32_t param) override;

private:
    // The folder record positioned on folder; null when it cannot be.
    QUERY_RECORD* Positioned(uint32_t folder);
};
