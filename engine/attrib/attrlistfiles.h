// The byte layouts of the attributes store's two plain files, without
// header, little-endian. Their entries are read as the file holds them
// whole; trailing bytes of a last, partial entry are not used.
//
// "Docid.dat", one entry per document part listed:
//   OFFSET  SIZE  MEANING
//   0       4     document number
//   4       4     field id
// Entries ascend by (number, field id).
//
// A sort file, one entry per document:
//   OFFSET  SIZE  MEANING
//   0       4     document number
//   4       4     field id, sub-position 0
//   8       4     order value: the document's rank by the attribute
// Entries ascend by (number, field id).
#pragma once

#include <string>
#include <vector>

#include "common/model/docid.h"
#include "engine/attrib/accessdocattrib.h"

constexpr size_t kDocIdEntrySize = 8;
constexpr size_t kSortEntrySize = 12;

void DecodeDocIdFile(const std::string& bytes, ClDocIdArr* ids);
std::string EncodeDocIdFile(const ClDocIdArr& ids);
void DecodeSortFile(const std::string& bytes, std::vector<ORDER_ART_ID>* entries);
std::string EncodeSortFile(const ORDER_ART_ID_ARR& entries);

// What the checker asks of the files: a whole number of entries, strictly
// ascending (no duplicates); sort entries with sub-position 0. Empty when
// sound, else where and why not ("entry 3: is below the one before").
std::string CheckDocIdFile(const std::string& bytes);
std::string CheckSortFile(const std::string& bytes);
