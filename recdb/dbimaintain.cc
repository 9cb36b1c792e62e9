// Key maintenance on record writes: before record access rewrites a record
// it asks, key by key, whether the record must move within the indexes of
// its owners (the record-access hook DBR_HOOKS::m_updateKey). The old key
// image comes from the stored record, the new one from the values about to
// be written, taking every component that the write does not touch from
// the old image.
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/dbiinternal.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "recdb/dbrhooks.h"
#include "recdb/fieldcursor.h"

namespace {

// A value of the caller's buffer in the stored form: where its bytes start
// and how many there are.
struct CallerValue {
    uint32_t m_at = 0;
    uint16_t m_length = 0;
};

// Finds the values in the caller's buffer: a whole record in field order
// (request null) or the request's fields packed in entry order, each with
// its entry's transfer flags.
uint16_t CallerValues(uint16_t type, const uint8_t* buffer, const DBR_LRB* request,
                      std::map<uint16_t, CallerValue>* values)
{
    const DBW_RECORD record = _db_current->m_dictionary.Record(type);
    DBR_CURSOR cursor;
    cursor.m_buffer = const_cast<uint8_t*>(buffer);
    cursor.m_bufferSize = kDbrMaxRequest;
    const uint32_t count = request ? std::min<uint32_t>(request->Count(), kDbrMaxEntries) : record.DataFieldCount();
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t number = request ? request->m_entries[i].Field() : static_cast<uint16_t>(i);
        if (number >= record.FieldCount())
            return kDbErrNoSuchField;
        cursor.m_field = _db_current->m_dictionary.TypeField(record, number);
        cursor.m_flags = request ? static_cast<uint16_t>(request->m_entries[i].Flags() & (kDbrFullLength | kDbrNoPrefix))
                                 : 0;
        uint16_t length = 0;
        if (!DbrMeasureFieldIn(&cursor, &length))
            return _db_error;
        const DBW_FIELD& field = cursor.m_field;
        const uint32_t nul = field.IsVariable() && field.DataType() == kDbTypeString ? 1 : 0;
        const uint32_t room = field.IsVariable() && !(cursor.m_flags & kDbrFullLength) ? length : field.MaxLength();
        (*values)[number] = CallerValue{cursor.m_bufferOffset - nul - room, length};
    }
    return 0;
}

// Component i of a well-formed image: its bytes, the variable length byte
// included.
IdxEntry ImageComponent(const IDX_KEY_DESC& desc, const IdxEntry& image, size_t index)
{
    uint32_t at = kIdxKeyDbaSize;
    for (size_t i = 0;; ++i) {
        const IDX_KEY_COMPONENT& c = desc.m_components[i];
        const uint32_t length = c.Variable() ? 1u + image[at] : c.m_length;
        if (i == index)
            return IdxEntry(image.begin() + at, image.begin() + at + length);
        at += length;
    }
}

// Old and new key images of the record; 121 when the write touches none
// of the key's fields.
uint16_t KeyImages(uint16_t type, dba address, uint16_t keyNumber, const uint8_t* buffer, const DBR_LRB* request,
                   const DbiKey& key, IdxEntry* oldImage, IdxEntry* newImage)
{
    std::map<uint16_t, CallerValue> values;
    if (const uint16_t code = CallerValues(type, buffer, request, &values))
        return code;
    bool touched = false;
    for (const IDX_KEY_COMPONENT& c : key.m_desc.m_components)
        touched = touched || values.count(c.m_field) != 0;
    if (!touched)
        return kDbSkipKey;
    uint8_t* stored = nullptr;
    const uint16_t length = DbiCrtKey(address, type, keyNumber, &stored, 0, kDbiKeyAllocate);
    if (length == 0)
        return _db_error == 420 ? static_cast<uint16_t>(kDbErrStoredRecord) : _db_error;
    const std::unique_ptr<uint8_t[]> owned(stored);
    oldImage->assign(stored, stored + length);
    newImage->assign(stored, stored + kIdxKeyDbaSize);
    for (size_t i = 0; i < key.m_desc.m_components.size(); ++i) {
        const IDX_KEY_COMPONENT& c = key.m_desc.m_components[i];
        const auto found = values.find(c.m_field);
        if (found == values.end()) {
            const IdxEntry part = ImageComponent(key.m_desc, *oldImage, i);
            newImage->insert(newImage->end(), part.begin(), part.end());
            continue;
        }
        const uint8_t* value = buffer + found->second.m_at;
        const uint16_t valueLength = found->second.m_length;
        if (!c.Variable()) {
            newImage->insert(newImage->end(), value, value + c.m_length);
            continue;
        }
        const bool string = c.m_type == kDbTypeString;
        if (valueLength > c.m_length || valueLength + (string ? 1u : 0u) > 255)
            return kDbErrStoredRecord;
        newImage->push_back(static_cast<uint8_t>(valueLength + (string ? 1 : 0)));
        newImage->insert(newImage->end(), value, value + valueLength);
        if (string)
            newImage->push_back(0);
    }
    return newImage->size() > kIdxMaxKeyImage ? 409 : 0;
}

// The owner's record type: the type on list A of the key whose record
// the address is.
uint16_t OwnerType(const DbiKey& key, dba owner, uint16_t* type)
{
    const DBW_SET lists = key.m_entry.AsSet();
    for (uint32_t i = 0; i < lists.CountA(); ++i) {
        const uint16_t candidate = _db_current->m_dictionary.Member(lists.FirstA() + i).RecordType();
        DBW_RECORD record;
        DBR_PARTS parts;
        if (DbrLocateRecord(candidate, owner, &record, &parts)) {
            *type = candidate;
            return 0;
        }
    }
    return kDbErrStoredRecord;
}

// An index-only block with the caller's key on one owner's index.
uint16_t OpenOwner(const DbiKey& key, uint16_t keyNumber, dba owner, uint16_t type, dba address, DBI_ICB* block)
{
    block->m_keyNumber = keyNumber;
    block->m_owner = owner;
    block->m_memberType = type;
    block->m_flags = kDbiIndexOnly | kDbiCallerKey;
    if (const uint16_t code = OwnerType(key, owner, &block->m_ownerType))
        return code;
    if (const uint16_t code = DbiOpenIcb(block))
        return code;
    block->m_current = address;
    return 0;
}

// Whether the record may take newImage in one owner's index: 411 when the
// key is unique and another record has that value.
uint16_t CheckInOwner(const DbiKey& key, uint16_t keyNumber, dba owner, uint16_t type, dba address,
                      const IdxEntry& newImage)
{
    if (key.m_entry.Unique() == 0)
        return 0;
    DBI_ICB block;
    if (const uint16_t code = OpenOwner(key, keyNumber, owner, type, address, &block))
        return code;
    block.m_key = newImage.data();
    // An equal search over a floating-point component is done all the same (406).
    uint16_t code = DbiFindKey(&block, 7, 3);
    if (code == 0 || code == 406)
        code = DbiEqu(&block) && block.m_current != address ? 411 : 0;
    else if (code == 407 || code == 408)
        code = 0;
    DbiCloseIcb(&block);
    return code;
}

// Moves the record from one key to another in one owner's index; when the
// insertion fails, the record goes back under its old key.
uint16_t MoveInOwner(const DbiKey& key, uint16_t keyNumber, dba owner, uint16_t type, dba address,
                     const IdxEntry& oldImage, const IdxEntry& newImage)
{
    DBI_ICB block;
    if (const uint16_t code = OpenOwner(key, keyNumber, owner, type, address, &block))
        return code;
    block.m_key = oldImage.data();
    uint16_t code = DbiDelRec(&block);
    if (code == 407 || code == 408)
        code = kDbErrStoredRecord;
    if (code == 0 || code == 458) {
        block.m_key = newImage.data();
        code = DbiInsertRec(&block);
        if (code != 0) {
            block.m_current = address;
            block.m_key = oldImage.data();
            (void)DbiInsertRec(&block);
        }
    }
    DbiCloseIcb(&block);
    _db_error = code;
    return code;
}

}  // namespace

uint16_t DbiUpdateRecordKey(uint16_t type, dba address, uint32_t keyIndex, uint32_t linkValue,
                            const uint8_t* buffer, const DBR_LRB* request, bool check)
{
    const DBW_RECORD record = _db_current->m_dictionary.Record(type);
    const uint32_t linkField = uint32_t{record.DataFieldCount()} + record.UncountedLinks() + keyIndex;
    if (linkField >= record.FieldCount())
        return kDbErrStoredRecord;
    const uint16_t keyNumber = _db_current->m_dictionary.TypeField(record, linkField).SetOrKey();
    DbiKey key;
    if (const uint16_t code = DbiLoadKey(keyNumber, &key))
        return code;
    IdxEntry oldImage, newImage;
    if (const uint16_t code = KeyImages(type, address, keyNumber, buffer, request, key, &oldImage, &newImage))
        return code;
    if (oldImage == newImage)
        return 0;
    // The owners: the link value names one, or is the root of a set tree of them.
    std::vector<dba> owners;
    if (!(DbaKind(linkValue) & kDbaNodeBit)) {
        owners.push_back(linkValue);
    } else {
        const bool typed = key.m_entry.AsSet().CountA() > 1;
        DBT_PATH path;
        DBT_ENTRY owner;
        bool more = true;
        if (!DbtFirst(key.m_tree.m_file, typed, linkValue, &path, &owner))
            return DbiSetError();
        while (more) {
            owners.push_back(owner.m_dba);
            if (!DbtNext(key.m_tree.m_file, typed, &path, &owner, &more))
                return DbiSetError();
        }
    }
    for (size_t i = 0; i < owners.size(); ++i) {
        const uint16_t code = check ? CheckInOwner(key, keyNumber, owners[i], type, address, newImage)
                                    : MoveInOwner(key, keyNumber, owners[i], type, address, oldImage, newImage);
        if (code == 0)
            continue;
        // The owners already moved go back, so the record keeps its old key everywhere.
        for (size_t j = 0; !check && j < i; ++j)
            (void)MoveInOwner(key, keyNumber, owners[j], type, address, newImage, oldImage);
        return _db_error = code;
    }
    return 0;
}
