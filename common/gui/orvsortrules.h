// The sort dialog's rules without a window (ClOrvSortChoice), over the
// list's sorts (OrvIListSorts, the caller's): the state image of the
// current sort's row, the direction index a chosen row starts with and
// whether its direction can be chosen, and the result of OK; and the
// colours of the direction combo box's entries.
//
// Direction index 0 is "по возрастанию" (ascending), 1 "по убыванию"; OK
// answers direction 1 for index 0 and 0 for index 1.
#pragma once

#include <wx/settings.h>

#include "common/gui/folderlistiface.h"

class ClOrvSortChoice {
public:
    explicit ClOrvSortChoice(OrvIListSorts* sorts) : m_pSorts(sorts) {}

    // The current sort's state image: 1 when it has a direction and the
    // current direction is not 0, 2 when it is 0, 3 when it has none.
    int GetCurrentStateImage() const;
    // A row chosen: its direction index (0 when its sort is ascending);
    // TRUE when its direction can be chosen.
    BOOL SelectRow(int row);
    int GetDirectionIndex() const { return m_nDirection; }
    void SetDirectionIndex(int index) { m_nDirection = index; }
    // OK over the selected row (negative: none): FALSE, nothing answered,
    // without one; else the row's sort handle and the direction, each
    // where its pointer is given.
    BOOL Take(int row, LONG_PTR* sort, int* direction) const;

private:
    OrvIListSorts* m_pSorts;
    int m_nDirection = 0;
};

// The text and background colours of a drawn direction entry: disabled
// in window text on button face, selected in highlight text on highlight,
// others in window text on the window colour.
struct OrvSortEntryColours {
    wxSystemColour m_text;
    wxSystemColour m_background;
};
OrvSortEntryColours OrvSortEntryLook(bool disabled, bool selected);
