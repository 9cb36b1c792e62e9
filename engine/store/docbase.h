// DOC_BASE: the record database of one store of a document base, a
// DB_DATA_BASE with the three objects every store has: the SYSTEM record
// (the base's parameters), the current document record "Field" and the
// document index "SysField". Stores that need more derive from it and
// replace the objects through the factory slots (NewSystemRecord,
// NewDocRecord, NewDocIndex).
//
// Lifetime: made with new by a store's open; OpenBase builds the three
// objects, which the DOC_BASE owns and deletes with itself. The objects
// hold references on the database, so a store ends one with Destroy
// (never with Release or delete alone): it deletes the objects, then drops
// the store's reference.
//
// Errors: every failure is recorded in group 4000 without text (see
// engine/store/docerror.h), usually after the record database's own cause.
// Results follow the record database: 0 success, -1 failure, 1 "not
// there" where said; DbFlush answers 1 or -1, so callers test for 1.
#pragma once

#include <cstdint>

#include "common/model/docid.h"
#include "contracts/baseparam.h"
#include "engine/store/docindex.h"
#include "engine/store/docrecords.h"
#include "recdb/dbdatabase.h"

class DOC_BASE : public DB_DATA_BASE {
public:
    // path: the store's full name without extension. A chain that is not
    // empty afterwards gets 4200 on top (the object exists all the same).
    DOC_BASE(const char* path, DB_OPEN_FLAG flag, int32_t param);

    // Freezes the document record and the SYSTEM record, then flushes the
    // database: 1, or -1 when a step fails.
    int DbFlush() override;
    // Drops the changes since the last flush and repositions the index and
    // the SYSTEM record: 1 when the undo and the melt succeeded, else 0.
    // A container that cannot undo (plain files, a cabinet) keeps every
    // change, the SYSTEM record's counts included, and leaves 2612.
    int DbUndo() override;
    ~DOC_BASE() override;
    // Freezes the index, the document record, the SYSTEM record and the
    // database: 0, or -1 after 4203.
    int Freez() override;

    // Builds and opens the SYSTEM record, the index and the document
    // record; a non-zero project must equal "ProjectID" (4201). 0, or -1
    // after 4210.
    virtual int OpenBase(uint16_t project);
    // Melts the database in the mode, then the SYSTEM record, the index and
    // the document record: 0, or -1 after 4202.
    virtual int MeltBase(DB_OPEN_FLAG flag);
    // Creates a document record for id (document number 0: one more than
    // the last document, field id 0). 0 created, 1 the exact id is already
    // there (it becomes current), -1 after 4206.
    virtual int AddDoc(ClDocId id);
    // Deletes the current document record: 0, or -1.
    virtual int DelCurrentDoc();
    // Writes the current document record: true on success.
    virtual int WriteCurrentDoc();
    virtual DOC_SYSTEM_RECORD* NewSystemRecord();
    virtual DOC_RECORD* NewDocRecord();
    virtual DOC_INDEX* NewDocIndex();

    // Deletes the three objects, then releases the store's reference. The
    // errors on the chain before stay there, beneath any the close adds
    // (closing with errors pending undoes the database's changes).
    void Destroy();

    // The first key not below id, matched by kind: 4 the same document, 5
    // also the same field number, 6 the same field id. 0 it matches and is
    // current; 1 no such key or no match (the record current before is
    // read again); -1 after 4205. Another kind records 4215 and answers 1.
    int FindFirstDoc(ClDocId id, int kind);
    // The next key, matched in the same way.
    int FindNextDoc(ClDocId id, int kind);
    // The exact key: 0 found (current), 1 not, -1 error. 0 at once when the
    // current record carries the id; a pending chain is cleared first.
    int FindDocKey(ClDocId id);
    // With a non-zero address the record there is read first. 0 after
    // recording 4211 or 4212 on failure.
    uint32_t GetArticleId(uint32_t dba);
    uint32_t GetFieldId(uint32_t dba);

    // The parameters of the SYSTEM record. GetBaseParam: true, or false
    // after 4213; a project name longer than the member's 99 characters is
    // cut there. SetBaseParam writes project, name, versions and type (not
    // the counts): true, or false after 4216; the file sees them at the
    // next flush.
    bool GetBaseParam(SBaseParam* param);
    bool SetBaseParam(const SBaseParam* param);
    // All ones (the cause on the chain) when unreadable.
    uint32_t GetNumberArt();
    uint32_t GetNumberFields();
    // "TypeDB"; 0xFFFF when unreadable.
    uint16_t GetTypeDB();
    // The SYSTEM "Reserved" bytes: the count copied; the field's new address.
    unsigned int GetReserved(void* buffer, unsigned int size);
    void* SetReserved(const void* bytes, unsigned int length);

    // The database's open mode (1 read, 2 write).
    DB_OPEN_FLAG GetOpenMode() const { return GetOpenFlags(); }

    DOC_SYSTEM_RECORD* GetSystemRecord() const { return m_system; }
    DOC_RECORD* GetDocRecord() const { return m_doc; }
    DOC_INDEX* GetDocIndex() const { return m_index; }
    ClDocId& WalkPosition() { return m_walk; }

protected:
    // Opens the index at the system record when it is not open: 0 or -1.
    int EnsureIndexOpen();
    // Deletes the objects the store made on this database (they hold
    // references on it); a store with objects of its own deletes those
    // first, then calls this.
    virtual void DeleteObjects();

private:
    // A field of the record at dba (0: the current one); 0 after failure.
    uint32_t ReadDocField(uint32_t dba, DB_ULONG_FIELD DOC_RECORD_FIELDS::*field, uint16_t failure);
    // Whether the current record matches id by kind (4, 5, 6).
    int MatchCurrent(ClDocId id, int kind, uint32_t before);

    ClDocId m_walk;
    DOC_SYSTEM_RECORD* m_system = nullptr;
    DOC_RECORD* m_doc = nullptr;
    DOC_INDEX* m_index = nullptr;
};
