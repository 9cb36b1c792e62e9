// A base of keyed records for the crash test and the record benchmark:
// ITEM records with a unique 32-bit key and a text of up to 40 bytes,
// indexed under the one ROOT record by BY_KEY, written and looked up
// through the class layer (whole records). No test framework here: the
// benchmark builds this kit too.
#pragma once

#include <cstdint>
#include <string>

#include "recdb/dbdatabase.h"
#include "recdb/dbfieldtyped.h"
#include "recdb/dbindexclass.h"
#include "recdb/dbrecordclass.h"

namespace keyedtest {

// Makes base DB in folder (a host path ending in '/') as plain files, with
// its ROOT record; ROOT's address. False with a message.
bool MakeKeyedBase(const std::string& folder, uint32_t* root, std::string* error);

// The text stored with a key (40 bytes or fewer, depending on the key).
std::string TextOf(uint32_t key);

// Inserts and finds ITEMs of an open base under its ROOT record.
class KeyedItems {
public:
    KeyedItems(DB_DATA_BASE* database, uint32_t root);
    // A new ITEM with key and TextOf(key), put into the index; false on any failure.
    bool Insert(uint32_t key);
    // 1 when the key is found (its record read whole into *text), 0 when
    // absent, -1 on a failure.
    int Find(uint32_t key, std::string* text);

private:
    DB_ULONG_FIELD m_key{"key"};
    DB_STRING_FIELD m_text{"text"};
    DB_RECORD m_item;
    DB_INDEX m_index;
    DB_ULONG_FIELD m_findKey{"key"};
    DB_ULONG_FIELD m_foundKey{"key"};
    DB_STRING_FIELD m_foundText{"text"};
    DB_RECORD m_found;
    DB_INDEX m_finder;
};

}  // namespace keyedtest
