/*
 * Works out the sort dialog's state image, direction and entry colours without touching a control;
 * SelectRow stores the direction that Take later answers.
 */
#include "common/gui/orvsortrules.h"

int ClOrvSortChoice::GetCurrentStateImage() const
{
    if (!m_pSorts->CanSwitchDir(m_pSorts->GetCurrentIndex()))
        return 3;
    return m_pSorts->IsCurrentAscending() ? 1 : 2;
}

BOOL ClOrvSortChoice::SelectRow(int row)
{
    m_nDirection = m_pSorts->IsAscending(row) ? 0 : 1;
    return m_pSorts->CanSwitchDir(row) ? TRUE : FALSE;
}

BOOL ClOrvSortChoice::Take(int row, LONG_PTR* sort, int* direction) const
{
    if (row < 0)
        return FALSE;
    if (sort)
        *sort = m_pSorts->GetHandle(row);
    if (direction)
        *direction = m_nDirection == 0 ? 1 : 0;
    return TRUE;
}

OrvSortEntryColours OrvSortEntryLook(bool disabled, bool selected)
{
    // Tested before selected, so the selected entry of a disabled combo box still gets the
    // disabled colours.
    if (disabled)
        return {wxSYS_COLOUR_WINDOWTEXT, wxSYS_COLOUR_BTNFACE};
    if (selected)
        return {wxSYS_COLOUR_HIGHLIGHTTEXT, wxSYS_COLOUR_HIGHLIGHT};
    return {wxSYS_COLOUR_WINDOWTEXT, wxSYS_COLOUR_WINDOW};
}
