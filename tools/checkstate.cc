/*
 * Keeps the account the checking passes share: problem lines go into one list, each slot remembers
 * who reached it first, and decoded records are found by file and root address. Claim changes a
 * slot and reports a refusal, while the lookups stay silent and return null or false. The slot and
 * record maps must be filled before they are asked. Dictionary questions go to the current
 * database, so one must be open.
 */
#include "tools/checkstate.h"

#include "recdb/dbopen.h"
#include "recdb/dbr.h"

void ClCheckState::Report(uint16_t file, const std::string& where, const std::string& what)
{
    // A file number without a name still gives a usable line: with 3 names, file 5 is printed as
    // "file 5". Claim relies on this for file numbers out of range.
    const std::string name = file < m_fileNames.size() ? m_fileNames[file] : "file " + std::to_string(file);
    m_problems->push_back(name + ": " + where + ": " + what);
}

std::string ClCheckState::Where(dba address)
{
    return "page " + std::to_string(DbaPage(address)) + " slot " + std::to_string(DbaSlot(address));
}

bool ClCheckState::Claim(uint16_t file, dba address, const std::string& by)
{
    // Slots are keyed without the kind bits, so two references that differ just in kind meet at
    // the same slot.
    const dba plain = address & ~kDbaKindMask;
    if (file >= m_slots.size()) {
        Report(file, Where(plain), by + " names a data file that does not exist");
        return false;
    }
    auto found = m_slots[file].find(plain);
    if (found == m_slots[file].end()) {
        ReportAt(file, plain, by + " names a record that does not exist");
        return false;
    }
    if (!found->second.m_reachedBy.empty()) {
        ReportAt(file, plain, "reached twice: by " + found->second.m_reachedBy + " and by " + by);
        return false;
    }
    // `by` must not be empty, or the slot would still count as unreached. A refused second claim
    // leaves the first name in place.
    found->second.m_reachedBy = by;
    return true;
}

const ClCheckSlot* ClCheckState::Slot(uint16_t file, dba address) const
{
    if (file >= m_slots.size())
        return nullptr;
    auto found = m_slots[file].find(address & ~kDbaKindMask);
    return found == m_slots[file].end() ? nullptr : &found->second;
}

const ClCheckRecord* ClCheckState::Record(uint16_t file, dba address) const
{
    if (file >= m_records.size())
        return nullptr;
    // The address is looked up as given, kind bits included, unlike in Slot; pass the key under
    // which CheckRoot filed the record.
    auto found = m_records[file].find(address);
    return found == m_records[file].end() ? nullptr : &found->second;
}

const ClCheckRecord* ClCheckState::RecordOfType(dba address, uint16_t type) const
{
    // Tested first because TypeFile reads the dictionary entry without a range check.
    if (type >= Dictionary().m_recordCount)
        return nullptr;
    const ClCheckRecord* record = Record(TypeFile(type), address);
    return record != nullptr && record->m_type == type ? record : nullptr;
}

const DB_DICTIONARY& ClCheckState::Dictionary() const { return _db_current->m_dictionary; }

uint16_t ClCheckState::TypeFile(uint16_t type) const { return Dictionary().Record(type).DataFile(); }

std::vector<DBW_MEMBER> ClCheckState::List(uint16_t number, bool key, bool listB) const
{
    const DB_DICTIONARY& d = Dictionary();
    // A key is viewed as a set, so both kinds share the code below. A list with first member 12
    // and count 3 yields members 12, 13 and 14.
    const DBW_SET set = key ? d.Key(number).AsSet() : d.Set(number);
    const uint32_t first = listB ? set.FirstB() : set.FirstA();
    const uint16_t count = listB ? set.CountB() : set.CountA();
    std::vector<DBW_MEMBER> list;
    for (uint32_t i = 0; i < count; ++i)
        list.push_back(d.Member(first + i));
    return list;
}

bool ClCheckState::LinkValue(const ClCheckRecord& record, uint16_t field, uint32_t* value, uint8_t* typeIndex) const
{
    const DBW_RECORD type = Dictionary().Record(record.m_type);
    const DBW_FIELD entry = Dictionary().TypeField(type, field);
    const uint32_t at = entry.OffsetOrAnchor();
    const uint32_t size = entry.MaxLength();
    // The field must fit both the link area its type declares and the bytes really held. At offset
    // 8 with size 5, the value is bytes 8 to 11 and the type index byte 12. A 4-byte field has no
    // type index and gives 0; on failure neither output is written.
    if (size < 4 || at + size > type.LinkAreaSize() || at + size > record.m_lengthPart.size())
        return false;
    *value = LeLoad32(record.m_lengthPart.data() + at);
    *typeIndex = size >= 5 ? record.m_lengthPart[at + 4] : 0;
    return true;
}

int ClCheckTypeNumber(const ClCheckState& state, const std::string& name)
{
    for (size_t k = 0; k < state.m_typeNames.size(); ++k)
        if (state.m_typeNames[k] == name)
            return static_cast<int>(k);
    return -1;
}

int ClCheckFieldNumber(const ClCheckState& state, uint16_t type, const std::string& name)
{
    // `type` must be a valid index here; m_fieldNames is empty when the names could not be read.
    const std::vector<std::string>& fields = state.m_fieldNames[type];
    const size_t dataFields = state.Dictionary().Record(type).DataFieldCount();
    for (size_t k = 0; k < fields.size() && k < dataFields; ++k)
        if (fields[k] == name)
            return static_cast<int>(k);
    return -1;
}

int ClCheckKeyNumber(const ClCheckState& state, const std::string& name)
{
    for (size_t k = 0; k < state.m_keyNames.size(); ++k)
        if (state.m_keyNames[k] == name)
            return static_cast<int>(k);
    return -1;
}

bool ClCheckReadField(uint16_t type, dba address, uint16_t field, std::vector<uint8_t>* value)
{
    DBR_LRB request;
    request.SetCount(1);
    request.m_entries[0].SetType(type);
    request.m_entries[0].SetDba(address);
    request.m_entries[0].SetField(field);
    value->assign(4096, 0);
    // Success shows in _db_error, not in the returned size. After a failure *value still has its
    // 4096 bytes, so use it only when true is returned.
    const uint16_t size = DbrReadFields(&request, 0, static_cast<uint16_t>(value->size()), value->data());
    if (_db_error != 0)
        return false;
    value->resize(size);
    return true;
}
