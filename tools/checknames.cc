// The names of record types, their fields and keys, read from the open
// database's NAME.DBV (which the open has already found sound). The
// checker needs them for long fields, which are described by names only,
// and uses them to say which index a report is about. Every record type
// must be named once, with its dictionary's number of fields: a name file
// that is zeroed or cut names none, and no store of a base opens on it.
#include "platform/win/fileapi.h"
#include "recdb/dbopen.h"
#include "recdb/dictionarynames.h"
#include "tools/checkstate.h"

namespace {

bool ReadNameFile(std::vector<uint8_t>* bytes)
{
    const HANDLE file = _db_current->m_nameFile;
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0)
        return false;
    bytes->resize(size);
    DWORD done = 0;
    return ReadFile(file, bytes->data(), size, &done, nullptr) && done == size &&
           DbCheckNameFile(bytes->data(), bytes->data() + bytes->size());
}

}  // namespace

void ClReadNames(ClCheckState& state)
{
    const DB_DICTIONARY& d = state.Dictionary();
    state.m_typeNames.assign(d.m_recordCount, "");
    state.m_fieldNames.assign(d.m_recordCount, {});
    state.m_keyNames.assign(d.m_keyCount, "");
    std::vector<uint8_t> bytes;
    if (!ReadNameFile(&bytes))
        return;
    const uint8_t* begin = bytes.data();
    // The record-type chain starts right after the header; each entry is
    // followed by its field entries.
    uint32_t at = bytes.size() > kDbvHeaderSize ? kDbvHeaderSize : 0;
    std::vector<bool> named(d.m_recordCount, false);
    for (uint32_t n = 0; at != 0 && n < d.m_recordCount; ++n) {
        const DbvEntry entry{begin + at};
        if (entry.Number() < d.m_recordCount) {
            // Each type named once, with as many fields as the dictionary
            // gives it: the engine's stores find their records by these names.
            if (named[entry.Number()] || entry.Name().empty() ||
                entry.FieldCount() != d.Record(entry.Number()).FieldCount())
                state.ReportLine(state.m_path + ": NAME.DBV: record type " + std::to_string(entry.Number()) +
                                 " named \"" + entry.Name() + "\" with " + std::to_string(entry.FieldCount()) +
                                 " fields (the dictionary: " + std::to_string(d.Record(entry.Number()).FieldCount()) +
                                 ")");
            named[entry.Number()] = true;
            state.m_typeNames[entry.Number()] = entry.Name();
            std::vector<std::string>& fields = state.m_fieldNames[entry.Number()];
            for (uint32_t f = 0; f < entry.FieldCount(); ++f) {
                const DbvFieldEntry field{begin + at + kDbvEntrySize + f * kDbvFieldEntrySize};
                if (field.Number() >= fields.size())
                    fields.resize(field.Number() + 1u);
                fields[field.Number()] = field.Name();
            }
        }
        at = entry.Next();
    }
    for (uint16_t type = 0; type < d.m_recordCount; ++type) {
        if (!named[type])
            state.ReportLine(state.m_path + ": NAME.DBV: record type " + std::to_string(type) + " has no name");
    }
    for (at = DbvHeader{begin}.FirstIndex(); at != 0;) {
        const DbvEntry entry{begin + at};
        if (entry.Number() < d.m_keyCount)
            state.m_keyNames[entry.Number()] = entry.Name();
        at = entry.Next();
    }
}
