// Numbered sets: a record (the source, side flag clear) keeps its partners
// in the order they were placed and reaches them by position (from 1);
// each partner keeps the source in its ordinary link back. Results and
// `_db_error` as for links (recdb/dbl.h); a change whose back link fails
// is undone before the error returns, the partner going back to its old
// position.
#pragma once

#include <cstdint>

#include "recdb/dblblock.h"

// As DblOpen; 206 with the side flag set.
void DblOpenSet(CLBC* block);
void DblCloseSet(CLBC* block);
// Moves by mode: 1 next, 2 previous, 3 first, 4 last, 7 the block's
// position, 8 the target. 1 positioned (m_position set), 0 none.
uint16_t DblFindSet(CLBC* block, uint16_t mode);
// Opens the (closed) block and finds by mode 7 or 8 only (else 200).
uint16_t DblFindNumberSet(CLBC* block, uint16_t mode);
// Places the target: 1 after the current, 2 before it, 3 first, 4 last, 7
// at the block's position (its predecessor must exist: 205). 1 or 0.
uint16_t DblInsertSet(CLBC* block, uint16_t mode);
// Removes a partner: 1 after the current, 2 before it, 3 first, 4 last, 5
// the current, 7 at the block's position. 1, 0, 10 or an error code.
uint16_t DblDeleteSet(CLBC* block, uint16_t mode);
// Removes every partner (the block open). 1, 10 or an error code.
uint16_t DblDeleteAllSet(CLBC* block);
// Takes the record out of every numbered set `set` that holds it (as
// found through its back link); 0, 10 (a holder of a user type has no
// relation left) or an error code.
uint16_t DblLeaveNumberedSets(uint16_t type, dba address, uint16_t set);
