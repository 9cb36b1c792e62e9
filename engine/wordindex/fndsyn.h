// ClFndSyn: the synonym dictionary of a base, three files in one folder:
// "SynDict.ind" and "SynHier.ind" index the expressions of "Synonym.dat"
// by word and by hierarchy item ("engine/wordindex/fndsynfile.h" gives the layouts).
// Query use opens it read-only; building tools create it or open it
// read-write and Add expressions.
//
// Rules for writing:
// 1. A record is written whole at the end of "Synonym.dat" before any
//    index entry names it.
// 2. An Add that fails leaves no index entry of its own, in memory or (once
//    closed) on disk; its record, if written, is named by nothing.
// 3. The first failed write sticks: every later Add fails until Close.
// 4. Close writes each index back in order; a failure there is its answer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/wordindex/fndsynfile.h"
#include "engine/wordindex/fndsyntree.h"

class ClFndSyn {
public:
    ClFndSyn() = default;
    ClFndSyn(const ClFndSyn&) = delete;
    ClFndSyn& operator=(const ClFndSyn&) = delete;
    virtual ~ClFndSyn();

    // Makes or truncates the three files in folder (a Windows path), open
    // for writing. 1, or 0 with nothing left open.
    virtual int Create(LPCSTR folder);
    // Opens the three existing files. 1, or 0 with nothing left open. A
    // read-only open also fails on damage: an index not in order or not of
    // whole entries, "Synonym.dat" not whole records each one packed tree,
    // an entry naming no record's start.
    virtual int Open(LPCSTR folder, bool readOnly);
    // Closes the indexes (writing them back in order) and the data file; 1,
    // or 0 when an index could not be written (the remaining files stay
    // open until the next Open, Create or the destructor).
    virtual int Close();
    // Stores tree once and indexes it under each of count objects. 1, or 0
    // when the tree cannot be packed, the dictionary is read-only or a
    // write fails.
    virtual int Add(const ClFndSynObj* objs, int count, const ClFndSynTree& tree);
    // The OR of every expression stored under obj, in index order; an empty
    // root when there is none. Records that cannot be read are left out.
    virtual ClFndSynTree* Get(const ClFndSynObj& obj);
    // Get's answer, kept by the dictionary: valid until the next GetKept,
    // Add, Open, Create or Close. A query's words come back query after
    // query, so each word's expressions are read and unpacked once; an
    // answer that left a record out is read again the next time.
    const ClFndSynTree* GetKept(const ClFndSynObj& obj);

private:
    // Get, with *whole false when a record was left out.
    ClFndSynTree* Collect(const ClFndSynObj& obj, bool* whole);
    // Drops the kept answers: the files change or go.
    void ForgetKept();
    enum { kDict, kHier };
    int OpenAll(LPCSTR folder, bool readOnly, bool create);
    // Every index entry names the start of a whole record of "Synonym.dat",
    // which holds nothing else (read whole: at open only).
    bool EntriesNameRecords();
    void CloseAll();

    ClFndSynIndex m_index[2];
    ClFndSynData m_data;
    bool m_failed = false;
    // The kept answers by index and key, and the last answer not kept.
    std::unordered_map<uint64_t, std::unique_ptr<ClFndSynTree>> m_kept;
    std::unique_ptr<ClFndSynTree> m_unkept;
    static constexpr size_t kMostKept = 4096;
};

// The synonym dictionary the word-form dictionary holds: owns one
// ClFndSyn while open.
class ClFndSynDB {
public:
    ClFndSynDB() = default;
    ClFndSynDB(const ClFndSynDB&) = delete;
    ClFndSynDB& operator=(const ClFndSynDB&) = delete;
    virtual ~ClFndSynDB() = default;

    virtual int Create(LPCSTR folder);
    virtual int Open(LPCSTR folder, bool readOnly);
    virtual int Close();
    ClFndSyn* GetSyn() const { return m_syn.get(); }

private:
    // Makes the ClFndSyn, or closes the one there is (dropping it when that
    // fails); false then.
    bool Prepare();

    std::unique_ptr<ClFndSyn> m_syn;
};
