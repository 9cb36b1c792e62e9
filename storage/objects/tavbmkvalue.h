// The value records a bookmark's name and position are written with
// (ClTavBmkName and ClTavBmkPos, SetValue): a value list of one value
// (engine/attrib/attrvaluelist.h) whose value is
//
//   name, the one-text form:       OFFSET  SIZE  MEANING
//                                  8       2     n + 1 (the bytes after it)
//                                  10      n     the text
//                                  10 + n  1     its zero
//   name, the bare form:           8       ...   the text and its zero
//   position:                      8       4     n, the position's length
//                                  12      n     the position's bytes
//
// The name's forms are told apart by the count at offset 8: it is the
// one-text form when the count equals the bytes that follow it.
//
// The record comes from the caller and its length field bounds every read:
// the record is size bytes long (at least 4 + its length field when the
// caller knows no more). A record with another count than 1 is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/framework/cstring.h"

// The bytes a value record declares: 4 + its length field.
size_t TavValueRecordSize(const void* record);

// The name the record carries (cut at its first zero or at the record's
// end); false for a record shorter than its header or with another count.
bool TavBmkNameOfValue(const uint8_t* record, size_t size, CString* name);

// The position the record carries, pointing into it; false for a record
// shorter than its header, with another count, or whose position would
// pass the record's end.
bool TavBmkPositionOfValue(const uint8_t* record, size_t size, const uint8_t** bytes, uint32_t* length);
