/*
 * Reads the entries of the name file into linked lists of names and looks names up in them. Record
 * types are read from the entry right behind the header, each with its field entries, which are
 * completed from the dictionary; indexes and links share one loop that starts at a header word.
 * The readers use the name file of `_db_current`, so a database must be current. Errors reach the
 * sink from the innermost cause outwards: a field entry cut short gives 2701, 2705, 2702, 2703.
 */
#include "recdb/dictionaryvoc.h"

#include <cstring>

#include "platform/win/fileapi.h"
#include "recdb/dbopen.h"
#include "recdb/dictionarynames.h"

namespace {

// Reads exactly count bytes at offset (a short read counts as a failure).
bool ReadAt(HANDLE file, uint32_t offset, uint8_t* buffer, uint32_t count)
{
    if (SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    DWORD done = 0;
    return ReadFile(file, buffer, count, &done, nullptr) && done == count;
}

// Reads count bytes from the current position.
bool ReadNext(HANDLE file, uint8_t* buffer, uint32_t count)
{
    DWORD done = 0;
    return ReadFile(file, buffer, count, &done, nullptr) && done == count;
}

// Copies a 33-byte name field, always NUL-terminated.
void CopyName(char* to, const uint8_t* from)
{
    std::memcpy(to, from, kDbvNameBytes);
    to[kDbvNameBytes - 1] = 0;
}

// The most entries a chain of this name file can have: more steps is a cycle.
uint32_t MaxSteps(HANDLE file)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0)
        return 0;
    // A file of 90 bytes gives 90 / 41 + 1 = 3. The bound is generous, as header and field entries
    // count too, but it ends a cyclic chain.
    return static_cast<uint32_t>(static_cast<uint64_t>(size.QuadPart) / kDbvEntrySize + 1);
}

template <class Entry, class List>
Entry* PutInFront(List* list)
{
    auto entry = std::make_unique<Entry>();
    // The old head moves into the new entry before that entry becomes the head; in the other order
    // the rest of the list would be lost. Entries A, B, C end up as C, B, A.
    entry->m_next = std::move(list->m_first);
    list->m_first = std::move(entry);
    ++list->m_count;
    return list->m_first.get();
}

// Depends on the file position: the caller has just read the record-type entry, and nothing may
// seek before the loop ends. count comes from the name file, not from the dictionary record.
void ReadFields(HANDLE file, const DBW_RECORD& record, uint16_t count, DBV_FIELD_VOC* voc, DbvErrorSink* errors)
{
    uint8_t bytes[kDbvFieldEntrySize];
    for (uint16_t i = 0; i < count; ++i) {
        if (!ReadNext(file, bytes, kDbvFieldEntrySize)) {
            errors->Report(kDbvErrIo);
            errors->Report(kDbvErrFieldVoc);
            return;
        }
        const DbvFieldEntry entry{bytes};
        DB_FIELD_HNDL* field = PutInFront<DB_FIELD_HNDL>(voc);
        field->m_number = entry.Number();
        CopyName(field->m_name, entry.NameBytes());
        DBW_FIELD stored;
        if (!DbwField(record.FirstField() + entry.Number(), &stored)) {
            errors->Report(kDbvErrFieldMissing);
            // The entry stays in the list with zero length, flags and type, and the remaining
            // fields are still read; the caller finds the error in the sink and fails the type.
            continue;
        }
        field->m_maxLength = stored.MaxLength();
        field->m_flags = stored.FlagsWord();
        field->m_type = stored.DataType();
    }
}

// Reads the index or link chain whose head is header word `word`.
bool ReadChain(DBV_VOC_LIST* list, DbvErrorSink* errors, uint32_t word)
{
    list->m_database = _db_current;
    const HANDLE file = _db_current ? _db_current->m_nameFile : INVALID_HANDLE_VALUE;
    uint8_t header[kDbvHeaderSize];
    if (file == INVALID_HANDLE_VALUE || !ReadAt(file, 0, header, kDbvHeaderSize)) {
        errors->Report(kDbvErrIo);
        errors->Report(kDbvErrChain);
        return false;
    }
    const uint32_t maxSteps = MaxSteps(file);
    uint32_t steps = 0;
    const DbvHeader head{header};
    for (uint32_t at = word == 0 ? head.FirstLink() : head.FirstIndex(); at != 0;) {
        uint8_t bytes[kDbvEntrySize];
        if (++steps > maxSteps || !ReadAt(file, at, bytes, kDbvEntrySize)) {
            errors->Report(kDbvErrIo);
            errors->Report(kDbvErrChain);
            return false;
        }
        const DbvEntry entry{bytes};
        DB_HNDL* handle = PutInFront<DB_HNDL>(list);
        handle->m_number = entry.Number();
        CopyName(handle->m_name, entry.NameBytes());
        // Nothing earlier in this pass reports an error and goes on, so this catches an error the
        // sink held before the call: the read then stops with one entry in the list.
        if (errors->HasErrors()) {
            errors->Report(kDbvErrChain);
            return false;
        }
        at = entry.Next();
    }
    return true;
}

}  // namespace

bool DbvReadRecordVoc(DBV_VOC_LIST* list, DbvErrorSink* errors)
{
    list->m_database = _db_current;
    const HANDLE file = _db_current ? _db_current->m_nameFile : INVALID_HANDLE_VALUE;
    const uint32_t maxSteps = file == INVALID_HANDLE_VALUE ? 0 : MaxSteps(file);
    uint32_t steps = 0;
    uint8_t bytes[kDbvEntrySize];
    // The first record-type entry has a fixed place, not a header word. A file that ends there is
    // a failure, whereas an index or link head of 0 succeeds with an empty list.
    if (file == INVALID_HANDLE_VALUE || !ReadAt(file, kDbvHeaderSize, bytes, kDbvEntrySize)) {
        errors->Report(kDbvErrIo);
        errors->Report(kDbvErrTypeVoc);
        return false;
    }
    for (;;) {
        const DbvEntry entry{bytes};
        DB_HNDL* handle = PutInFront<DB_HNDL>(list);
        handle->m_number = entry.Number();
        CopyName(handle->m_name, entry.NameBytes());
        handle->m_fields = std::make_unique<DBV_FIELD_VOC>();
        DBW_RECORD record;
        if (!DbwRecord(entry.Number(), &record)) {
            errors->Report(kDbvErrRecordType);
        } else {
            ReadFields(file, record, entry.FieldCount(), handle->m_fields.get(), errors);
            if (errors->HasErrors())
                errors->Report(kDbvErrRecordType);
        }
        if (errors->HasErrors()) {
            errors->Report(kDbvErrTypeVoc);
            return false;
        }
        const uint32_t next = entry.Next();
        if (next == 0)
            return true;
        if (++steps > maxSteps || !ReadAt(file, next, bytes, kDbvEntrySize)) {
            errors->Report(kDbvErrIo);
            errors->Report(kDbvErrTypeVoc);
            return false;
        }
    }
}

bool DbvReadIndexVoc(DBV_VOC_LIST* list, DbvErrorSink* errors) { return ReadChain(list, errors, 4); }

bool DbvReadLinkVoc(DBV_VOC_LIST* list, DbvErrorSink* errors) { return ReadChain(list, errors, 0); }

// The result still belongs to the list and must not be used after the list is gone.
DB_HNDL* DbvFindName(const DBV_VOC_LIST& list, const char* name)
{
    for (DB_HNDL* h = list.m_first.get(); h; h = h->m_next.get())
        if (std::strcmp(h->m_name, name) == 0)
            return h;
    return nullptr;
}

DB_FIELD_HNDL* DbvFindField(const DBV_FIELD_VOC& voc, const char* name)
{
    for (DB_FIELD_HNDL* f = voc.m_first.get(); f; f = f->m_next.get())
        if (std::strcmp(f->m_name, name) == 0)
            return f;
    return nullptr;
}
