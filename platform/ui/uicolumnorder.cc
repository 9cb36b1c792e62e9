/*
 * Keeps m_shown a permutation of 0 to count - 1, so every column has exactly one place. Insert
 * renumbers before adding, and Move only reorders.
 */
#include "platform/ui/uicolumnorder.h"

#include <algorithm>

int ClUiColumnOrder::Insert(int column)
{
    // With {2, 0, 1} shown, inserting column 1 renumbers to {3, 0, 2} and then gives {3, 1, 0, 2}.
    column = std::clamp(column, 0, GetCount());
    for (int& shown : m_shown)
        if (shown >= column)
            ++shown;
    const int place = std::min(column, GetCount());
    m_shown.insert(m_shown.begin() + place, column);
    return place;
}

bool ClUiColumnOrder::Move(int from, int to)
{
    if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount())
        return false;
    const int column = m_shown[static_cast<size_t>(from)];
    m_shown.erase(m_shown.begin() + from);
    // to counts places after the removal: moving 0 to 2 in {0, 1, 2, 3} gives {1, 2, 0, 3}.
    m_shown.insert(m_shown.begin() + to, column);
    return true;
}

int ClUiColumnOrder::ColumnAt(int place) const
{
    return place >= 0 && place < GetCount() ? m_shown[static_cast<size_t>(place)] : -1;
}

int ClUiColumnOrder::PlaceOf(int column) const
{
    const auto found = std::find(m_shown.begin(), m_shown.end(), column);
    return found != m_shown.end() ? static_cast<int>(found - m_shown.begin()) : -1;
}
