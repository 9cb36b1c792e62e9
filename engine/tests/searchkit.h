// Test kit of the search connections: a scripted document stream that
// counts the calls made to it (so tests can show what was not asked), a
// store handing out such streams by word id, and a word index written by
// the word-index writer and opened as the word dictionary store.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <vector>

#include "engine/wordindex/accessmorph.h"
#include "engine/store/searchcon.h"
#include "platform/win/testenv.h"
#include "tools/wordindexwriter.h"

namespace searchtest {

// One entry of a scripted stream: a position, its coordinates and the
// handle the stream gives for them.
struct ClSpyEntry {
    ClDocId m_id;
    std::vector<uint32_t> m_coords;
    uint32_t m_handle = 0;
};

// What a scripted stream was asked, shared with the test (the connection
// owns and deletes the stream itself).
struct ClSpyLog {
    struct FindCall {
        uint32_t document;
        uint32_t field;
        int16_t mode;
        bool operator==(const FindCall&) const = default;
        friend void PrintTo(const FindCall& c, std::ostream* out)
        {
            *out << "Find(" << c.document << ", " << std::hex << c.field << std::dec << ", " << c.mode << ")";
        }
    };
    std::vector<FindCall> m_finds;
    int m_resets = 0;
    int m_loads = 0;
    int m_frees = 0;
    // Loaded handles in the order LoadCoords was called.
    std::vector<uint32_t> m_loadOrder;
    bool m_failFind = false;  // Find answers -1
    bool m_noEntry = false;   // GetDocId answers false
};

// A stream over sorted entries with modes 8 and 9 (strict order, no
// whole-document rule) and coordinates, logging into a shared log.
class ClSpyStream : public SEARCH_CON {
public:
    ClSpyStream(std::vector<ClSpyEntry> entries, std::shared_ptr<ClSpyLog> log, std::shared_ptr<int> alive);
    ~ClSpyStream() override { --*m_alive; }

    int Find(uint32_t document, uint32_t field, int16_t mode) override;
    bool GetDocId(ClDocId& id) override;
    uint32_t GetCoordHandle() override;
    uint32_t GetNextCoord(uint32_t x) override;
    void LoadCoords() override;
    void FreeCoords() override;
    int WithCoords() override { return 1; }
    int Reset() override;

private:
    bool Inside() const { return m_cursor < m_entries.size(); }

    std::vector<ClSpyEntry> m_entries;
    std::shared_ptr<ClSpyLog> m_log;
    std::shared_ptr<int> m_alive;
    size_t m_cursor = 0;
    bool m_loaded = false;
};

// A store that makes a scripted stream for each word it knows (by low
// part), and none with error 4999 on the chain for a word marked failing.
class ClSpyStore : public ACCESS_DOC_BASE {
public:
    // The word's entries; its log is returned: the given one (shared with
    // other words), or one of its own. Every stream made for the word logs
    // into it.
    std::shared_ptr<ClSpyLog> AddWord(uint32_t low, std::vector<ClSpyEntry> entries,
                                      std::shared_ptr<ClSpyLog> log = nullptr);
    void FailWord(uint32_t low) { m_failing[low] = true; }
    // The number of streams alive.
    int Streams() const { return *m_alive; }

    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void* context) override;
    // Known words.
    int CheckId(const REF_BOOK_ID& id) override;
    const char* GetDbName() override { return "Spy"; }

protected:
    int OpenDb(const char*, ACC_OPEN_FLAG, int32_t) override { return 0; }
    int GetNumberFilesDB() override { return 0; }

private:
    struct Word {
        std::vector<ClSpyEntry> entries;
        std::shared_ptr<ClSpyLog> log;
    };
    std::map<uint32_t, Word> m_words;
    std::map<uint32_t, bool> m_failing;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Entries of one field id per document: {document, field, coords...}.
ClSpyEntry Entry(uint32_t document, uint32_t field, std::vector<uint32_t> coords = {}, uint32_t handle = 0);

// A word index in the in-memory test environment, opened as the word
// dictionary store (folder "C:\w"). The store holds the fixture's
// reference; Release() gives it up.
class ClWordIndex {
public:
    ClWordIndex();
    ~ClWordIndex();
    // Writes the source's files and opens the store; false on failure.
    bool Open(const ClWordIndexSource& source);
    ACCESS_MORPH* Store() const { return m_store; }

private:
    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    ACCESS_MORPH* m_store = nullptr;
};

}  // namespace searchtest
