// Errors of the attributes store, the attribute definitions and the
// definition reader: module 8000, level 3, each code with a fixed text
// that the storage objects show to the user.
#pragma once

#include <cstdint>

class DB_DATA_BASE;

constexpr uint16_t kAttrErrorModule = 8000;

// The table's text of the code (taken as 16 bits); "Неопознанная ошибка"
// for any other.
const char* AttrGetErrorMess(uint16_t code);
// Records code with the given text, or the table's text when text is null;
// answers what SetError answers (0 for code 0 and while errors are ignored).
uint16_t AttrSetErrorCode(uint16_t code, const char* text);
// Clears the whole error chain; the database is not looked at.
void AttrCleareError(DB_DATA_BASE* database);
