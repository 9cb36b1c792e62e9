// ClWordIndexStore: a store whose search streams are the words of the
// compiled word index in its folder ("C:\idx"), so that a check of the
// index through the search's connections (the distance check's fuzz target
// and tests) needs no document base around it. Open m_index on the store
// before making connections; made with new and ended with Release, as
// every store.
#pragma once

#include "engine/store/accessdocbase.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"

class ClWordIndexStore : public ACCESS_DOC_BASE {
public:
    ClWordIndexStore() { SetDbPath("C:\\idx"); }
    const char* GetDbName() override { return "Morph"; }
    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void*) override { return m_index.CreateWordCon(id); }
    MORPH_FILE_INDEX m_index;

protected:
    int OpenDb(const char*, ACC_OPEN_FLAG, int32_t) override { return 0; }
    int GetNumberFilesDB() override { return 4; }
};
