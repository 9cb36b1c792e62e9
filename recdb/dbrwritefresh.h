// The short way of a field write into a record whose variable-length
// fields are still empty up to the last field written, as a new record's
// are until its first write: every field's stored position then follows
// from the dictionary alone, no stored length has to be walked, and the
// data part only grows, so its bytes move in one pass from the end with
// nothing kept aside.
//
// It takes a request of data fields alone, in ascending field order, into
// a record in no index of a key the request touches (so no key moves). Any
// other request, or any doubt before the first change (a field not in the
// dictionary, a stored length that is not 0, parts that do not agree with
// the dictionary, a failed page fix), leaves it to the general write with
// nothing changed and `_db_error` 0: the general write then meets every
// error at its own step. Once it writes, the stored record, the request's
// entries (positions, old lengths, changes, the chain) and the pages it
// changes, in their order, are those the general write gives.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/dictionaryrecord.h"
#include "recdb/recordparts.h"
#include "recdb/recordrequest.h"

enum class DbrFreshWrite { kWritten, kFailed, kNotFresh };

// Writes the request's fields from buffer (the caller's form, packed in
// entry order) into the record of root `address`, held in parts with its
// length part fixed. kFailed leaves the error in `_db_error`; the caller
// releases the parts in every case.
DbrFreshWrite DbrWriteFreshFields(dba address, DBR_LRB* request, DBR_PARTS* parts, const DBW_RECORD& record,
                                  const uint8_t* buffer);

// Test hooks: whether writes may take the short way (they may, from the
// start), and how many took it since the last reset.
void TestDbrUseFreshWrites(bool use);
uint32_t TestDbrFreshWrites();
void TestDbrResetFreshWrites();
