#include "tools/checker.h"

#include "recdb/dbopen.h"
#include "recdb/spacemap.h"
#include "tools/checkstate.h"

void ClCheckUnreached(ClCheckState& state)
{
    for (uint16_t file = 0; file < state.m_slots.size(); ++file)
        for (const auto& [address, slot] : state.m_slots[file])
            if (slot.m_reachedBy.empty())
                state.ReportAt(file, address, "record of " + std::to_string(slot.m_length) +
                                                  " bytes that no root, tree or index reaches");
}

namespace {

// Makes previous current again. Opening and closing a database switched
// the map-page cache off; the database that is current again works with
// it on, as after its own open.
void Restore(DB_CONTEXT* previous)
{
    _db_current = previous;
    if (previous != nullptr)
        DbpMapCacheOn();
}

}  // namespace

bool ClCheckDatabase(const std::string& path, std::vector<std::string>* problems)
{
    DB_CONTEXT* previous = _db_current;
    if (DbOpenDatabase(path.c_str(), kDbOpenRead, 0) == nullptr) {
        const std::string& refusal = DbOpenRefusal();
        problems->push_back(path + ": cannot be opened (engine error " + std::to_string(_db_error) + ")" +
                            (refusal.empty() ? "" : ": " + refusal));
        Restore(previous);
        return false;
    }
    const size_t before = problems->size();
    ClCheckState state(problems);
    state.m_path = path;
    const uint16_t files = _db_current->m_fileCount;
    // A zeroed dictionary opens as a database of nothing; no store opens on it.
    if (files == 0 || _db_current->m_dictionary.m_recordCount == 0)
        state.ReportLine(path + ": the dictionary names no data file or no record type");
    for (uint16_t i = 0; i < files; ++i) {
        const char* name = _db_current->File(i)->GetName();
        state.m_fileNames.push_back(name != nullptr ? name : "file " + std::to_string(i));
    }
    state.m_slots.resize(files);
    state.m_records.resize(files);
    ClReadNames(state);
    for (uint16_t i = 0; i < files; ++i)
        ClCheckPages(state, i);
    for (uint16_t i = 0; i < files; ++i)
        ClCheckRecords(state, i);
    ClCheckLinks(state);
    ClCheckIndexes(state);
    ClCheckLongFields(state);
    ClCheckAttributes(state, path);
    ClCheckFolders(state);
    ClCheckUnreached(state);
    DbCloseDatabase();
    Restore(previous);
    return problems->size() == before;
}
