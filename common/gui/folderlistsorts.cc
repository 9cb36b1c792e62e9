// ClOrvFolderList: the sorts and the column answers.
#include "classlib/services/srvcache.h"
#include "common/gui/folderlist.h"
#include "contracts/tavinterfaces.h"

ClOrvFolderListObjSort* ClOrvFolderList::CurrentSort() const
{
    return m_sorts.GetObjectA(m_hCurrentSort);
}

// A negative index stands for the current sort. The result may be null, which the callers answer
// with FALSE.
ClOrvFolderListObjSort* ClOrvFolderList::SortOrCurrent(int index) const
{
    return index < 0 ? CurrentSort() : static_cast<ClOrvFolderListObjSort*>(m_sorts.At(index));
}

BOOL ClOrvFolderList::IsAscending(int index) const
{
    const auto* sort = index >= 0 ? static_cast<ClOrvFolderListObjSort*>(m_sorts.At(index)) : nullptr;
    return sort ? sort->fAscending() : FALSE;
}

int ClOrvFolderList::SetSort(LONG_PTR handle, BOOL ascending, int item)
{
    ClOrvFolderListObjSort* sort = m_sorts.GetObjectA(handle);
    if (!sort || !m_pList)
        return item;
    // A sort that cannot switch keeps its own direction: asked for FALSE on a fixed ascending
    // sort, direction is still TRUE. A switchable one takes the request, reduced to TRUE or FALSE.
    const BOOL direction = sort->fSwitchDir() ? (ascending ? TRUE : FALSE) : sort->fAscending();
    IUnknown* attribute = nullptr;
    if (FAILED(m_sorts.GetInterface(handle, &attribute)) || !attribute)
        return item;
    if (m_pCache)
        m_pCache->Reset();
    // The item is followed to its new place, the first row's as any other
    // (it is the list's selection mark, the anchor of a Shift+click); a
    // negative item names none.
    if (item >= 0)
        m_pList->SetMark(item);
    m_pList->Sort(static_cast<TavAttr*>(attribute), direction, sort->fMix() != 0);
    // GetInterface added this reference; it is held until Sort has returned.
    attribute->Release();
    // Recorded only past all the early returns, so a refused call leaves the current sort and its
    // direction as they were.
    m_hCurrentSort = handle;
    sort->SetAscending(direction);
    return item >= 0 ? m_pList->GetMark() : item;
}

int ClOrvFolderList::GetCurrentSortIndex() const
{
    for (int i = 0; i < m_sorts.GetCount(); ++i) {
        if (m_sorts.GetHandle(i) == m_hCurrentSort)
            return i;
    }
    return -1;
}

BOOL ClOrvFolderList::IsCurrentAscending() const
{
    const ClOrvFolderListObjSort* sort = CurrentSort();
    return sort ? sort->fAscending() : FALSE;
}

BOOL ClOrvFolderList::CanSwitchDir(int index) const
{
    const ClOrvFolderListObjSort* sort = SortOrCurrent(index);
    return sort ? sort->fSwitchDir() : FALSE;
}

BOOL ClOrvFolderList::IsMixed(int index) const
{
    const ClOrvFolderListObjSort* sort = SortOrCurrent(index);
    return sort ? static_cast<BOOL>(sort->fMix()) : FALSE;
}

LONG_PTR ClOrvFolderList::GetColumnSortHandle(int index) const
{
    // The range is tested here because GetSortIndex answers null outside it, while -1 is the
    // answer that means no sort.
    return index >= 0 && index < m_columns.GetCount() ? m_columns.GetSortIndex(index) : -1;
}
