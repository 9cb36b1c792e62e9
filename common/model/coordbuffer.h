// The unpackers' output buffer: a caller's malloc() buffer of coordinates,
// kept while its capacity suffices, else replaced by one whose capacity is
// the needed count rounded up to a multiple of 1024 elements.
#pragma once

#include "platform/win/types.h"

// Makes room for needed coordinates in *buffer, whose capacity is
// *capacity (0 when capacity is null: the buffer is then neither reused
// nor freed). A replaced buffer is freed only after its successor exists,
// and the new capacity is reported through capacity when given. False,
// with nothing changed, when memory is short.
bool CoordReserveBuffer(DWORD needed, DWORD** buffer, DWORD* capacity);
