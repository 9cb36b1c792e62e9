// Reading and writing index nodes through the page layer. Each call fixes
// the node's page only for its own duration. Codes as recdb/indextree.h.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/indexnode.h"

// Reads and decodes the node at address, expected at level.
[[nodiscard]] uint16_t IdxReadNode(uint16_t file, dba address, uint8_t level, IDX_NODE* node);

// Creates a record near hint holding node; *address receives it.
[[nodiscard]] uint16_t IdxCreateNode(uint16_t file, dba hint, const IDX_NODE& node, dba* address);

// Writes node over the record at *address, resized in place; when its page
// has no room the node moves to a new record near hint, the old one is
// deleted and *address changes.
[[nodiscard]] uint16_t IdxWriteNode(uint16_t file, dba hint, const IDX_NODE& node, dba* address);

// Deletes the node record at address.
[[nodiscard]] uint16_t IdxFreeNode(uint16_t file, dba address);

void IdxNoteMark(int mark);
