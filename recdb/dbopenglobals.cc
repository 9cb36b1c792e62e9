/*
 * Defines the engine's shared state, starting with no database and no error.
 */
#include "recdb/dbopen.h"

DB_CONTEXT* _db_current = nullptr;
uint16_t _db_error = 0;
