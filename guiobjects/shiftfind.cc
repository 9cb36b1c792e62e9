// The shift tree's row search over the shared search.
#include "guiobjects/shiftsearch.h"
#include "guiobjects/shifttreemodel.h"

int CNBShiftTreeModel::FindNext(bool stopAtEnd)
{
    CNBShiftSearch& search = CNBShiftSearch::Shared();
    const int count = GetRowCount();
    if (!search.m_hasText || count == 0)
        return kShiftNotFound;
    if (search.m_options & ORV_FIND_FROMSTART) {
        search.m_options &= ~ORV_FIND_FROMSTART;
        SelectRow(GetRow(0, true));
    }
    const bool up = (search.m_options & ORV_FIND_UP) != 0;
    // The current row is never tested: the walk ends when it comes back
    // to it. Without a current row every row is tested once.
    const bool current = m_current >= 0 && m_current < count;
    int index = current ? m_current : (up ? count : -1);
    const int tests = current ? count - 1 : count;
    for (int tested = 0;; ++tested) {
        index += up ? -1 : 1;
        if (index < 0 || index >= count) {
            if (stopAtEnd)
                return kShiftAtEnd;
            index = index < 0 ? count - 1 : 0;
        }
        if (tested == tests)
            return kShiftNotFound;
        CNBShiftRow* row = GetRow(index, true);
        if (row != nullptr && ShiftRowMatches(row->m_text, search.m_text, search.m_options)) {
            if (!IsFullyVisible(index))
                SetTopIndex(index, true);
            SelectRow(row);
            return kShiftFound;
        }
    }
}

int CNBShiftTreeModel::FindText(DWORD options, const char* text)
{
    if (text == nullptr)
        return kShiftNotFound;
    CNBShiftSearch::Shared().Set(text, options);
    return FindNext(false);
}

void CNBShiftTreeModel::RefreshFont()
{
    ResetHeights();
    UpdateScrollBars(true);
    HostInvalidate(nullptr);
}
