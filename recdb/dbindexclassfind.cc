// DB_INDEX: keys built and read back, searching, stepping, adding and removing records.
#include "classlib/services/errchain.h"
#include "recdb/dbindexclass.h"
#include "recdb/dbopenerrors.h"

namespace {

// Turns the key record's fields into a key image, searches and steps with it, and adds or removes
// records, all on one control block. CreateKey or ReadRealKey fills m_key, FindKey searches for
// it, and a hit moves the attached target through SetFindTarget. GetCurrentKey goes the other way,
// from the index position back to the fields. Because the image, the block's current record and
// the key record are shared, one operation replaces what an earlier one left there. Failures are
// recognised by IsError, while m_result keeps outcomes that are not failures.
constexpr uint16_t kNoPosition = 403;
constexpr uint16_t kNewKey = 456;
constexpr uint16_t kSameKey = 457;
constexpr uint16_t kEmptied = 458;
constexpr uint16_t kFindExact = 7;
constexpr uint16_t kCallOptions = kDbiIndexOnly | kDbiCallerKey;

// Takes off the chain every entry newer than mark.
void DropErrorsSince(const ERRORS* mark)
{
    // A null mark means the chain was empty before, so everything on it goes.
    while (ERRORS::GetLastErrors() && ERRORS::GetLastErrors() != mark)
        ERRORS::CleareLastErrors();
}

}  // namespace

int DB_INDEX::SetFindTarget() { return m_target ? m_target->SetDba(m_block.m_current) : 0; }

int DB_INDEX::GetRec(int16_t step, int mode)
{
    DB_DATA_BASE* database = GetDb();
    if (!m_initialised) {
        Report(kDbxNotInit);
        return -1;
    }
    m_result = mode != DB_STEP_KEY ? database->DbiGetRec(&m_block, step) : database->DbiGetKey(&m_block, step);
    if (IsError())
        return -1;
    // 403 counts as standing on a record, like 456 (another key value) and 457 (the same one). Any
    // other outcome answers 1 and leaves the target where it was.
    if (m_result == kNoPosition || m_result == kNewKey || m_result == kSameKey)
        return SetFindTarget();
    return 1;
}

int DB_INDEX::FindKey(int16_t mode, int16_t choice)
{
    if (!m_initialised) {
        Report(kDbxNotInit);
        return -1;
    }
    const int code = GetDb()->DbiFindKey(&m_block, mode, choice);
    if (IsError())
        return -1;
    // Nothing found: m_result and the target keep what the previous operation left.
    if (code != 0)
        return 1;
    // After a hit GetResult tells whether the key found equals the one searched for, which matters
    // for the modes that accept a neighbour.
    m_result = DB_DATA_BASE::DbiEqu(&m_block);
    return SetFindTarget();
}

int DB_INDEX::FindKey(int16_t mode) { return FindKey(mode, mode == 5 || mode == 6 ? 4 : 3); }

int DB_INDEX::AddKeyField(DB_FIELD* field) { return m_keyRecord ? m_keyRecord->AddFields({field}) : -1; }

int DB_INDEX::CreateKey()
{
    // Cleared first, so a failed build does not leave the length of an earlier key.
    m_keyLength = 0;
    if (!m_initialised || !m_keyRecord) {
        Report(kDbxCreateKey);
        return 0;
    }
    const unsigned int valuesSize = m_keyRecord->CopyFieldsToBuffer();
    uint8_t* out = m_key;
    const int16_t length = GetDb()->DbiCrtKeyField(GetType(), &out, sizeof m_key, kDbiKeyInto,
                                                   m_keyRecord->GetRecordArea(), static_cast<uint16_t>(valuesSize));
    if (IsError() || length <= 0) {
        Report(kDbxCreateKey);
        return 0;
    }
    m_keyLength = length;
    return m_keyLength;
}

int DB_INDEX::ReadRealKey(uint32_t address)
{
    if (address == 0)
        address = m_block.m_current;
    // A key the caller built into the key record (a search) leaves it
    // marked changed and, for a record last read at this address, still
    // positioned there: it is never written back, only replaced by the
    // stored values, so the read must not see it as pending.
    if (m_keyRecord)
        m_keyRecord->ResetRecord();
    // The order matters: the address selects the record, the read fills the fields, and CreateKey
    // keys those fields.
    if (!m_keyRecord || m_keyRecord->SetDba(address) != 0 || m_keyRecord->ReadRecord(1) != 0 || CreateKey() == 0) {
        Report(kDbxRealKey);
        return -1;
    }
    return 0;
}

int DB_INDEX::GetCurrentKey()
{
    DB_DATA_BASE* database = m_initialised ? GetDb() : nullptr;
    if (!database || !m_keyRecord || !m_keyRecord->GetRecordArea()) {
        Report(kDbxCurrentKey);
        return -1;
    }
    // The image goes straight into m_key, so a search key built earlier is lost, as are the key
    // record's field values further down.
    uint8_t* out = m_key;
    const int16_t length = database->DbiGetCur(&m_block, &out, sizeof m_key, kDbiKeyInto);
    if (IsError() || length <= 0) {
        Report(kDbxCurrentKey);
        return -1;
    }
    database->DbiCrtFieldKey(GetType(), m_key, static_cast<uint16_t>(length), m_keyRecord->GetRecordArea(),
                             static_cast<int16_t>(m_keyRecord->GetRecordLength()));
    if (IsError() || m_keyRecord->CopyBufferToFields() != 0) {
        Report(kDbxCurrentKey);
        return -1;
    }
    m_keyLength = length;
    return 0;
}

// Searches by the record's stored key, then walks its duplicates. If records A, B and C share a
// key and C is wanted, the search lands on A and two steps answering 457 reach C; a 456 or the end
// means it is not there. Each step also moves the target, so after 1 it may stand on another
// record.
int DB_INDEX::GetRecByDba(uint32_t address)
{
    const ERRORS* mark = ERRORS::GetLastErrors();
    // A record that cannot be read or keyed counts as not in the index, so the errors this raised
    // are dropped and older ones stay.
    if (ReadRealKey(address) != 0) {
        DropErrorsSince(mark);
        return 1;
    }
    const int found = FindKey(kFindExact);
    if (found != 0)
        return found < 0 ? -1 : 1;
    while (m_block.m_current != address) {
        const int step = GetRec(1, DB_STEP_RECORD);
        if (step < 0) {
            Report(kDbxByDba);
            return -1;
        }
        if (step > 0 || m_result != kSameKey)
            return 1;
    }
    return 0;
}

int DB_INDEX::InsertRecord(DB_RECORD* record, uint16_t flags)
{
    if (!CheckMemberType(record)) {
        Report(kDbxMemberType);
        return -1;
    }
    return InsertRecord(record->GetDba(), flags);
}

int DB_INDEX::InsertRecord(uint32_t address, uint16_t flags)
{
    if (!m_initialised) {
        Report(kDbxNotInit);
        return -1;
    }
    // The two call options are swapped in for this insertion. With kDbiCallerKey the image in
    // m_key is used, so it must be built beforehand.
    const uint16_t kept = m_block.m_flags & kCallOptions;
    m_block.m_flags = static_cast<uint16_t>((m_block.m_flags & ~kCallOptions) | (flags & kCallOptions));
    m_block.m_current = address;
    GetDb()->DbiInsertRec(&m_block);
    // Puts back just these two bits, not the whole word, because the insertion itself changes
    // other flags such as the position. This comes before the error test so that a failure
    // restores them too.
    m_block.m_flags = static_cast<uint16_t>((m_block.m_flags & ~kCallOptions) | kept);
    if (IsError())
        return -1;
    return SetFindTarget();
}

int DB_INDEX::DeleteRecord(DB_RECORD* record)
{
    if (!CheckMemberType(record)) {
        Report(kDbxMemberType);
        return -1;
    }
    return DeleteRecord(record->GetDba());
}

int DB_INDEX::DeleteRecord(uint32_t address)
{
    if (!m_initialised) {
        Report(kDbxNotInit);
        return -1;
    }
    // Without a caller's key the engine builds the key from the stored record, so the record must
    // still hold the values it was indexed under.
    m_block.m_current = address;
    // Tested before IsError, which would otherwise turn the notice into a failure. If the same
    // deletion emptied the index, 10 is kept and 458 is not.
    const int code = GetDb()->DbiDelRec(&m_block);
    // The record left the index with its last link: a notice, not a failure.
    if (_GetError() == kDbWarnNoRelation) {
        ERRORS::CleareLastErrors();
        m_result = kDbWarnNoRelation;
        return 0;
    }
    if (IsError())
        return -1;
    if (code == kEmptied)
        m_result = kEmptied;
    return 0;
}

int DB_INDEX::CompareIndex(DB_INDEX* other)
{
    if (!other || !ChekEquelObject(*other) || !m_initialised) {
        Report(kDbxNotSameIndex);
        return kCompareFailed;
    }
    // Both indexes need a current position, and both lose any search key built in their images.
    if (GetCurrentKey() != 0 || other->GetCurrentKey() != 0) {
        Report(kDbxCompare);
        return kCompareFailed;
    }
    const int order = GetDb()->DbiCompareKey(&m_block, m_key, other->m_key);
    if (IsError()) {
        Report(kDbxCompare);
        return kCompareFailed;
    }
    return order;
}
