// Set trees: the partners of one link value when it has two or more,
// kept in B-trees of node records (recdb/settreenode.h) in the set's data
// file. Ordered trees sort partners by address (page, then slot; typed
// entries then by type index) and serve links; numbered trees keep the
// order in which partners were placed and count them, and serve numbered
// sets.
//
// Link value: 0 no partner; bit 21 clear the only partner's dba (with its
// type index when typed); bit 21 set the root node's pointer.
//
// Every operation takes the data file of the nodes, whether entries are
// typed, and the path (recdb/settreepath.h). Page-layer errors pass
// unchanged; 201 is an empty path, a path that does not end in a leaf or a
// damaged node; 207 no memory. Whether an entry was found and whether a
// step moved are results, not errors. Each node is fixed only while it is
// read or written.
#pragma once

#include <cstdint>

#include "recdb/dba.h"
#include "recdb/settreenode.h"
#include "recdb/settreepath.h"

// -1, 0 or 1: (d, type) against an entry, by address and then, typed, type index.
int DbtCompareEntry(dba d, uint8_t type, dba entryDba, uint8_t entryType, bool typed);

// A tree's first node: a two-entry leaf in the order given, placed at the
// start of the file (the second partner of a link value).
bool DbtMakePair(uint16_t file, bool typed, DBT_ENTRY first, DBT_ENTRY second, dba* root);

// --- Ordered trees.
// Found: the path ends at the entry (*foundType its type index). Not found:
// the path ends at the last smaller entry, index -1 when there is none.
bool DbtSearch(uint16_t file, bool typed, dba root, DBT_ENTRY sought, DBT_PATH* path, bool* found,
               uint8_t* foundType);
bool DbtFirst(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry);
bool DbtLast(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry);
// *moved false at the end, where the path is left empty.
bool DbtNext(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved);
bool DbtPrev(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved);
// Inserts after the path of a failed DbtSearch. *newRoot is 0 when the root
// stayed, else the new root pointer. The path is used up.
bool DbtInsert(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY entry, dba* newRoot);
// Removes the entry the path ends at. *changed tells whether the link value
// changed; *value is then the new one: a root pointer, or the remaining
// single partner with its type index. The path is used up.
bool DbtDelete(uint16_t file, bool typed, DBT_PATH* path, bool* changed, DBT_ENTRY* value);
// Deletes every node of the tree a link value names (nothing for a single partner).
bool DbtFreeTree(uint16_t file, bool typed, uint32_t linkValue);

// --- Numbered trees (positions count from 1).
bool DbtNumFirst(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry);
bool DbtNumLast(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY* entry);
bool DbtNumNext(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved);
bool DbtNumPrev(uint16_t file, bool typed, DBT_PATH* path, DBT_ENTRY* entry, bool* moved);
// The n-th entry; *found false when the tree has fewer than n.
bool DbtNumSeek(uint16_t file, bool typed, dba root, uint32_t n, DBT_PATH* path, DBT_ENTRY* entry, bool* found);
// The first entry with address d (type index not compared), scanning in order.
bool DbtNumFind(uint16_t file, bool typed, dba root, dba d, DBT_PATH* path, uint32_t* position, uint8_t* type,
                bool* found);
bool DbtNumCount(uint16_t file, bool typed, dba root, uint32_t* count);
// Inserts after the path's index in its deepest level (index -1: first).
bool DbtNumInsert(uint16_t file, bool typed, dba root, DBT_PATH* path, DBT_ENTRY entry, dba* newRoot);
bool DbtNumDelete(uint16_t file, bool typed, DBT_PATH* path, bool* changed, DBT_ENTRY* value);
bool DbtNumFreeTree(uint16_t file, bool typed, uint32_t linkValue);
