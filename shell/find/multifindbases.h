// The bases a multi-base search runs on: for each ticked leaf of the tree,
// its attribute's base with the find object and the name attribute of the
// base's "FindAttributes" section and the attribute's search source, the
// base's storage opened first. A base whose storage cannot be opened or
// that lacks one of the three objects is left out.
#pragma once

#include <vector>

#include "shell/find/multifindsearch.h"

struct SMultiFindItem;

std::vector<SMultiFindBase> MultiFindTakeBases(const std::vector<SMultiFindItem*>& leaves);
