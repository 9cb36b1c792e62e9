// The rollback journal of a plain-file base (NAME.JNL beside NAME.DBS,
// layout in recdb/journallayout.h): what makes a crash at any moment leave
// the base as of its last successful flush.
//
// Rules (each names the function that keeps it):
//  1. Before the first change of any data file since the last commit, the
//     journal begins: a header with every file's name and size is written
//     and synced, and the folder synced so that the journal's name is
//     durable, before any data byte changes (Begin).
//  2. Before a page that a data file held when the journal began is first
//     overwritten or cut away, its bytes as they were then are appended
//     (LogPage) and the journal is synced (SyncRecords); the data write
//     comes only after that sync. Pages past a file's first size are not
//     logged: replay cuts the file back instead.
//  3. Commit: the caller has synced every data file; the journal is then
//     removed and the folder synced (Commit). The removal is the commit
//     point: until it is durable, the next open rolls back.
//  4. No data write or size change is let through unless its journal
//     steps succeeded. A failed sync, folder sync or removal sticks until
//     close: every later write, size change and Commit fails (Fail), as a
//     failed sync may have lost what it was to make durable. A failed
//     journal write counts nothing (the header is written again, the
//     record's place is reused), so the operation may be retried.
//  5. At open (Recover): a journal with a sound header is replayed: its
//     records up to the first that fails its checksum (the tail a crash
//     cut short; rule 2 made sure those pages were never overwritten) put
//     their pages back, each file is cut to its size in the header, the
//     files are synced, and only then is the journal removed. A crash
//     during replay leaves the journal for the next open. A torn header
//     (a crash before rule 1 finished: no data byte changed) is ignored,
//     and removed by a writer. A file of another format, or a journal that
//     names other data files, refuses the open and stays untouched. A
//     reader never writes: a journal that needs replaying refuses its open
//     (LeftMidChange), and the opener may put the base back with a writer's
//     open before it opens for reading again (recdb/containerset.h).
//
// Lifetime: owned by the folder container of one open base; the data
// files register their OS files (AddFile) and unregister before they close
// (ForgetFile). Paths are host paths; all I/O goes through the OS seam.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/osenv.h"

struct JnlHeader;

class DbJournal {
public:
    // path: the host path of NAME.JNL; writable: the base is open for writing.
    DbJournal(std::string path, bool writable);
    ~DbJournal();
    DbJournal(const DbJournal&) = delete;
    DbJournal& operator=(const DbJournal&) = delete;

    // Registers an open data file under its name in the dictionary; its number.
    int AddFile(const std::string& name, ClOsFile* file);
    void ForgetFile(int number);

    // Rules 1, 2, 4: before bytes [offset, offset + count) of a file are written.
    [[nodiscard]] bool BeforeWrite(int number, uint64_t offset, uint64_t count);
    // Rules 1, 2, 4: before a file's size becomes size.
    [[nodiscard]] bool BeforeResize(int number, uint64_t size);
    // Logs the pages about to be written back without syncing, so that one
    // sync serves a whole flush (rule 2 still holds: the first write syncs).
    [[nodiscard]] bool Announce(int number, const std::vector<uint32_t>& pages);
    // Rule 3. True with nothing to do when no change was made since the last commit.
    [[nodiscard]] bool Commit();

    // Rule 5, once every data file is registered. False when the open must
    // be refused; *refusal then says why, in words for the user.
    [[nodiscard]] bool Recover(std::string* refusal);

    bool Failed() const { return m_failed; }
    // Whether the last Recover of a reader refused a sound journal that a
    // writer would have replayed.
    bool LeftMidChange() const { return m_leftMidChange; }

private:
    struct File {
        std::string m_name;
        ClOsFile* m_file = nullptr;  // null once forgotten
        uint64_t m_firstSize = 0;    // when the journal began
        uint64_t m_firstPages = 0;
        std::vector<bool> m_logged;  // per page below m_firstPages
    };

    bool Begin();
    bool LogPage(File& file, uint32_t number, uint64_t page);
    bool SyncRecords();
    bool Fail();  // sticky (rule 4)
    bool Replay(const JnlHeader& header, uint64_t size, std::string* refusal);
    bool RemoveJournal();

    std::string m_path;
    std::string m_folder;
    bool m_writable;
    std::vector<File> m_files;
    std::unique_ptr<ClOsFile> m_journal;  // open while a journal is in progress
    uint64_t m_end = 0;                   // where the next record goes
    uint32_t m_salt = 0;
    bool m_unsynced = false;
    bool m_failed = false;
    bool m_leftMidChange = false;
    std::vector<uint8_t> m_record;        // one record, reused
};
