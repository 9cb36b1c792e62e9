// ACCESS_DOC_BASE: the reference-counted base of every store of a document
// base (the attributes store, the folder stores, the word dictionary).
// A store owns one record database, a DOC_BASE, kept in its folder under
// the store's name (GetDbName) with the extensions "dbs", "dbv" and either
// "stg", or "cbs" with "cab", or the data files NAME.dat, NAME1.dat ...
// NAME(N-1).dat (N = GetNumberFilesDB). The base class holds what all
// stores share: the base id, the folder, the open mode, the reference
// count, the document records and their ids, the walk over all documents
// and the copying of the store's files.
//
// Lifetime: made with new holding one reference; the last Release closes
// an open store and deletes it. The concrete store's OpenDb makes the
// DOC_BASE; CloseDb destroys it. Copying a store copies every member, the
// database pointer and the count included: the copy owns nothing.
//
// Errors go to the error chain in group 4000 without text (4214, 4215,
// 4217, 4301, 4302, and 8064 for a failed deletion). Truth values answer
// false, addresses 0, ids the zero id. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "common/model/coord.h"
#include "common/model/docid.h"
#include "contracts/baseparam.h"
#include "engine/store/docbase.h"
#include "platform/com/guid.h"

class REF_BOOK_ID;
class SEARCH_CON;

// The open mode of a store: 0 the mode its definition records, 1 read
// only, 2 edit.
enum ACC_OPEN_FLAG : int32_t { ACC_OPEN_DEFAULT = 0, ACC_OPEN_READ = 1, ACC_OPEN_EDIT = 2 };
// The direction of EnumerateDoc.
enum ACC_MODE_FLAG : int32_t { ACC_MODE_FIRST = 0, ACC_MODE_NEXT = 1, ACC_MODE_PREV = 2, ACC_MODE_LAST = 3 };
// The property IsAvailable answers: only 2, writable.
enum DB_PROPERTY : int32_t { DB_PROPERTY_WRITE = 2 };

// The record database's open mode for a store's mode: 0 and 2 stay, every
// other value reads.
DB_OPEN_FLAG AccToDbOpenFlag(ACC_OPEN_FLAG mode);

class ACCESS_DOC_BASE {
public:
    ACCESS_DOC_BASE();
    ACCESS_DOC_BASE(const ACCESS_DOC_BASE&) = default;
    ACCESS_DOC_BASE& operator=(const ACCESS_DOC_BASE&) = default;

protected:
    // The concrete store opens its record database in path (its folder).
    virtual int OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) = 0;

public:
    // The concrete store's own open, for callers outside the store: the
    // default mode (0) becomes the store's own default (read for most
    // stores, edit for binders, bookmarks and the query history), which
    // _OpenDb passes through untouched.
    int OpenDbOwnMode(const char* path, ACC_OPEN_FLAG mode, int32_t param) { return OpenDb(path, mode, param); }
    virtual int _OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param);
    // OpenDb in the store's folder.
    virtual int MeltDb(ACC_OPEN_FLAG mode, int32_t param);
    // Destroys the record database: true when the error chain is empty.
    virtual int CloseDb();
    virtual int FreezDb();
    // Flushes a writable store: the database's 1 or -1; 1 when the store is
    // not writable (nothing done). Callers test for 1.
    virtual int DbFlush();
    // Drops a writable store's unwritten changes: the database's answer; 1
    // when the store is not writable (nothing done).
    virtual int DbUndo();
    // This base answers null and 0.
    virtual SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void* context);
    virtual int CheckId(const REF_BOOK_ID& id);
    // The address of the document record made (or found) for id; 0.
    virtual uint32_t CreateDoc(ClDocId id);
    // The address of the record with exactly this id; 0 (4301 when the
    // chain held an error).
    virtual uint32_t GetHandlDoc(ClDocId id);
    virtual uint32_t GetCurrentDoc();
    virtual int SetCurrentDoc(uint32_t dba);
    // Copies the store's files from src to dst (engine/store/copydb.cc).
    virtual int CopyDB(const char* dst, const char* src, const char* name, int count);
    // True when a record with exactly this id exists; it becomes current.
    virtual int FindArticle(ClDocId id);
    // A free field id below the field number of id for a new part of the
    // document: the field number with 0xFFFF when the field has no record,
    // else one below the smallest sub-position. 0xFFFFFFFF after 4217 when
    // the search fails or no sub-position is left below 0.
    virtual uint32_t GetNewUniqueField(ClDocId id);
    // Deletes every record of the document (field id 0) or of the field
    // number of id: true, or false after 8064.
    virtual int DeleteDoc(ClDocId id);
    virtual int DeleteCurrentDoc();
    // "TypeDB" of the SYSTEM record; 0xFFFF when unreadable.
    virtual uint16_t GetTypeDB();
    // For 2: open and granted writing; the error chain is cleared after asking.
    virtual int IsAvailable(DB_PROPERTY property);
    // Open (and in the mode, and in the folder, when given).
    virtual int IsDbOpen(const char* path, ACC_OPEN_FLAG mode) const;
    // OpenDb with the saved path and mode.
    virtual int ReOpenDb();
    virtual const char* GetDbName() = 0;
    virtual ~ACCESS_DOC_BASE();

protected:
    // Closes an open store, then deletes it.
    virtual void FinalRelease();
    virtual int GetNumberFilesDB() = 0;

public:
    // The count before the increment.
    int32_t AddRef() { return m_refCount++; }
    // The new count; at 0 or below the store is closed and deleted.
    int32_t Release();

    ClDocId GetDocId();
    // The id of the record at dba; the zero id (and an emptied chain) when
    // it cannot be read.
    ClDocId GetDocId(uint32_t dba);
    // The next (1) or previous (2) document record after the walk position:
    // 1, it is current and the new position; 0 at the end or after an
    // error (4214; a bad direction 4215 first).
    int EnumerateDoc(ACC_MODE_FLAG direction);
    // The zero id places the walk before the first record.
    void SetStartEnumerateDoc(ClDocId id);
    // True when the first record at or after id has its document number.
    int CheckArticle(ClDocId id);
    // Appends the addresses of the records of id's document from id on (a
    // new array growing by 1000 when out is null; the caller deletes it);
    // null on a search error.
    DBA_ARRAY* GetAllHandlDocs(ClDocId id, DBA_ARRAY* out);
    // Folder, "\" and name (GetDbName when null), in one string shared by
    // all stores and overwritten by the next call.
    const char* GetFullDBName(const char* name);
    bool GetBaseParam(SBaseParam* param);
    bool SetBaseParam(const SBaseParam* param);
    // Remembers the folder and the open mode for ReOpenDb; 4302 when closed.
    void SaveOpenParm();

    void SetDBID(const GUID& id) { m_dbid = id; }
    const GUID& GetDBID() const { return m_dbid; }
    ACC_OPEN_FLAG GetSaveOpenFlags() const { return m_saveOpenFlag; }
    void SetSaveOpenFlags(ACC_OPEN_FLAG mode) { m_saveOpenFlag = mode; }
    DOC_BASE* GetDb() const { return m_pDb; }
    void SetDb(DOC_BASE* db) { m_pDb = db; }
    void SetDbPath(const char* path) { m_dbPath = path ? path : ""; }
    const char* GetDbPath() const { return m_dbPath.c_str(); }
    void SetTech(int tech) { m_tech = tech; }
    int GetTech() const { return m_tech; }

    // The record database's page cache and I/O error hook.
    static int SetSizeCache(uint16_t pages);
    // The administrator's lock file (a Windows path) that opening a store
    // for reading takes while it puts back a store left in the middle of a
    // change; empty: none (recdb/containerset.h).
    static void SetRecoveryLock(const char* lockPath);
    static void MmSetErrorHook(int (*hook)(uint32_t handle));
    static const char* MmErrorHookGetFileName(uint32_t handle);
    static int32_t MmErrorHookGetParam(uint32_t handle);

private:
    // Copies the files of one storage form (see CopyDB).
    int CopyDBFiles(const char* dst, const char* src, const char* name, int count);

    GUID m_dbid{};
    char m_reopenPath[260] = {};
    ACC_OPEN_FLAG m_saveOpenFlag = ACC_OPEN_DEFAULT;
    DOC_BASE* m_pDb = nullptr;
    std::string m_dbPath;
    int32_t m_refCount = 1;
    int32_t m_tech = 0;
};
