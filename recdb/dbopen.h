// The engine's control block of an open database (DB_CONTEXT), the
// process-wide current database and engine error, and the four operations
// that open, close, flush and undo a database.
//
// Used from the engine's thread only, unlocked. Every operation here sets
// `_db_error` to 0 on entry and to an engine code (recdb/dbopenerrors.h)
// when it fails.
//
// Open reads NAME.DBS and NAME.DBV whole and refuses them unless every
// length, chain and cross reference is sound (NAME.DBS: 9; NAME.DBV: 309),
// so later layers may index the dictionary's tables without checks of
// their own. A writable open accepts only plain data-file names (no folder,
// drive or share), which stay inside the database folder. A read-only open
// follows a name with a drive ("C:...") or a share ("\\server\share...")
// wherever it points; any other name, a rooted one ("\x" or "/x") too, is
// taken inside the database folder and cannot reach out of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "recdb/containerset.h"
#include "recdb/dbopenerrors.h"
#include "recdb/dictionary.h"

struct DB_CONTEXT {
    DB_DICTIONARY m_dictionary;
    HANDLE m_nameFile = INVALID_HANDLE_VALUE;  // NAME.DBV, open for reading until close
    uint16_t m_readOnly = 1;
    uint32_t m_systemDba = 0;
    uint16_t m_fileCount = 0;
    DbFileSet m_files;  // the container and data file i at position i
    // Which open of a base in this process this is (from 1): what was
    // derived from one base's dictionary is known by it, as another base
    // may later stand at the same address.
    uint32_t m_serial = 0;

    // Data file i, or null when i is not below the file count.
    DB_DATA_FILE* File(uint32_t i) const { return i < m_files.m_files.size() ? m_files.m_files[i].get() : nullptr; }
};

// The database every engine operation works on; null when none is current.
extern DB_CONTEXT* _db_current;
// The outcome of the last engine operation (a DB_ENGINE_ERROR), 0 for success.
extern uint16_t _db_error;
// Leaves code in `_db_error` and answers false (0), for the operations that
// report a failure that way.
inline bool DbFail(uint16_t code)
{
    _db_error = code;
    return false;
}

// Open flags.
constexpr uint16_t kDbOpenRead = 0;
constexpr uint16_t kDbOpenWrite = 2;

// Opens the database of path (a NAME.DBS path; no extension means ".DBS")
// and makes it current. Null on failure: 9 NAME.DBS missing, short or
// unsound; 309 NAME.DBV, the container or a data file cannot be opened (or
// a writable open names a data file outside the folder).
DB_CONTEXT* DbOpenDatabase(const char* path, uint16_t flags, uint32_t param);
// Why the last DbOpenDatabase failed with 309 when the base's journal stood
// in its way (a change to roll back that a read-only open cannot write, a
// journal that cannot be replayed or is not this base's), in words for the
// user; empty otherwise.
const std::string& DbOpenRefusal();
// The administrator's lock file (a Windows path) that a reader's open
// takes while it puts back a base left in the middle of a change; empty
// (the default): only the files' own exclusive locks, which the writer's
// open that puts it back takes (recdb/containerset.h, rule 6).
void DbSetRecoveryLock(const std::string& path);
// Closes the current database (it is closed whatever happens). False when
// none was current, or when writing it back failed (`_db_error` keeps the
// first error).
bool DbCloseDatabase();
// Closes the current database as a reader would, writing nothing: its
// changes since the last flush are dropped, and a journal they began stays
// for the next open to roll back. For changes an error left half made,
// where the container cannot undo them. False when none was current.
bool DbAbandonDatabase();
// Writes every changed page, trims and syncs every data file and commits
// the container. A read-only database: true, nothing done.
bool DbFlushDatabase();
// Throws away every change since the last flush and opens the data files
// again. A container that cannot revert (plain files, cabinet) refuses at
// once, with nothing dropped or closed.
bool DbUndoDatabase();

// Dictionary reads of the current database; each clears `_db_error` first.
// False with 300 (type), 305 (field index) or 302 (key) out of range.
bool DbwRecord(uint32_t type, DBW_RECORD* record);
bool DbwField(uint32_t index, DBW_FIELD* field);
bool DbwKeyUniq(uint32_t key, uint16_t* unique);
