// Test kit for the checker: a base of testdata/schemas/checker.schema
// filled through the engine (people in a group, tagged, listed and
// indexed; a long field of several chunks), with its notable addresses,
// and the engine's own way to change stored bytes for the damage tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recdb/dba.h"

namespace checkertest {

// Record types, sets and keys of checker.schema.
constexpr uint16_t kPerson = 20, kGroup = 21, kTagA = 22, kTagB = 23, kList = 24, kChunk = 25;
constexpr uint16_t kGroups = 0, kTags = 1, kLists = 2;
constexpr uint16_t kById = 0, kBodySet = 1;
// Field numbers of link fields.
constexpr uint16_t kPersonIdKey = 3, kPersonGroups = 4, kGroupById = 2, kGroupChunks = 3, kGroupPeople = 4,
                   kListPeople = 1;
// The long field's value length (several 16-byte chunks).
constexpr uint32_t kBodyLength = 100;

struct Filled {
    dba m_group = 0, m_list = 0, m_tagA = 0, m_tagB = 0;
    std::vector<dba> m_people;  // those left after the deletions
    std::vector<dba> m_chunks;  // in order
};

// Opens the base at dbsPath for writing and fills it: `people` people,
// ids i % 1000 (so ids below people - 1000 are shared), every one in the
// group, its index and the list, every third tagged A and the next B;
// the group's long field; then `deletions` people chosen with seed are
// deleted with their links. Flushes and closes. Empty, or the failure.
std::string Fill(const std::string& dbsPath, uint32_t people, uint32_t deletions, uint32_t seed, Filled* filled);

// Runs the tool program name built beside the tests with args: its exit
// status; -1 when it is not there or did not exit.
int RunToolProgram(const std::string& name, const std::vector<std::string>& args);

// Overwrites bytes of a stored record of the current database at offset.
bool Patch(uint16_t file, dba address, uint32_t offset, const std::vector<uint8_t>& bytes);
// A copy of a stored record of the current database.
std::vector<uint8_t> Read(uint16_t file, dba address);
// The length part's address of a record of the current database.
dba LengthPart(uint16_t file, dba root);
// Offset of link field `field` of record type `type` in the link area.
uint32_t LinkOffset(uint16_t type, uint16_t field);

// Opens the base for writing, runs change (false: it failed), flushes and
// closes. Empty, or the failure.
std::string ChangeBase(const std::string& dbsPath, const std::function<bool()>& change);

}  // namespace checkertest
