// The near groups of a query for the coordinate search, three levels deep:
// FULL_REF_BOOK_ID_ARR3 holds pointers to near groups, a near group
// (FULL_REF_BOOK_ID_ARR_PTR) pointers to query words, and a query word
// (FULL_REF_BOOK_ID_ARR) the ids of its forms. The arrays own nothing:
// whoever builds the levels deletes them.
#pragma once

#include "engine/store/refbookid.h"
#include "platform/framework/carray.h"

class FULL_REF_BOOK_ID_ARR_PTR : public CArray<FULL_REF_BOOK_ID_ARR*, FULL_REF_BOOK_ID_ARR*> {};
class FULL_REF_BOOK_ID_ARR3 : public CArray<FULL_REF_BOOK_ID_ARR_PTR*, FULL_REF_BOOK_ID_ARR_PTR*> {};
