// Feeds arbitrary bytes to the record database as the data files of a base
// with a sound dictionary (datafilekit.h), opens it for writing and writes
// fields into records: into a new one, then into the records the input
// names, in ascending order (the short way a record with empty
// variable-length fields takes) or descending (the general way). Whatever
// the pages hold, each write must end with its change or its error, never
// a crash, a hang or a read or write outside the data. The input after the
// data files is a list of writes of 7 bytes: a record address (4 bytes,
// little-endian), which fields (bits 0-2: id, name, note; bit 3:
// descending), a value length and a fill byte.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/testenv.h"
#include "recdb/dbopen.h"
#include "recdb/dbr.h"
#include "tools/fuzz/datafilekit.h"

namespace {

constexpr uint16_t kPerson = 20;  // id u32, name string 20 var, note bytes 300 var

// Writes the chosen fields of PERSON record `address`, each value `length`
// bytes of `fill` (cut to the field's maximum); the outcome is the engine's.
void WriteFields(dba address, uint8_t choice, uint8_t length, uint8_t fill)
{
    DBR_LRB request;
    std::vector<uint8_t> buffer;
    for (uint16_t i = 0; i < 3; ++i) {
        const uint16_t field = (choice & 8) ? static_cast<uint16_t>(2 - i) : i;
        if ((choice & (1u << field)) == 0)
            continue;
        DBR_LRB_ENTRY& entry = request.m_entries[request.Count()];
        entry.SetType(kPerson);
        entry.SetDba(address);
        entry.SetField(field);
        request.SetCount(static_cast<uint16_t>(request.Count() + 1));
        if (field == 0) {
            buffer.insert(buffer.end(), 4, fill);
            continue;
        }
        const uint16_t size = field == 1 ? (length > 20 ? 20 : length) : length;
        buffer.push_back(static_cast<uint8_t>(size));
        buffer.push_back(0);
        buffer.insert(buffer.end(), size, fill);
        if (field == 1)
            buffer.push_back(0);
    }
    buffer.resize(buffer.size() + 1);
    DbrWriteFields(&request, 0, buffer.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t used = 0;
    const std::vector<std::string> files = datafilefuzz::BaseFiles(data, size, &used);
    ClTestEnv env;
    // A writable open makes its journal and lock files beside the base.
    env.MakeDir("/fz");
    static const char* const kNames[] = {"DB.DBS", "DB.DBV", "DB.dat", "DB1.dat"};
    for (size_t i = 0; i < files.size() && i < std::size(kNames); ++i)
        env.PutFile(std::string("/fz/") + kNames[i], files[i]);
    ClTestEnvScope scope(&env);
    DB_CONTEXT* previous = _db_current;
    if (DbOpenDatabase("/fz/DB.DBS", kDbOpenWrite, 0) != nullptr) {
        const dba made = DbrCreateRecord(kPerson);
        if (made != 0)
            WriteFields(made, 7, 9, 'a');
        // A bound on each run's work.
        for (size_t at = used, writes = 0; at + 7 <= size && writes < 64; at += 7, ++writes) {
            const dba address = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (dba{data[at + 3]} << 24);
            WriteFields(address, data[at + 4], data[at + 5], data[at + 6]);
        }
        DbAbandonDatabase();
    }
    _db_current = previous;
    return 0;
}
