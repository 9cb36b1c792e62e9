/*
 * Applies ticking and deleting to the value array from a snapshot of the selection, without asking
 * a window. A box click goes either to the whole selection or to the one value, and both paths
 * return the positions they set. Deleting empties places, compacts the array, then picks the next
 * selection from the shortened count.
 */
#include "common/gui/orvattrlistrules.h"

namespace {

bool IsSelected(const OrvAttrSelection& selected, int index)
{
    return index >= 0 && index < static_cast<int>(selected.size()) && selected[index];
}

}  // namespace

std::vector<int> OrvAttrSetCheckedSelected(ClArrPtrAttribListDataItems& items, const OrvAttrSelection& selected,
                                           int index)
{
    std::vector<int> set;
    const ClOrvAttribListDataItem* clicked = items.GetAt(index);
    if (clicked == nullptr) {
        return set;
    }
    // Worked out before the loop, because the clicked value may itself be selected and change
    // there. A clicked 1 gives 0 for the whole selection, whatever the others held.
    const DWORD value = clicked->m_dwChecked ? 0 : 1;
    for (int i = 0; i < items.GetSize(); ++i) {
        if (IsSelected(selected, i) && items.GetAt(i) != nullptr) {
            items.GetAt(i)->m_dwChecked = value;
            set.push_back(i);
        }
    }
    return set;
}

std::vector<int> OrvAttrBoxClick(ClArrPtrAttribListDataItems& items, const OrvAttrSelection& selected, int index)
{
    if (IsSelected(selected, index)) {
        return OrvAttrSetCheckedSelected(items, selected, index);
    }
    ClOrvAttribListDataItem* item = items.GetAt(index);
    if (item == nullptr) {
        return {};
    }
    item->m_dwChecked = item->m_dwChecked ? 0 : 1;
    return {index};
}

int OrvAttrSelectionAfterDelete(int position, int count)
{
    if (count <= 0) {
        return -1;
    }
    // With 4 values left, position 2 stays 2, while position 4 falls back to 3.
    return position < count ? position : count - 1;
}

int OrvAttrDeleteSelected(ClArrPtrAttribListDataItems& items, const OrvAttrSelection& selected, int* newSelection)
{
    int deleted = 0;
    int lastDeleted = -1;
    for (int i = 0; i < items.GetSize(); ++i) {
        ClOrvAttribListDataItem* item = items.GetAt(i);
        if (IsSelected(selected, i) && item != nullptr && item->IsCanDelete()) {
            items.EmptyAt(i);
            lastDeleted = i;
            ++deleted;
        }
    }
    items.Defrag();
    *newSelection = deleted == 0 ? -1 : OrvAttrSelectionAfterDelete(lastDeleted, items.GetSize());
    return deleted;
}
