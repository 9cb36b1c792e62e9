// DB_REFDATE: the dates store (reference book kind 8), whose folders are
// dates named by eight digits, year, month and day ("20010305"). It keeps
// the numbers store's name "RefNum", so a base with both keeps them in
// different folders. Its folder texts show the date as day, month and
// year ("05/03/2001").
//
// Lifetime: as every store. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/folders/dbnumber.h"

class DB_REFDATE : public DB_NUMBER {
public:
    DB_REFDATE() = default;

    // The folder store's text of the kind: the root's as it is; any other
    // folder's eight-character text as "DD/MM/YYYY" in one buffer shared
    // by all dates stores (overwritten by the next call), null for a text
    // of any other length.
    const char* GetFldrText(uint32_t folder, int32_t kind) override;

protected:
    const char* GetDefaultTitle() override;
};
