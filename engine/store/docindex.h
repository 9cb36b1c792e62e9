// DOC_INDEX: the document index "SysField" of a store: owner the SYSTEM
// record, members the "Field" records, key ("ArticleID", "FieldID")
// ascending, opened at the system record address. It is also the store's
// stream of all its document records (a SEARCH_CON without coordinates).
//
// The key record is a "Field" record of the index's own; the key fields
// live in a base placed before DB_INDEX so that they outlive it. Made and
// owned by DOC_BASE (or by whoever CreateSearchCon hands it to); holds
// references on its database while it lives.
#pragma once

#include <cstdint>

#include "engine/store/searchcon.h"
#include "recdb/dbfieldtyped.h"
#include "recdb/dbindexclass.h"

struct DOC_INDEX_KEY {
    DB_ULONG_FIELD m_keyArticle{"ArticleID"};
    DB_ULONG_FIELD m_keyField{"FieldID"};
};

class DOC_INDEX : public DOC_INDEX_KEY, public DB_INDEX, public SEARCH_CON {
public:
    DOC_INDEX() : DB_INDEX("SysField", "SYSTEM", "Field") {}

    // Binds the index to the database and opens it at the system record:
    // 0, or -1 after recording 4102.
    int Init(DB_DATA_BASE* database);
    // Builds the search key: 0, or -1 after recording 4103.
    int SetKey(uint32_t document, uint32_t field);
    // The key under the cursor; false when there is none.
    bool GetKey(ClDocId& id);

    // SEARCH_CON. Find takes the record database's search modes (6 last key
    // not above, 7 exact, 8 first key not below, 9 first key above); a
    // search that finds nothing leaves the cursor where it was. A failure
    // records 4104.
    int Find(uint32_t document, uint32_t field, int16_t mode) override;
    bool GetDocId(ClDocId& id) override { return GetKey(id); }
    uint32_t GetCoordHandle() override { return 0xFFFFFFFFu; }
    uint32_t GetNextCoord(uint32_t) override { return 0xFFFFFFFFu; }
    void LoadCoords() override {}
    void FreeCoords() override {}
    int WithCoords() override { return 0; }
    // Back to the first key: non-zero when the index is positioned there.
    int Reset() override;

protected:
    // An index of the same key over "Field" records under another owner.
    DOC_INDEX(const char* index, const char* owner) : DB_INDEX(index, owner, "Field") {}
};
