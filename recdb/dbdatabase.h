// DB_DATA_BASE: one record database as an object. It opens and closes the
// database (Melt, Freez), flushes or undoes its changes, owns the three name
// vocabularies read from NAME.DBV, counts the objects bound to it and
// exports the engine's record and dictionary operations as members of the
// same names. Every member makes its database the engine's current one
// first, and every failure ends up on the process-wide error chain through
// the virtual DbSetError (module 2000, level 3), so a derived store can see
// or change every report of the database and of the objects bound to it.
//
// The object is reference counted and destroys itself on the last Release,
// so it is always made with new. It is never copied: it owns the engine
// context and the vocabularies.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "recdb/dba.h"
#include "recdb/dbopen.h"
#include "recdb/dictionaryvoc.h"
#include "recdb/recordrequest.h"

struct CLBL;
struct CLBC;
struct DBI_ICB;

enum DB_OPEN_FLAG : int32_t {
    DB_OPEN_KEEP = 0,   // Melt: keep the current flag
    DB_OPEN_READ = 1,
    DB_OPEN_WRITE = 2,  // in a compound file: changes wait for DbFlush or DbUndo
};

// The kind of a named object.
enum DB_TYPE_OBJECT : int32_t {
    DB_OBJECT_RECORD = 0,
    DB_OBJECT_INDEX = 1,
    DB_OBJECT_LINK = 2,
    DB_OBJECT_LINK_BACK = 3,
    DB_OBJECT_SET = 4,
};

// Class error codes of the database and the objects bound to it.
enum DB_CLASS_ERROR : uint16_t {
    kDbcNotOpen = 2601,
    kDbcVocabulary = 2603,
    kDbcBadFlagOrKind = 2605,
    kDbcCloseFailed = 2606,
    kDbcFreez = 2607,
    kDbcNoDatabase = 2609,
    kDbcOpenFailed = 2610,
    kDbcFlushFailed = 2611,
    kDbcUndoFailed = 2612,
    kDbcBadPath = 2613,
    kDbcBadObjectName = 2801,
    kDbcNoVocabulary = 2802,
    kDbcObjectBind = 2803,
};

constexpr uint16_t kDbcModule = 2000;

class DB_DATA_BASE {
public:
    // Never fails as an object: failures are reported on the error chain
    // and leave the database closed (or open without vocabularies).
    DB_DATA_BASE(const char* path, DB_OPEN_FLAG flag, int32_t param);
    DB_DATA_BASE(const DB_DATA_BASE&) = delete;
    DB_DATA_BASE& operator=(const DB_DATA_BASE&) = delete;

    virtual int Melt(DB_OPEN_FLAG flag, int32_t param);
    virtual int DbFlush();
    virtual int DbUndo();
    virtual ~DB_DATA_BASE();
    virtual int Freez();
    virtual uint16_t DbSetError(uint16_t code, const char* text);

    int AddRef() { return ++m_refCount; }
    // Destroys the object when the count drops to 0 or below.
    int Release();

    int IsOpen() const { return m_context != nullptr; }
    int LetRead();
    int LetWrite();
    // True when opened for writing (whatever the error chain holds).
    bool IsWritable() const { return m_openFlag == DB_OPEN_WRITE; }
    const char* GetDBName() const { return m_path; }
    uint32_t GetSystemDba() const { return m_context ? m_context->m_systemDba : 0; }
    DBV_VOC_LIST* GetObjectVoc(DB_TYPE_OBJECT kind);
    int IsObjectIssue(DB_TYPE_OBJECT kind, const char* name);

    uint16_t GetDB_ERROR() const;
    void DbCleareLastErr();
    void DbCleareErrorChain();

    // Record access (read or write access as the engine operation needs).
    uint16_t DbrReadRecord(uint16_t type, uint32_t address, uint16_t flags, uint16_t size, void* buffer);
    uint16_t DbrReadFields(DBR_LRB* request, uint16_t flags, uint16_t size, void* buffer);
    void DbrWriteRecord(uint16_t type, uint32_t address, uint16_t flags, void* buffer);
    void DbrWriteFields(DBR_LRB* request, uint16_t flags, void* buffer);
    uint32_t DbrCreateRecord(uint16_t type);
    void DbrDeleteRecord(uint16_t type, uint32_t address, uint16_t mode);
    uint16_t DbrCheckRelations(uint16_t type, uint32_t address);
    uint16_t DbrCheckUnicRelvm(uint16_t type, uint32_t address, uint16_t field, uint16_t flag);

    // Links and numbered sets (read or write access as the operation needs).
    void DblOpen(CLBL* block);
    void DblClose(CLBL* block);
    void DblCloseSet(CLBC* block);
    int DblFind(CLBL* block, int16_t mode);
    int DblFindDba(CLBL* block);
    int DblInsert(CLBL* block);
    int DblDelete(CLBL* block, int16_t mode);
    int DblDeleteAll(CLBL* block);
    void DblOpenSet(CLBC* block);
    int DblFindSet(CLBC* block, int16_t mode);
    int DblFindNumberSet(CLBC* block, int16_t mode);
    int DblInsertSet(CLBC* block, int16_t mode);
    int DblDeleteSet(CLBC* block, int16_t mode);
    int DblDeleteAllSet(CLBC* block);

    // Index access. The outcomes that are results of an operation, not
    // failures (403, 407, 408, 456, 457 of searching, stepping and melting,
    // 458 of deleting, 401 of closing) are returned but kept off the error
    // chain: a chain holding them would stop every later write and make
    // Freez undo.
    void DbiOpenIcb(DBI_ICB* block);
    int DbiCloseIcb(DBI_ICB* block);
    int DbiFreezIcb(DBI_ICB* block);
    int DbiMeltIcb(DBI_ICB* block);
    int DbiFindKey(DBI_ICB* block, int16_t mode, int16_t duplicate);
    int DbiGetRec(DBI_ICB* block, int16_t step);
    int DbiGetKey(DBI_ICB* block, int16_t step);
    void DbiInsertRec(DBI_ICB* block);
    int DbiDelKey(DBI_ICB* block);
    int DbiDelRec(DBI_ICB* block);
    int DbiDelAll(DBI_ICB* block);
    // Key images (see recdb/dbi.h); every buffer comes with its size.
    int16_t DbiCrtKey(uint32_t address, uint16_t type, uint16_t key, uint8_t** out, int16_t size, int16_t mode);
    int16_t DbiCrtKeyField(uint16_t key, uint8_t** out, int16_t size, int16_t mode, const void* values,
                           uint16_t valuesSize);
    int16_t DbiCrtFieldKey(uint16_t key, const uint8_t* image, uint16_t imageSize, void* values, int16_t size);
    int16_t DbiGetCur(DBI_ICB* block, uint8_t** out, int16_t size, int16_t mode);
    int DbiCompareKey(DBI_ICB* block, const uint8_t* key1, const uint8_t* key2);
    int16_t DbiMaxKeyLen(uint16_t key);
    // The block's duplicates flag and exact-match flag.
    static uint16_t DbiUniq(const DBI_ICB* block);
    static uint16_t DbiEqu(const DBI_ICB* block);

    // Dictionary reads: 0, or -1 after reporting the engine error.
    int DbwRecord(uint16_t type, DBW_RECORD* record);
    int DbwField(uint32_t index, DBW_FIELD* field);
    // 1 when the key's uniqueness word (or the engine's error) is not 0.
    int DbwKeyUniq(uint16_t key);

protected:
    DB_OPEN_FLAG GetOpenFlags() const { return m_openFlag; }
    void SetIgnorError() { m_ignoreErrors = 1; }
    void ResetIgnorError() { m_ignoreErrors = 0; }

private:
    void SetCurrent() { _db_current = m_context; }
    // Reports of the constructor and destructor bypass the virtual DbSetError.
    static void ReportDirect(uint16_t code);
    // Reports the engine's code unless it is one of the operation's results.
    void ReportOutcome(uint16_t code, std::initializer_list<uint16_t> results);
    // Reads the three vocabularies; false after reporting 2603.
    bool ReadVocabularies();
    // True when one of path + ".dat", ".stg", ".cbs" opens with the access.
    bool AnyStoreAccessible(bool write) const;

    DB_CONTEXT* m_context = nullptr;
    DB_OPEN_FLAG m_openFlag = DB_OPEN_READ;
    char m_path[MAX_PATH] = {};
    uint16_t m_ignoreErrors = 0;
    std::unique_ptr<DBV_VOC_LIST> m_recordVoc;
    std::unique_ptr<DBV_VOC_LIST> m_indexVoc;
    std::unique_ptr<DBV_VOC_LIST> m_linkVoc;
    int32_t m_refCount = 1;
};
