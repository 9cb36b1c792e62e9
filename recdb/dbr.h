// Record access: whole records and chosen fields of the current database
// (`_db_current`) read, written, created and deleted, and two questions
// about a record's links. Every operation sets `_db_error` to 0 on entry
// and to an engine code on failure, fixes only the pages it needs and
// releases them before it returns, also after a failure.
//
// Record types below 20 are system types: created only while the database
// has no system record (117), never deleted here (118).
//
// The caller's buffer holds the data fields in the caller's form (see
// recdb/fieldcursor.h). With request flag kDbrRequestAllocate the buffer
// argument of a read is a uint8_t** that receives a buffer of exactly the
// data's size, which the caller frees with std::free; a read that fails
// after allocating frees it again and stores null there.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/fieldcursor.h"
#include "recdb/recordrequest.h"

constexpr uint16_t kDbrFirstUserType = 20;
// Delete mode: disconnect every link first.
constexpr uint16_t kDbrDisconnect = 1;

// Reads all data fields in field order. The result is the data's total
// size in the caller's form (clamped to 0xFFFF), also when a later step
// failed; 0 when the record could not be reached.
uint16_t DbrReadRecord(uint16_t type, dba address, uint16_t flags, uint16_t size, void* buffer);
// Reads the fields the request names, in processing order; each entry's
// buffer offset tells where its value lies. Result as for DbrReadRecord.
uint16_t DbrReadFields(DBR_LRB* request, uint16_t flags, uint16_t size, void* buffer);
// Reads fields `fields[0..count)` of the record (data or link fields, in
// any order) into buffer, each in the caller's form without transfer
// flags, field i's value at offsets[i]: the stored values a key is built
// from. Parts on the root's page are read under the root's fix. False with
// the codes of DbrReadFields (108 when size is too small).
bool DbrReadStoredFields(uint16_t type, dba address, const uint16_t* fields, uint32_t count, uint8_t* buffer,
                         uint32_t size, uint32_t* offsets);
// Writes all data fields from the buffer, in field order.
void DbrWriteRecord(uint16_t type, dba address, uint16_t flags, const uint8_t* buffer);
// Writes the fields the request names; their values lie in the buffer
// packed in entry order.
void DbrWriteFields(DBR_LRB* request, uint16_t flags, const uint8_t* buffer);
// A new record: all links 0, variable fields empty, fixed fields zero.
// 0 on failure, with nothing of it left behind.
dba DbrCreateRecord(uint16_t type);
// Deletes the record; with kDbrDisconnect its links are disconnected
// first, otherwise a record with a non-null link is refused (119). A
// successful delete may leave warning 10 from the disconnection.
void DbrDeleteRecord(uint16_t type, dba address, uint16_t mode);
// One link field alone, as DbrReadFields and DbrWriteFields move it for a
// request of that field, without the request: its stored bytes (MaxLength
// of them) copied to or from buffer. The read answers their number (0 on
// failure; 108 when size is smaller); a field that is not one of the
// record's links is refused with 103.
uint16_t DbrReadLink(uint16_t type, dba address, uint16_t field, uint16_t size, uint8_t* buffer);
void DbrWriteLink(uint16_t type, dba address, uint16_t field, const uint8_t* buffer);
// DbrWriteLink when the field is null (all its bytes 0), in one access of
// the record; *written says whether it was. False on failure (108 when the
// field is longer than size).
bool DbrWriteNullLink(uint16_t type, dba address, uint16_t field, uint16_t size, const uint8_t* buffer,
                      bool* written);
// The number of counted link fields whose value is not 0.
uint16_t DbrCheckRelations(uint16_t type, dba address);
// Is link field `field` the record's only relation? 0 when flag is 0 and
// the field is null; else 2 when another byte of the link area is not 0,
// 1 when none is.
uint16_t DbrCheckUnicRelvm(uint16_t type, dba address, uint16_t field, uint16_t flag);

// Test hook: the next DbrCreateRecord fails at step `step` (1 before any
// record of it is made, 2 after all of them are made) with page error 1,
// as a failing page would; 0 disarms.
void TestDbrFailCreate(uint32_t step);
