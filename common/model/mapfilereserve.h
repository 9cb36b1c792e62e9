// The reservation of address space: one large range held back early so
// that later mappings find room, and given back when memory runs short.
//
// While a range is reserved, operator new's memory-shortage handler gives
// it back and lets the allocation try again; with none reserved it passes
// the shortage to the handler that was installed before, or fails the
// allocation (std::bad_alloc, or null from the nothrow form). Only operator
// new consults the handler: malloc fails without it.
#pragma once

#include "platform/win/types.h"

// reserve not 0: reserves, without committing, the first of 0x70000000,
// 0x60000000, 0x4E800000, 0x40000000 and 0x30000000 bytes that the host
// grants, unless a range is held already. reserve 0: gives the range back.
// 1 when a range is held (reserve) or none is (release) afterwards, else 0.
int OvcMapReserveVirtualSpace(int reserve);

// Whether a range is held.
bool OvcIsVirtualSpaceReserved();
