// The attribute value list's rules over its values and a selection, with
// no window: what a click on a check box ticks, and which value is
// selected after deleting. The list control asks the list view which items
// are selected and applies the answers.
#pragma once

#include <vector>

#include "common/gui/orvattribitems.h"

// selected[i]: whether list position i is selected (missing = not).
using OrvAttrSelection = std::vector<bool>;

// Every selected value gets the opposite of the value at index; the
// positions whose state was set. Nothing for a missing value.
std::vector<int> OrvAttrSetCheckedSelected(ClArrPtrAttribListDataItems& items, const OrvAttrSelection& selected,
                                           int index);

// A click on the check box at index: a selected value sets the whole
// selection (as above), an unselected one toggles alone.
std::vector<int> OrvAttrBoxClick(ClArrPtrAttribListDataItems& items, const OrvAttrSelection& selected, int index);

// After deleting the value at position: the value now there, or the last;
// -1 when none are left.
int OrvAttrSelectionAfterDelete(int position, int count);

// Deletes every selected value that may be deleted (places emptied first,
// then compacted, so no position is read after its value went). The number
// deleted; *newSelection gets the position to select, -1 with none.
int OrvAttrDeleteSelected(ClArrPtrAttribListDataItems& items, const OrvAttrSelection& selected, int* newSelection);
