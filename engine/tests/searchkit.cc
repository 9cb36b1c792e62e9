/*
 * Serves tests with scripted document streams whose calls can be inspected, and with a real word
 * index written into the test environment. AddWord sorts a word's entries and CreateSearchCon
 * copies them into a new stream, so streams of one word move independently yet write to one log. A
 * successful Find drops the loaded state, so LoadCoords must come after it before GetNextCoord
 * gives coordinates.
 */
#include "engine/tests/searchkit.h"

#include <algorithm>
#include <string>
#include <utility>

#include "classlib/services/errchain.h"
#include "engine/store/refbookid.h"

namespace searchtest {

ClSpyStream::ClSpyStream(std::vector<ClSpyEntry> entries, std::shared_ptr<ClSpyLog> log, std::shared_ptr<int> alive)
    : m_entries(std::move(entries)), m_log(std::move(log)), m_alive(std::move(alive))
{
    ++*m_alive;
}

int ClSpyStream::Find(uint32_t document, uint32_t field, int16_t mode)
{
    // Logged before any refusal, so a call that answers -1 shows up in the log too.
    m_log->m_finds.push_back({document, field, mode});
    if (m_log->m_failFind || (mode != 8 && mode != 9))
        return -1;
    const ClDocId at(document, field);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // With entries (2, 0) and (5, 0), a search at (2, 0) stops on the first in mode 8 and on
        // the second in mode 9.
        if (mode == 8 ? m_entries[i].m_id >= at : m_entries[i].m_id > at) {
            m_cursor = i;
            m_loaded = false;
            return 0;
        }
    }
    // A miss leaves both the cursor and the loaded coordinates as they were.
    return 1;
}

bool ClSpyStream::GetDocId(ClDocId& id)
{
    if (m_log->m_noEntry || !Inside())
        return false;
    id = m_entries[m_cursor].m_id;
    return true;
}

uint32_t ClSpyStream::GetCoordHandle() { return Inside() ? m_entries[m_cursor].m_handle : 0xFFFFFFFF; }

uint32_t ClSpyStream::GetNextCoord(uint32_t x)
{
    if (!m_loaded || !Inside())
        return 0xFFFFFFFF;
    const std::vector<uint32_t>& coords = m_entries[m_cursor].m_coords;
    // Relies on the order AddWord gave the coordinates: over 3 and 8, x = 3 gives 3, x = 4 gives 8
    // and x = 9 gives 0xFFFFFFFF.
    const auto it = std::lower_bound(coords.begin(), coords.end(), x);
    return it == coords.end() ? 0xFFFFFFFF : *it;
}

void ClSpyStream::LoadCoords()
{
    ++m_log->m_loads;
    m_log->m_loadOrder.push_back(GetCoordHandle());
    m_loaded = true;
}

void ClSpyStream::FreeCoords()
{
    ++m_log->m_frees;
    m_loaded = false;
}

int ClSpyStream::Reset()
{
    ++m_log->m_resets;
    m_cursor = 0;
    m_loaded = false;
    return 1;
}

std::shared_ptr<ClSpyLog> ClSpyStore::AddWord(uint32_t low, std::vector<ClSpyEntry> entries,
                                              std::shared_ptr<ClSpyLog> log)
{
    for (ClSpyEntry& e : entries)
        std::sort(e.m_coords.begin(), e.m_coords.end());
    std::sort(entries.begin(), entries.end(), [](const ClSpyEntry& a, const ClSpyEntry& b) { return a.m_id < b.m_id; });
    // Adding a word again replaces its entries and log; streams already made keep their own copy
    // and the former log.
    Word& word = m_words[low];
    word.entries = std::move(entries);
    word.log = log ? std::move(log) : std::make_shared<ClSpyLog>();
    return word.log;
}

int ClSpyStore::CheckId(const REF_BOOK_ID& id) { return m_words.count(id.GetLowId()) != 0; }

SEARCH_CON* ClSpyStore::CreateSearchCon(const REF_BOOK_ID& id, void*)
{
    // Tested before the lookup, so a word marked failing fails even if it has entries.
    if (m_failing[id.GetLowId()]) {
        SetError(4999, 4000, ERROR_LEVEL_ERROR, nullptr);
        return nullptr;
    }
    const auto it = m_words.find(id.GetLowId());
    if (it == m_words.end())
        return nullptr;
    return new ClSpyStream(it->second.entries, it->second.log, m_alive);
}

ClSpyEntry Entry(uint32_t document, uint32_t field, std::vector<uint32_t> coords, uint32_t handle)
{
    return ClSpyEntry{ClDocId(document, field), std::move(coords), handle};
}

ClWordIndex::ClWordIndex() = default;

ClWordIndex::~ClWordIndex()
{
    if (m_store)
        m_store->Release();
}

bool ClWordIndex::Open(const ClWordIndexSource& source)
{
    ClWordIndexFiles files;
    std::string why;
    if (WordIndexBuild(source, &files, &why) != 0) {
        ADD_FAILURE() << why;
        return false;
    }
    if (m_env.MakeDir("/w") != 0 || WordIndexWriteFiles(files, "/w", &why) != 0) {
        ADD_FAILURE() << why;
        return false;
    }
    // Kept in the member before opening, so the destructor releases the store even when the open
    // fails.
    m_store = new ACCESS_MORPH;
    return m_store->_OpenDb("C:\\w", ACC_OPEN_READ, 0) == 1;
}

}  // namespace searchtest
