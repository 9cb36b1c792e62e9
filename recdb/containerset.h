// A database's container with its data files, and the protocols that open,
// flush, undo and close them together with the page cache.
//
// Rules (each names the function that makes the change):
//  1. Open tries NAME.STG, then NAME.CBS, then the folder; a kind whose Open
//     fails is destroyed before the next is tried; one data file that cannot
//     be opened closes everything. Once all are open the container brings
//     them back to their last commit if a change was cut short; when it
//     cannot, the open is refused with the reason (DbOpenFileSet).
//  2. Flush first tells every file which of its pages it will write back
//     (DB_DATA_FILE::WillWritePages: a journal takes their old bytes with
//     one sync), then, file by file, writes back every changed page, cuts
//     the file after its last used page and syncs it; the container
//     commits last, and only when every file succeeded (DbFlushFileSet).
//  3. A file whose write-back or sync failed stays failed: its first error is
//     latched (DB_DATA_FILE::NoteError) and every later flush and the close
//     report it; the close reports the first error of all files.
//  4. Undo asks the container first (CanRevert): a container that cannot
//     revert refuses undo and nothing is dropped or closed. Otherwise the
//     pages are dropped with their changes, files and container are
//     reverted, and everything is opened again (DbUndoFileSet).
//  5. Close of a writable database writes back, then trims, then syncs, as
//     flush does. Only a container that commits on close (plain files)
//     then commits, and only when nothing failed: with a failure its
//     journal stays and the next open rolls back to the last flush.
//     Closing a NAME.STG database without a flush throws its changes away,
//     as a transacted storage does. Then
//     each file's pages leave the cache (MM_RESET | MM_DROP, MmDetachFile)
//     before the file is closed and destroyed, a writer's failed close
//     counting as a failed write; the container goes last
//     (DbCloseFileSet).
//  6. A reader whose open is refused because a change was cut short (its
//     container would have to write to recover) puts the base back first
//     when this process can write its files: under the administrator's
//     lock when one is set (DbSetRecoveryLock), the base is opened for
//     writing, which recovers it, and closed unwritten; then the reader's
//     open is tried again. Where the files cannot be written (read-only
//     medium or no permission) the open is refused, saying so and what to
//     run (DbOpenFileSet).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "recdb/container.h"

struct DbFileSet {
    std::unique_ptr<DB_CONTAINER> m_container;
    std::vector<std::unique_ptr<DB_DATA_FILE>> m_files;  // data file i at position i
};

// Cuts a data file after its last used page; false with `_db_error` set.
using DbTrimFile = std::function<bool(DB_DATA_FILE& file)>;

// Rule 1. stem: drive + folder + NAME (upper case, no extension); folder:
// drive + folder ending in a separator. mode: kDbModeWrite or kDbModeRead.
// False (set left empty) when no data file set can be opened; *refusal
// (when given) then says why in words when the container refused to
// recover, else is empty. A reader's open may write the files (rule 6).
bool DbOpenFileSet(const std::string& stem, const std::string& folder, DWORD mode, uint32_t param,
                   const std::vector<std::string>& names, DbFileSet* set, std::string* refusal = nullptr);

// Rules 2 and 3. True when every page was written, every file synced and
// the container committed; false with `_db_error` set otherwise.
bool DbFlushFileSet(DbFileSet& set, const DbTrimFile& trim);
// Rule 4. True when the changes since the last commit are gone and the
// files are open again.
bool DbUndoFileSet(DbFileSet& set);
// Rules 3 and 5. Always closes and empties the set; false with `_db_error`
// holding the first error when anything failed on the way.
bool DbCloseFileSet(DbFileSet& set, bool writable, const DbTrimFile& trim);
