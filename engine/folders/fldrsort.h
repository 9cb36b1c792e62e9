// Comparing and sorting folders of a folder store by name, date or order
// number. A sort reads every folder's key first and then orders the keys,
// so a folder whose key cannot be read stops the sort before anything
// moves. The sort mode is process-wide, as the comparison slot reads it:
// it is set for the length of one sort and 0 (order numbers) otherwise.
// GUI thread only; sorts do not nest.
#pragma once

#include <cstdint>

#include "common/model/coord.h"

class ACCESS_FOLDER;

enum FLDR_SORT_MODE : int32_t { FLDR_SORT_ORDER = 0, FLDR_SORT_NAME = 1, FLDR_SORT_DATE = 2 };

// The mode of the running sort; FLDR_SORT_ORDER outside a sort.
FLDR_SORT_MODE FldrSortMode();

// a against b by the current mode: names case-insensitively, dates and
// order numbers as signed 32-bit values; negative, 0 or positive. The
// caller checks that the store is open.
int FldrCompareFolders(ACCESS_FOLDER* store, uint32_t a, uint32_t b);

// Sorts folders in place: type 1 by name; type 2 by date when the store
// keeps dates; otherwise by order number when it keeps them, else by name.
// True when sorted by name or date; false when sorted by order number and
// when a key could not be read (the error then stays on the chain and the
// array is unchanged), so callers test the chain.
bool FldrSortFolders(ACCESS_FOLDER* store, DBA_ARRAY* folders, int type);
