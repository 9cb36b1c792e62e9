// The folder store's records: order numbers, the SYSTEM record's title and
// largest id, and the Folder record's reads and writes.
#include "engine/folders/folderrecords.h"

#include <cstring>

#include "classlib/services/errchain.h"
#include "engine/store/docerror.h"
#include "engine/store/fldrerror.h"
#include "recdb/dbr.h"

namespace {

constexpr uint16_t kFldrSystemInit = 7220;
constexpr uint16_t kFldrRecCreate = 7401;
constexpr uint16_t kFldrFlush = 7402;
constexpr uint16_t kFldrGetName = 7403;
constexpr uint16_t kFldrRecInit = 7406;
constexpr uint16_t kFldrGetOrder = 7407;
constexpr uint16_t kFldrSetOrder = 7408;
constexpr uint16_t kFldrCompareName = 7409;

// Binds an optional field only when the record type has it, so that its
// absence leaves nothing on the error chain.
int AddOptional(DB_RECORD& record, DB_FIELD& field)
{
    // A missing field answers 0, as a successful binding does, so callers test the result only for
    // real binding failures.
    return record.GetFieldHndl(field.GetName()) ? record.AddFields({&field}) : 0;
}

}  // namespace

uint32_t ORDER_FIELD::NewOrder()
{
    if (!IsActual() || !m_system)
        return 0;
    // The system field moves with the new number, so the next call cannot hand it out again: from
    // 41, both fields become 42 and 42 is returned.
    const uint32_t next = m_system->GetOrder() + 1;
    m_system->SetValue(next);
    SetValue(next);
    return next;
}

uint32_t ORDER_FIELD::SetOrder(uint32_t n)
{
    if (!IsActual() || !m_system)
        return 0;
    if (n == 0)
        return NewOrder();
    // Raising the system number keeps later NewOrder calls above a number set by hand. With the
    // system at 10, n = 25 lifts it to 25 and the next new folder gets 26; n = 4 leaves it at 10.
    if (m_system->GetOrder() < n)
        m_system->SetValue(n);
    SetValue(n);
    return n;
}

uint32_t ORDER_FIELD::GetOrder()
{
    return IsActual() ? GetValue() : 0;
}

int FOLDER_SYSTEM_RECORD::AddOwnFields()
{
    // The base record's fields and the title must bind or the whole call fails; the order field
    // may be absent, and IsActual then answers false for it.
    if (DOC_SYSTEM_RECORD::AddOwnFields() != 0 || AddFields({&m_title}) != 0)
        return -1;
    return AddOptional(*this, m_order);
}

int FOLDER_SYSTEM_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    if (DOC_SYSTEM_RECORD::InitObject(database, name) != 0) {
        CDocSetErrorCode(kFldrSystemInit);
        return -1;
    }
    return 0;
}

REF_BOOK_ID FOLDER_SYSTEM_RECORD::GetReservedId()
{
    REF_BOOK_ID id;
    const void* value = m_reserved.GetField();
    // An unreadable field is passed with length 0, so the length is asked for only when there is a
    // value.
    id.SetId(value, value ? m_reserved.GetLength() : 0);
    return id;
}

int FOLDER_SYSTEM_RECORD::SetReservedId(const REF_BOOK_ID& id)
{
    uint8_t key[REF_BOOK_ID::kKeySize];
    return m_reserved.AssignField(key, id.GetBuff(key)) ? 0 : -1;
}

const char* FOLDER_SYSTEM_RECORD::GetTitle()
{
    return static_cast<const char*>(m_title.GetField());
}

int FOLDER_SYSTEM_RECORD::SetTitle(const char* title)
{
    const char* stored = GetTitle();
    if (!stored)
        return -1;
    // An equal title also answers -1, so 0 means that a new title was really assigned. A null
    // title counts as the empty text, both here and in the assignment.
    if (std::strcmp(stored, title ? title : "") == 0)
        return -1;
    return m_title.AssignField(title ? title : "", 0) ? 0 : -1;
}

FOLDER_RECORD::FOLDER_RECORD(FOLDER_SYSTEM_RECORD* system) : DB_RECORD("Folder"), m_system(system)
{
    // Only the pointer is kept, so the system record must outlive this one. Without the link,
    // NewOrder and SetOrder answer 0 even if the field is bound.
    if (system)
        m_order.LinkSystem(&system->m_order);
}

int FOLDER_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    // The system record has to be initialised before this one: its order field is asked here
    // whether it is bound, and if not, this record's own order field stays unbound too.
    if (DB_RECORD::InitObject(database, name ? name : "Folder") != 0 ||
        AddFields({&m_folderName, &m_numSubFolder, &m_folderId}) != 0 ||
        (m_system && m_system->m_order.IsActual() && AddOptional(*this, m_order) != 0)) {
        FldrSetErrorCode(kFldrRecInit, nullptr);
        return -1;
    }
    return 0;
}

int FOLDER_RECORD::CreateRecord()
{
    if (DB_RECORD::CreateRecord() != 0)
        return -1;
    // The result is ignored because 0 is normal for a tree without order numbers; IsError picks up
    // a real failure.
    m_order.NewOrder();
    return IsError() ? -1 : 0;
}

bool FOLDER_RECORD::Fill(const char* name, const REF_BOOK_ID& id)
{
    uint8_t key[REF_BOOK_ID::kKeySize];
    // The assignments are not tested one by one: the IsError test after them covers creation and
    // all three fields at once.
    if (CreateRecord() == 0) {
        m_folderName.AssignField(name ? name : "", 0);
        m_folderId.AssignField(key, id.GetBuff(key));
        m_numSubFolder.SetValue(0);
    }
    if (IsError()) {
        FldrSetErrorCode(kFldrRecCreate, nullptr);
        return false;
    }
    return true;
}

bool FOLDER_RECORD::Create(const char* name, const REF_BOOK_ID& id)
{
    if (!Fill(name, id))
        return false;
    if (WriteRecord(0) != 0) {
        FldrSetErrorCode(kFldrRecCreate, nullptr);
        return false;
    }
    return true;
}

const char* FOLDER_RECORD::GetName(uint32_t address)
{
    const char* name = SetDba(address) == 0 ? static_cast<const char*>(m_folderName.GetField()) : nullptr;
    if (!name || IsError()) {
        FldrSetErrorCode(kFldrGetName, nullptr);
        return nullptr;
    }
    return name;
}

int FOLDER_RECORD::CompareName(uint32_t address, const char* text, bool ignoreCase, bool* failed)
{
    *failed = false;
    // When positioning or reading fails the answer is 0, which otherwise means equal, so callers
    // must look at failed before they trust the result.
    if (SetDba(address) == 0 && m_folderName.GetField() && !IsError())
        return m_folderName.Compare(text, ignoreCase);
    FldrSetErrorCode(kFldrCompareName, nullptr);
    *failed = true;
    return 0;
}

uint32_t FOLDER_RECORD::GetOrder(uint32_t address)
{
    // A tree without order numbers leaves here without moving the record or recording a code, so 0
    // is not an error in itself.
    if (!IsOrderActual())
        return 0;
    uint32_t order = 0;
    if (SetDba(address) == 0)
        order = m_order.GetOrder();
    if (IsError()) {
        FldrSetErrorCode(kFldrGetOrder, nullptr);
        return 0;
    }
    return order;
}

uint32_t FOLDER_RECORD::SetOrder(uint32_t address, uint32_t n)
{
    if (!IsOrderActual())
        return 0;
    uint32_t set = 0;
    // The folder's record is read before the number goes in, so that the
    // write-back keeps its other fields.
    if (SetDba(address) == 0 && ReadRecord(0) == 0)
        set = m_order.SetOrder(n);
    if (IsError()) {
        FldrSetErrorCode(kFldrSetOrder, nullptr);
        return 0;
    }
    return set;
}

REF_BOOK_ID FOLDER_RECORD::GetFolderId(uint32_t address)
{
    REF_BOOK_ID id;
    // No folder code is added here; the empty id alone does not tell a failed read from a short
    // stored value, only the error chain does.
    if (SetDba(address) != 0)
        return id;
    const void* value = m_folderId.GetField();
    if (value)
        id.SetId(value, m_folderId.GetLength());
    return id;
}

int FOLDER_RECORD::Delete(uint32_t address)
{
    // The record database deletes nothing from a base open for reading
    // and says nothing: that must not pass for a deletion.
    DB_DATA_BASE* database = GetDb();
    if (!database || !database->IsWritable()) {
        Report(kDbrcDeleteForbidden);
        return -1;
    }
    if (SetDba(address) != 0)
        return -1;
    return DeleteRecord(kDbrDisconnect);
}

int FOLDER_RECORD::Flush()
{
    // Moving to address 0 leaves the current record without going to another one, and that is what
    // makes a changed record go to the store.
    if (SetDba(0) != 0) {
        FldrSetErrorCode(kFldrFlush, nullptr);
        return -1;
    }
    return 0;
}

uint32_t FOLDER_RECORD::GetNumSubFolder()
{
    const void* value = m_numSubFolder.GetField();
    // All ones keeps an unreadable count apart from a real count of 0.
    return value ? m_numSubFolder.GetValue() : 0xFFFFFFFFu;
}
