// The engine's process-wide state: the current database and the error of
// the last engine operation. Used from the engine's thread only, unlocked.
#pragma once

#include <cstdint>

#include "recdb/dbopenerrors.h"

struct DB_CONTEXT;

// The database every engine operation works on; null when none is current.
extern DB_CONTEXT* _db_current;
// The outcome of the last engine operation (a DB_ENGINE_ERROR), 0 for success.
extern uint16_t _db_error;
