// The checker of a compiled word index: "Morph.voc" and the five index
// files of a folder (engine/wordindex/morphfiles.h), read whole into memory.
//
// What it checks:
// - "Morph.voc": the whole block table there, block ends ascending and
//   inside the word data, the filler at offset 0, every entry decodable
//   inside its block (header and zero byte inside, shared count not above
//   the previous word's, under 256 bytes), each word in the block of its
//   first two bytes, words in byte-wise order, nothing after the last
//   block, and every id but the filler's in "Morph.wrd";
// - "Morph.wrd": its size as its counts say, ids strictly ascending, each
//   list inside "Morph.dls";
// - "Morph.di1": whole entries, strictly ascending by (document, field),
//   ends ascending and inside "Morph.crd";
// - "Morph.di2": its header, a shift below 32, an index array covering
//   "Morph.crd", and for every block the documents it names around the
//   block's document, as the reader's search needs them;
// - "Morph.dls" and "Morph.crd": each list ascending, each block inside a
//   document, decodable within it into ascending positions.
#pragma once

#include <string>
#include <vector>

// Checks the word index in folder (a host path); appends one line per
// problem, "FILE: WHAT". True when nothing was found wrong.
bool ClCheckWordIndex(const std::string& folder, std::vector<std::string>* problems);
