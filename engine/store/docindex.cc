/*
 * Searches and walks a store's document records in (document, field) order through a record
 * database index. Init adds both key fields before opening the index, and Find and Reset open it
 * again if it is closed. Find writes its target into the same key fields that GetKey reads the
 * cursor's key from, so GetKey first calls GetCurrentKey.
 */
#include "engine/store/docindex.h"

#include "classlib/services/errchain.h"
#include "engine/store/docerror.h"

namespace {

// Takes off the chain every entry newer than mark.
void DropErrorsSince(const ERRORS* mark)
{
    // The null test also ends the loop when mark is null or no longer on the chain.
    while (ERRORS::GetLastErrors() && ERRORS::GetLastErrors() != mark)
        ERRORS::CleareLastErrors();
}

}  // namespace

int DOC_INDEX::Init(DB_DATA_BASE* database)
{
    if (!database || InitObject(database, nullptr, "SYSTEM", "Field") != 0 || AddKeyField(&m_keyArticle) != 0 ||
        AddKeyField(&m_keyField) != 0 || OpenIndex(database->GetSystemDba()) != 0) {
        CDocSetErrorCode(kDocIndexInit);
        return -1;
    }
    return 0;
}

int DOC_INDEX::SetKey(uint32_t document, uint32_t field)
{
    m_keyArticle.SetValue(document);
    m_keyField.SetValue(field);
    // CreateKey signals failure with 0, unlike the calls around it.
    if (IsError() || CreateKey() == 0) {
        CDocSetErrorCode(kDocIndexKey);
        return -1;
    }
    return 0;
}

bool DOC_INDEX::GetKey(ClDocId& id)
{
    if (!IsOpen() || GetCurrentDba() == 0)
        return false;
    const ERRORS* mark = ERRORS::GetLastErrors();
    if (GetCurrentKey() != 0) {
        DropErrorsSince(mark);
        return false;
    }
    id.SetValue(m_keyArticle.GetValue(), m_keyField.GetValue());
    return true;
}

int DOC_INDEX::Find(uint32_t document, uint32_t field, int16_t mode)
{
    if (mode < 5 || mode > 9) {
        CDocSetErrorCode(kDocIndexFind);
        return -1;
    }
    const uint32_t before = GetCurrentDba();
    if (!IsOpen() && OpenIndex(GetDb() ? GetDb()->GetSystemDba() : 0) != 0) {
        CDocSetErrorCode(kDocIndexFind);
        return -1;
    }
    if (SetKey(document, field) != 0)
        return -1;
    const int found = FindKey(mode);
    if (found < 0) {
        CDocSetErrorCode(kDocIndexFind);
        return -1;
    }
    // A search without a hit may still have moved the cursor, so the address saved at the start
    // brings it back.
    if (found > 0 && before != 0 && GetCurrentDba() != before && GetRecByDba(before) < 0) {
        CDocSetErrorCode(kDocIndexFind);
        return -1;
    }
    return found;
}

int DOC_INDEX::Reset()
{
    if (!IsOpen() && OpenIndex(GetDb() ? GetDb()->GetSystemDba() : 0) != 0)
        return 0;
    return GetRec(3, DB_STEP_RECORD) == 0;
}
