// The near window of a query's near group: the positions of its words in
// one document that stand close enough together.
//
// For n words and the distance setting c (at most 12; more counts as 12)
// the window is W = n * (c / 6 + 1) + c - 1, so two words with c = 6 get 9
// and three words with c = 12 get 20; c = 0 gives n - 1. The walk keeps a
// cursor per word and a high mark hi, starting at W:
//   1. Each word's cursor passes every position below hi - W; a word with
//      no position left ends the walk. lo and hi become the least and the
//      greatest position under the cursors (hi never falls).
//   2. When hi - lo > W the words are too far apart: back to 1.
//   3. Otherwise every word's position under its cursor and the ones after
//      it below lo + W are taken, the cursor left on the last one taken;
//      hi grows by one and the walk goes back to 1.
// A group of one word takes all of its positions. lo starts from the
// greatest position there is, and hi and lo + W are computed without
// wrapping, so the walk also ends on positions of 2^31 and above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

uint32_t MorphNearWindow(size_t words, uint32_t distance);

// Appends to out the positions the walk takes from lists (each ascending,
// one per word of the group).
void MorphNearPositions(const std::vector<std::vector<uint32_t>>& lists, uint32_t distance, std::vector<uint32_t>* out);
