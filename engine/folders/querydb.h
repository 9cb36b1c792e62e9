// The record database of the query-history store:
//
// QUERY_RECORD, the binders' folder record with "Param", the saved query's
// parameters: any bytes up to the field's maximum length, which the
// store's dictionary sets.
//
// QUERY_DATA_BASE, the binders' database whose folders are such records.
//
// Ownership and lifetime as FOLDER_DATA_BASE (engine/folders/folderdb.h). The
// stored parameters are outside data handed back as they are: their length
// never passes the field's slot. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/portfoliodb.h"

struct QUERY_RECORD_FIELDS {
    DB_BYTE_FIELD m_param{"Param"};
};

class QUERY_RECORD : public QUERY_RECORD_FIELDS, public PORTFOLIO_RECORD {
public:
    using PORTFOLIO_RECORD::PORTFOLIO_RECORD;

    // The binders' folder record with "Param": 0, or -1 (7441 when the
    // field is missing).
    int InitObject(DB_DATA_BASE* database, const char* name) override;

    // Positions on the folder: false when it cannot.
    bool Position(uint32_t address);
    // The longest parameters the field holds.
    uint32_t GetMaxParam() const { return m_param.GetMaxLength(); }
    // Writes the positioned folder's parameters (length at most
    // GetMaxParam): true when no error was recorded.
    bool SetParam(const void* data, uint32_t length);
    // The positioned folder's parameters and their length (valid until the
    // record moves); null after 7442.
    const void* GetParam(uint32_t* length);
};

class QUERY_DATA_BASE : public PORTFOLIO_DATA_BASE {
public:
    using PORTFOLIO_DATA_BASE::PORTFOLIO_DATA_BASE;

    FOLDER_RECORD* NewFolderRecord() override;
    QUERY_RECORD* GetQueryRecord() const { return static_cast<QUERY_RECORD*>(GetFolderRecord()); }
};
