// The field cursor (DBR_CURSOR): walks the data fields of one record,
// between the stored form (length part and data part, see recordroot.h)
// and the caller's form in a buffer.
//
// Stored form: a fixed-length field takes its maximum length in the data
// part; a variable-length field takes its stored length there, and the
// length itself sits in the length part after the link area, 1 byte when
// the field's maximum is below 256, else 2 (little-endian).
//
// Caller's form of one field (both directions): a fixed-length field is
// its maximum length of bytes as stored; a variable-length field is a
// 2-byte length (left out for a string with kDbrNoPrefix), the bytes, a NUL
// for a string (data type 10), and with kDbrFullLength the unused rest up
// to the maximum length (skipped, never written).
//
// Every read of a part stays inside the part's length (104 otherwise) and
// every access to the caller's buffer inside m_bufferSize (a read: 108; a
// write: 110, the buffer limit of a request).
#pragma once

#include <cstdint>

#include "recdb/dictionaryfield.h"
#include "recdb/dictionaryrecord.h"
#include "recdb/recordparts.h"

// Transfer flags of one field.
enum DbrTransferFlags : uint16_t {
    kDbrMeasureOnly = 1,  // reading: sizes and positions only, nothing copied
    kDbrFullLength = 4,   // variable fields take room for their maximum length
    kDbrNoPrefix = 8,     // a string has no length prefix; its length is that of its text
};

constexpr uint16_t kDbrNoField = 0xFFFF;
// The most bytes a request may take in the caller's buffer.
constexpr uint32_t kDbrMaxRequest = 65500;

struct DBR_CURSOR {
    DBW_RECORD m_record;        // the record type walked
    DBW_FIELD m_field;          // the current field (valid after a seek)
    uint32_t m_bufferOffset = 0;
    uint32_t m_lengthPos = 0;   // where the current field's length would be
    uint32_t m_dataPos = 0;     // where the current field's value starts
    DBR_PARTS* m_parts = nullptr;
    uint16_t m_flags = 0;
    uint8_t* m_buffer = nullptr;
    uint32_t m_bufferSize = 0;
    uint16_t m_number = kDbrNoField;  // the current field
    uint16_t m_storedLength = 0;      // stored length of the field passed last

    // Starts a walk at field 0 of the stored form.
    void Start(const DBW_RECORD& record, DBR_PARTS* parts);
};

// A cursor at field 0 of the stored form over the caller's buffer of a
// write, which is only read: the request's limit is the buffer's end.
DBR_CURSOR DbrWriteCursor(const DBW_RECORD& record, DBR_PARTS* parts, const uint8_t* buffer);

// Size in the caller's form of the field passed last (its m_field and
// m_storedLength).
uint32_t DbrFieldSize(const DBR_CURSOR& cursor);
// Passes over the current field of the stored form (length part only):
// sets m_storedLength, advances both positions and the field number.
bool DbrStepField(DBR_CURSOR* cursor);
// Moves to data field n: restarts at its anchor when it lies behind the
// cursor, then steps. 305 when a field is not in the dictionary.
bool DbrSeekField(DBR_CURSOR* cursor, uint16_t n);
// Copies the current field to the caller's buffer (nothing with
// kDbrMeasureOnly) and advances past it.
bool DbrCopyFieldOut(DBR_CURSOR* cursor);
// Stored length of the current field as the caller's buffer holds it;
// advances the buffer offset past the value. 113 when longer than the maximum.
bool DbrMeasureFieldIn(DBR_CURSOR* cursor, uint16_t* length);
// DbrMeasureFieldIn that also tells where the value's bytes start in the
// buffer.
bool DbrLocateFieldIn(DBR_CURSOR* cursor, uint32_t* valueAt, uint16_t* length);
// Copies the current field from the caller's buffer into both parts
// (fixed for update) and advances past it.
bool DbrCopyFieldIn(DBR_CURSOR* cursor);

// Request flags of the read and write operations.
enum DbrRequestFlags : uint16_t { kDbrRequestMeasure = 1, kDbrRequestAllocate = 2 };
// Gets the caller's buffer for total bytes: with kDbrRequestAllocate a new
// buffer of exactly total bytes (free it with std::free) stored through
// slot, which is then a uint8_t**; else slot is the buffer and size must
// be at least total (108). 101 for allocation with measure-only, 109 when
// memory is short. *buffer receives the buffer to write to.
bool DbrPrepareBuffer(uint16_t requestFlags, uint32_t size, void* slot, uint32_t total, uint8_t** buffer);
