// The record pass: every slot with a root mark is a stored record's root.
// The root must be 10 bytes of a record type kept in this data file; its
// length part must hold the type's link area and one stored length per
// variable-length field, none above the field's maximum; its data part
// must be exactly as long as the fields it holds.
#include <cstring>

#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/recordroot.h"
#include "tools/checkstate.h"

namespace {

// A copy of the record's bytes; false (reported) when it cannot be read.
bool ReadRecord(ClCheckState& state, uint16_t file, dba address, std::vector<uint8_t>* bytes)
{
    uint8_t* record = nullptr;
    uint16_t length = 0;
    if (!DbpFixRecord(file, address, &record, &length)) {
        state.ReportAt(file, address, "cannot be read (error " + std::to_string(_db_error) + ")");
        return false;
    }
    bytes->assign(record, record + length);
    DbpReleaseRecord(record);
    return true;
}

// The part's bytes (none for address 0), claimed for the root.
bool ReadPart(ClCheckState& state, uint16_t file, dba root, dba part, const char* name, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    if (part == 0)
        return true;
    return state.Claim(file, part, std::string(name) + " of the record at " + ClCheckState::Where(root)) &&
           ReadRecord(state, file, part, bytes);
}

void CheckRoot(ClCheckState& state, uint16_t file, dba address)
{
    std::vector<uint8_t> root;
    if (!ReadRecord(state, file, address, &root))
        return;
    if (root.size() != kDbrRootSize) {
        state.ReportAt(file, address, "root is " + std::to_string(root.size()) + " bytes long, not 10");
        return;
    }
    const DB_DICTIONARY& dictionary = state.Dictionary();
    const uint16_t type = DbrRootType(root.data());
    if (type >= dictionary.m_recordCount) {
        state.ReportAt(file, address, "root names record type " + std::to_string(type) + ", which does not exist");
        return;
    }
    const DBW_RECORD record = dictionary.Record(type);
    if (record.DataFile() != file) {
        state.ReportAt(file, address, "record of type " + std::to_string(type) + " lies outside its type's data file");
        return;
    }
    std::vector<uint8_t> lengthPart, dataPart;
    if (!ReadPart(state, file, address, DbrRootLengthPart(root.data()), "length part", &lengthPart) ||
        !ReadPart(state, file, address, DbrRootDataPart(root.data()), "data part", &dataPart))
        return;

    uint32_t lengthAt = record.LinkAreaSize();
    uint32_t dataLength = 0;
    for (uint32_t k = 0; k < record.DataFieldCount(); ++k) {
        const DBW_FIELD field = dictionary.TypeField(record, k);
        if (!field.IsVariable()) {
            dataLength += field.MaxLength();
            continue;
        }
        const uint32_t width = field.MaxLength() < 256 ? 1 : 2;
        if (lengthAt + width > lengthPart.size()) {
            state.ReportAt(file, address, "length part of " + std::to_string(lengthPart.size()) +
                                              " bytes ends before the stored length of field " + std::to_string(k));
            return;
        }
        const uint32_t stored = width == 1 ? lengthPart[lengthAt] : LeLoad16(lengthPart.data() + lengthAt);
        if (stored > field.MaxLength())
            state.ReportAt(file, address, "field " + std::to_string(k) + " has stored length " +
                                              std::to_string(stored) + ", above its maximum " +
                                              std::to_string(field.MaxLength()));
        lengthAt += width;
        dataLength += stored;
    }
    if (lengthPart.size() != lengthAt)
        state.ReportAt(file, address, "length part is " + std::to_string(lengthPart.size()) + " bytes, its type needs " +
                                          std::to_string(lengthAt));
    if (dataPart.size() != dataLength)
        state.ReportAt(file, address, "data part is " + std::to_string(dataPart.size()) +
                                          " bytes, its fields take " + std::to_string(dataLength));
    if (lengthPart.size() < record.LinkAreaSize())
        return;
    ClCheckRecord& checked = state.m_records[file][address];
    checked.m_type = type;
    checked.m_lengthPart = std::move(lengthPart);
    checked.m_dataLength = dataLength;
}

}  // namespace

void ClCheckRecords(ClCheckState& state, uint16_t file)
{
    std::vector<dba> roots;
    for (auto& [address, slot] : state.m_slots[file])
        if (slot.m_rootMark && state.Claim(file, address, "its root mark"))
            roots.push_back(address);
    for (dba address : roots)
        CheckRoot(state, file, address);
}
