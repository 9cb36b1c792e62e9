// ClOrvComListCore: sorting with the header's sort mark, moving items in a
// hand-ordered folder, and the list state.
#include "common/gui/orvcomlistcore.h"
#include "common/gui/orvcomlistiface.h"
#include "common/model/orvlistparam.h"

namespace {

// The header's sort marks (the header image list's images).
constexpr int kMarkAscending = 0;
constexpr int kMarkDescending = 1;
constexpr int kMarkFixed = 2;

}  // namespace

// A click on the column already sorted by turns the direction round; another column takes over the
// direction in force. With m_nSortCol 2 and ascending TRUE, a click on 2 sorts descending and a
// click on 3 sorts ascending. A column whose handle is -1 has no sort and only gets the repaint.
void ClOrvComListCore::OnColumnClick(int column)
{
    if (m_pColumns && m_pSorts) {
        const LONG_PTR handle = m_pColumns->GetSortHandle(column);
        if (handle != -1) {
            const BOOL ascending = m_pSorts->IsCurrentAscending();
            SetSortIndex(handle, column == m_nSortCol ? !ascending : ascending);
        }
    }
    m_pView->Repaint();
}

BOOL ClOrvComListCore::SetSortIndex(LONG_PTR handle, BOOL ascending)
{
    if (!m_pColumns || !m_pSorts)
        return FALSE;
    const int column = m_pColumns->FindBySortHandle(handle);
    // The selection mark is a row index, so it is read before the sort moves the rows; SetSort
    // answers the row to put it on afterwards.
    const int mark = m_pView->GetSelectionMark();
    const int moved = m_pSorts->SetSort(handle, ascending, mark);
    UpdateState();
    m_pView->SetSelectionMark(moved);
    const int focused = GetCurItem();
    if (focused >= 0)
        m_pView->EnsureVisible(focused);
    SetSortCol(column);
    return TRUE;
}

// Moves the sort mark to column. Going from 1 to 3 with a switchable ascending sort gives column 1
// the image -1 and column 3 the image 0; a column of -1 only takes the old mark off.
void ClOrvComListCore::SetSortCol(int column)
{
    if (m_nSortCol != -1 && m_nSortCol != column)
        SetColImage(m_nSortCol, -1);
    m_nSortCol = column;
    if (column == -1 || !m_pSorts)
        return;
    int mark = kMarkFixed;
    if (m_pSorts->CanSwitchDir(-1))
        mark = m_pSorts->IsCurrentAscending() ? kMarkAscending : kMarkDescending;
    SetColImage(column, mark);
}

void ClOrvComListCore::UpdateSort(BOOL headerOnly)
{
    if (!m_pSorts || !m_pColumns)
        return;
    const LONG_PTR handle = m_pSorts->GetCurrentSort();
    const BOOL ascending = m_pSorts->IsCurrentAscending();
    if (handle == -1)
        return;
    const int column = m_pColumns->FindBySortHandle(handle);
    // The sort is applied again without a selection mark to follow, so the answer is dropped.
    if (!headerOnly)
        m_pSorts->SetSort(handle, ascending, -1);
    SetSortCol(column);
}

BOOL ClOrvComListCore::IsSwapable(int first, int second)
{
    const int count = m_pView->GetItemCount();
    // Callers may name a row off either end: CanMove(-1) on row 0 asks about row -1 and gets
    // FALSE.
    if (!m_pProvider || first < 0 || second < 0 || first >= count || second >= count)
        return FALSE;
    BOOL movable = FALSE, byOrder = FALSE, mixed = FALSE;
    if (FAILED(m_pProvider->GetSortState(&movable, &byOrder, &mixed)))
        return FALSE;
    const bool firstFolder = m_pProvider->ItemIsFolder(first) != FALSE;
    const bool secondFolder = m_pProvider->ItemIsFolder(second) != FALSE;
    if ((firstFolder || secondFolder) && !movable)
        return FALSE;
    // Two folders pass here at once, two plain items need byOrder, and a folder with an item needs
    // both byOrder and mixed. Where a folder takes part, movable has already been required above.
    return ((firstFolder && secondFolder) || byOrder) && (firstFolder == secondFolder || mixed) ? TRUE : FALSE;
}

void ClOrvComListCore::SwapOrder(int first, int second)
{
    if (!IsSwapable(first, second) || FAILED(m_pProvider->SwapItems(first, second)))
        return;
    m_nRememberedPosition = m_pProvider->GetItemPosition(first);
    SendNotifyMessage(ORV_LN_CHANGED, -1, 0);
}

BOOL ClOrvComListCore::CanMove(int step)
{
    const int focused = GetCurItem();
    return focused >= 0 && IsSwapable(focused, focused + step);
}

HRESULT ClOrvComListCore::GetCurParam(ClOrvListParam* param)
{
    if (!param || !m_pSorts)
        return E_FAIL;
    // param may arrive with flags already set; kIndexBound comes back only when the current sort
    // is found among the handles.
    param->m_dwFlags &= ~(ClOrvListParam::kItemBound | ClOrvListParam::kIndexBound | ClOrvListParam::kSortDirBound);
    const LONG_PTR current = m_pSorts->GetCurrentSort();
    for (int i = 0; current != -1 && i < m_pSorts->GetCount(); ++i) {
        if (m_pSorts->GetHandle(i) == current) {
            param->m_dwIndex = static_cast<DWORD>(i);
            param->m_dwFlags |= ClOrvListParam::kIndexBound;
            break;
        }
    }
    param->m_dwSortDir = m_pSorts->IsCurrentAscending() ? 1 : 0;
    // A negative index, meaning no focused row, is bound all the same; Navigate's cast to int
    // gives the same number back.
    param->m_dwItem = static_cast<DWORD>(GetCurItem());
    param->m_dwFlags |= ClOrvListParam::kSortDirBound | ClOrvListParam::kItemBound;
    return 0;
}

HRESULT ClOrvComListCore::Navigate(ClOrvListParam* param)
{
    if (!param || !m_pSorts)
        return E_FAIL;
    const DWORD flags = param->m_dwFlags;
    LONG_PTR handle = m_pSorts->GetCurrentSort();
    BOOL ascending = m_pSorts->IsCurrentAscending();
    if (flags & ClOrvListParam::kSortDirBound)
        ascending = param->m_dwSortDir != 0 ? TRUE : FALSE;
    if (flags & ClOrvListParam::kIndexBound)
        handle = m_pSorts->GetHandle(static_cast<int>(param->m_dwIndex));
    // A direction alone sorts again by the current handle. The sort comes before the selection, so
    // a row number in param counts in the new order.
    if ((flags & (ClOrvListParam::kIndexBound | ClOrvListParam::kSortDirBound)) && handle != -1)
        SetSortIndex(handle, ascending);
    if (!(flags & ClOrvListParam::kItemBound))
        return 0;
    const int item = static_cast<int>(param->m_dwItem);
    if ((flags & ClOrvListParam::kIndexBound) && handle == -1 && m_pProvider) {
        // No sort of that index: the item names a stable position.
        m_pProvider->SetMarkedPosition(item);
        // The provider turns the marked position into the row to select.
        SelectSingleItem(m_pProvider->GetMarkedItem());
    } else {
        SelectSingleItem(item);
    }
    return 0;
}
