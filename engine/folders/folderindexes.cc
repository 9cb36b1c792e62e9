// The folder store's indexes: name and id lookups, the order-number walk
// of sub-folders, and the document indexes under a folder.
#include "engine/folders/folderindexes.h"

#include <algorithm>

#include "classlib/services/errchain.h"
#include "engine/folders/folderdb.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrGpfCreate = 7120;
constexpr uint16_t kFldrGpfOpen = 7121;
constexpr uint16_t kFldrGpfClose = 7122;
constexpr uint16_t kFldrGpfInsert = 7123;
constexpr uint16_t kFldrGpfDelete = 7124;
constexpr uint16_t kFldrOrderWalk = 7240;

bool OneOf(uint16_t code, std::initializer_list<uint16_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

int FOLDER_NAME_INDEX::Bind(DB_DATA_BASE* database)
{
    // A repeated call must stop here, or the key field would be added to the index a second time.
    if (IsBound())
        return 0;
    if (!database || InitObject(database, nullptr, nullptr, nullptr) != 0 || AddKeyField(&m_keyName) != 0)
        return -1;
    return 0;
}

int FOLDER_NAME_INDEX::FindName(const char* name, int16_t mode)
{
    // A null name is looked up as the empty name. CreateKey reports failure with 0, the reverse of
    // the 0-for-success calls around it.
    m_keyName.AssignField(name ? name : "", 0);
    if (IsError() || CreateKey() == 0)
        return -1;
    return FindKey(mode);
}

bool ClEngFolderFolder::Ordered() const
{
    return m_orders && m_orders->IsOrderActual();
}

int ClEngFolderFolder::OpenIndex(uint32_t ownerDba)
{
    // Tested before the base call, while GetDbaSource still names the previous owner. Opening
    // again on the same folder without a close keeps the gathered list and the place in it.
    if (!IsOpen() || GetDbaSource() != ownerDba)
        m_collected = false;
    return FOLDER_FOLDER::OpenIndex(ownerDba);
}

bool ClEngFolderFolder::Collect()
{
    m_list.clear();
    for (int16_t step = kFldrStepFirst;; step = kFldrStepNext) {
        // Calls the base class by name: the override would come back to Collect and recurse. The
        // walk follows the name index, which gives the list its first order.
        const int found = FOLDER_FOLDER::GetRec(step, DB_STEP_RECORD);
        if (found > 0)
            break;
        const uint32_t address = GetCurrentDba();
        const uint32_t order = found == 0 ? m_orders->GetOrder(address) : 0;
        if (found < 0 || IsError()) {
            FldrSetErrorCode(kFldrOrderWalk, nullptr);
            return false;
        }
        m_list.emplace_back(order, address);
    }
    // Stability keeps the name order among equal numbers: A with 2, B with 1 and C with 1 become
    // B, C, A.
    std::stable_sort(m_list.begin(), m_list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_collected = true;
    return true;
}

int ClEngFolderFolder::Stand(size_t position)
{
    // Has no range check of its own; callers pass only a position inside m_list.
    m_position = position;
    SetDbaTarget(m_list[position].second);
    return 0;
}

int ClEngFolderFolder::GetRec(int16_t step, int mode)
{
    if (!Ordered())
        return FOLDER_FOLDER::GetRec(step, mode);
    // First and last gather the list again, so they pick up changes made since the last gathering,
    // while next and previous move within the list already held.
    if (step == kFldrStepFirst || step == kFldrStepLast || !m_collected) {
        if (!Collect())
            return -1;
        if (m_list.empty())
            return 1;
        // A cursor without a place yet starts as the index does: next at
        // the first sub-folder, previous at the last.
        return Stand(step == kFldrStepPrev || step == kFldrStepLast ? m_list.size() - 1 : 0);
    }
    if (m_list.empty())
        return 1;
    // At either end the answer is 1 and the position stays. With three sub-folders and the
    // position at 2, next gives 1, and a previous after it stands on 1. Testing for 0 first also
    // keeps the unsigned position from wrapping.
    if (step == kFldrStepPrev)
        return m_position == 0 ? 1 : Stand(m_position - 1);
    return m_position + 1 >= m_list.size() ? 1 : Stand(m_position + 1);
}

int ClEngFolderFolder::GetRecByDba(uint32_t address)
{
    if (!Ordered())
        return FOLDER_FOLDER::GetRecByDba(address);
    if (!m_collected && !Collect())
        return -1;
    // Finding the address also moves the cursor there, so the next step goes on from that folder;
    // when it is not found the position is unchanged.
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].second == address)
            return Stand(i);
    return 1;
}

int SYS_FOLDER_ID::Bind(DB_DATA_BASE* database)
{
    if (IsBound())
        return 0;
    if (!database || InitObject(database, nullptr, nullptr, nullptr) != 0 || AddKeyField(&m_keyId) != 0)
        return -1;
    return 0;
}

int SYS_FOLDER_ID::FindId(const REF_BOOK_ID& id, int16_t mode)
{
    uint8_t key[REF_BOOK_ID::kKeySize];
    // GetBuff fills the buffer and its result is the key's length. AssignField gets the buffer's
    // address, so the order in which the arguments are evaluated does not matter.
    m_keyId.AssignField(key, id.GetBuff(key));
    if (IsError() || CreateKey() == 0)
        return -1;
    return FindKey(mode);
}

bool SYS_FOLDER_ID::GetCurrentId(REF_BOOK_ID* id)
{
    // Emptied first, so the early return below leaves no old id behind. NewFolderId relies on the
    // false answer to step past a short key.
    id->EmptyId();
    if (GetCurrentDba() == 0 || GetCurrentKey() != 0)
        return false;
    const void* value = m_keyId.GetField();
    const unsigned int length = value ? m_keyId.GetLength() : 0;
    id->SetId(value, length);
    return length >= REF_BOOK_ID::kKeySize;
}

int FOLDER_DOC_INDEX::Bind(DB_DATA_BASE* database)
{
    if (IsBound())
        return 0;
    if (!database || InitObject(database, nullptr, nullptr, nullptr) != 0 || AddKeyField(&m_keyArticle) != 0 ||
        AddKeyField(&m_keyField) != 0)
        return -1;
    return 0;
}

int FOLDER_DOC_INDEX::InsertDoc(uint32_t document)
{
    // An index with non-unique keys would not refuse a second entry, so the document is looked up
    // first. Here 0 means it is held already, a positive value lets the insert go on and a
    // negative one is a failure.
    if (!GetIndexUniq()) {
        const int held = GetRecByDba(document);
        if (held <= 0)
            return held == 0 ? 1 : -1;
    }
    if (InsertRecord(document, 0) == 0)
        return 0;
    if (_GetError() == kDuplicateKey) {
        ERRORS::CleareLastErrors();
        // Only the duplicate's error is forgiven: if the chain still reports one after the
        // clearing, the answer is -1.
        return IsError() ? -1 : 1;
    }
    return -1;
}

int FOLDER_DOC_INDEX::Find(uint32_t document, uint32_t field, int16_t mode)
{
    // A closed index answers 1, the same as nothing found, not a failure.
    return IsOpen() ? DOC_INDEX::Find(document, field, mode) : 1;
}

int FOLDER_DOC_INDEX::Reset()
{
    // The result is a truth value: 1 when the stream stands on a first document, 0 when it is
    // closed, empty or unreadable.
    return IsOpen() && GetRec(kFldrStepFirst, DB_STEP_RECORD) == 0;
}

int GRAND_PARENT_FOLDER_FIELD::Create(FOLDER_DATA_BASE* database)
{
    m_store = database;
    if (Bind(database) != 0) {
        FldrSetErrorCode(kFldrGpfCreate, nullptr);
        return -1;
    }
    return 0;
}

int GRAND_PARENT_FOLDER_FIELD::Open(uint32_t folder)
{
    FOLDER_RECORD* record = m_store ? m_store->GetFolderRecord() : nullptr;
    if (!record || OpenIndex(folder) != 0 || record->SetDba(folder) != 0) {
        FldrSetErrorCode(kFldrGpfOpen, nullptr);
        return -1;
    }
    return 0;
}

int GRAND_PARENT_FOLDER_FIELD::Close()
{
    CloseIndex();
    FOLDER_RECORD* record = m_store ? m_store->GetFolderRecord() : nullptr;
    // The result of CloseIndex is not taken, so its failure is noticed through the chain. An error
    // already there before the call therefore makes Close answer -1 too, and the record is then
    // not flushed.
    if (IsError() || (record && record->Flush() != 0)) {
        FldrSetErrorCode(kFldrGpfClose, nullptr);
        return -1;
    }
    return 0;
}

int GRAND_PARENT_FOLDER_FIELD::Insert(uint32_t document)
{
    // The 1 for a document already present is passed on, so callers can tell it from a new entry.
    const int added = InsertDoc(document);
    if (added < 0)
        FldrSetErrorCode(kFldrGpfInsert, nullptr);
    return added;
}

int GRAND_PARENT_FOLDER_FIELD::Delete(uint32_t document)
{
    if (DeleteRecord(document) == 0)
        return 0;
    // A document that is not there is already in the wanted state. The codes are cleared, but
    // success is answered only when no other error remains on the chain; otherwise 7124 is
    // recorded.
    if (OneOf(_GetError(), {407, 408, 416})) {
        ERRORS::CleareLastErrors();
        if (!IsError())
            return 0;
    }
    FldrSetErrorCode(kFldrGpfDelete, nullptr);
    return -1;
}
