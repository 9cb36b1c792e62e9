// The order in which a list shows its columns (LVS_EX_HEADERDRAGDROP: the
// user drags a column's header to another place). A column keeps its
// index, by which the owner is asked for its texts and told of clicks,
// wherever it is shown. A column inserted at index i is shown at place i
// (or last); the columns from i on take the next index. No window needed.
#pragma once

#include <vector>

class ClUiColumnOrder {
public:
    int GetCount() const { return static_cast<int>(m_shown.size()); }
    // The place where a new column at index column is shown.
    int Insert(int column);
    // The column shown at place from is shown at place to; the others keep
    // their order. False for a place that is not there.
    bool Move(int from, int to);
    // The column shown at a place, and the place of a column; -1 when
    // there is none.
    int ColumnAt(int place) const;
    int PlaceOf(int column) const;

private:
    std::vector<int> m_shown;  // the column shown at each place
};
