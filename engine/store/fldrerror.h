// Errors of the folder-tree stores: module 7000, level 3, each code with a
// Russian text from the group's table (codes 7001 to 7470; a few share a
// text). Every folder store and the stores built on it report through
// these, or record (code, 7000, level 3, FldrGetErrorMess(code)) directly.
#pragma once

#include <cstdint>

class DB_DATA_BASE;

constexpr uint16_t kFldrErrorModule = 7000;
// The codes several stores share.
constexpr uint16_t kFldrNotOpenDb = 7026;   // the store's database is not open
constexpr uint16_t kFldrGlossOpen = 7461;   // a document's glossary cannot be opened
constexpr uint16_t kFldrBadTitle = 7041;    // the title (root) name is not to be trusted
constexpr uint16_t kFldrEmptyStore = 7042;  // the store's database is empty
// The record database's answer to a value another record holds in a
// unique index, which the folder stores' indexes tell apart.
constexpr uint16_t kDuplicateKey = 411;

// Records code with the given text, or the table's text when text is null;
// answers what SetError answers (0 for code 0 and while errors are
// ignored: nothing is recorded then).
uint16_t FldrSetErrorCode(uint16_t code, const char* text);
// The table's text of code; "Неопознанная ошибка" for any other code.
const char* FldrGetErrorMess(uint16_t code);
// Clears the whole error chain; the database is not looked at.
void FldrCleareError(DB_DATA_BASE* database);
