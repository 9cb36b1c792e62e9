/*
 * Stores attribute values in a growing array of pointers that owns private copies. Lookups,
 * replacement and deletion by value go through FindItem and so through the item's virtual IsEqual,
 * which makes the id and not the text the identity. Adding looks for an equal item first, then
 * makes room, then duplicates. Bulk deletion is meant to run as EmptyAt for several positions
 * followed by one Defrag, because DeleteItem shifts the later items at once.
 */
#include "common/gui/orvattribitems.h"

#include <algorithm>
#include <new>

#include "classlib/services/msgboxhook.h"

ClOrvAttribListDataItem::ClOrvAttribListDataItem(const ClOrvAttribListDataItem& other)
    : m_strText(other.m_strText), m_dwId(other.m_dwId), m_dwChecked(other.m_dwChecked), m_dwChanged(other.m_dwChanged)
{
}

ClOrvAttribListDataItem& ClOrvAttribListDataItem::operator=(const ClOrvAttribListDataItem& other)
{
    m_strText = other.m_strText;
    m_dwId = other.m_dwId;
    m_dwChecked = other.m_dwChecked;
    m_dwChanged = other.m_dwChanged;
    return *this;
}

BOOL ClOrvAttribListDataItem::IsValid(int report)
{
    if (!m_strText.IsEmpty()) {
        return TRUE;
    }
    if (report) {
        SfcMessageBox(nullptr, "Ошибка: Пустое начение атрибута.", nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
}

void ClOrvAttribListDataItem::Normalization()
{
    m_strText.TrimLeft();
    m_strText.TrimRight();
}

BOOL ClOrvAttribListDataItem::IsEqual(const ClOrvAttribListDataItem* other)
{
    return other != nullptr && other->m_dwId == m_dwId;
}

BOOL ClOrvAttribListDataItem::IsCanDelete()
{
    return TRUE;
}

ClOrvAttribListDataItem& ClOrvAttribListDataItem::Copy(ClOrvAttribListDataItem& other)
{
    *this = other;
    return *this;
}

ClOrvAttribListDataItem* ClOrvAttribListDataItem::Duplicate()
{
    // Creates the base type whatever the dynamic type is, so a derived item with fields of its own
    // has to override this, or the array will hold copies without them.
    return new (std::nothrow) ClOrvAttribListDataItem(*this);
}

int ClArrPtrAttribListDataItems::GrownCapacity(int count, int capacity, int growBy)
{
    int step = growBy;
    if (step == 0) {
        // With growBy 0, a full array of 100 grows by 100 / 8 = 12 to 112, while one of 8 grows by
        // the minimum of 4 to 12.
        step = std::clamp(count / 8, 4, 1024);
    }
    // The second bound guarantees room for one more item even when the step is negative.
    return std::max(capacity + step, count + 1);
}

ClOrvAttribListDataItem* ClArrPtrAttribListDataItems::GetAt(int index) const
{
    return index >= 0 && index < m_nCount ? m_ppData[index] : nullptr;
}

int ClArrPtrAttribListDataItems::AddItem(ClOrvAttribListDataItem* item)
{
    if (item == nullptr) {
        return -1;
    }
    // Looked up before any growth, so adding a value that is already held costs no allocation and
    // leaves its text and check state as they were.
    const int found = FindItem(item);
    if (found >= 0) {
        return found;
    }
    if (m_nCount == m_nCapacity) {
        const int capacity = GrownCapacity(m_nCount, m_nCapacity, m_nGrowBy);
        auto** data = new (std::nothrow) ClOrvAttribListDataItem*[capacity];
        if (data == nullptr) {
            return -1;
        }
        // The old block is given up only after the new one exists, so a failed allocation leaves
        // the array intact.
        std::copy(m_ppData, m_ppData + m_nCount, data);
        delete[] m_ppData;
        m_ppData = data;
        m_nCapacity = capacity;
    }
    ClOrvAttribListDataItem* copy = item->Duplicate();
    if (copy == nullptr) {
        return -1;
    }
    // The count rises only once the copy exists; a failed duplicate may leave a larger capacity
    // but no null slot.
    m_ppData[m_nCount] = copy;
    return m_nCount++;
}

int ClArrPtrAttribListDataItems::FindItem(const ClOrvAttribListDataItem* item) const
{
    if (item == nullptr) {
        return -1;
    }
    for (int i = 0; i < m_nCount; ++i) {
        if (m_ppData[i] != nullptr && m_ppData[i]->IsEqual(item)) {
            return i;
        }
    }
    return -1;
}

int ClArrPtrAttribListDataItems::DeleteItem(int index)
{
    ClOrvAttribListDataItem* item = GetAt(index);
    // A slot emptied by EmptyAt is refused here as well; such slots are closed by Defrag.
    if (item == nullptr || !item->IsCanDelete()) {
        return -1;
    }
    delete item;
    // Later items move down one place, so positions above index that a caller has kept are out of
    // date afterwards.
    std::copy(m_ppData + index + 1, m_ppData + m_nCount, m_ppData + index);
    --m_nCount;
    return index;
}

int ClArrPtrAttribListDataItems::DeleteItem(const ClOrvAttribListDataItem* item)
{
    const int index = FindItem(item);
    return index < 0 ? -1 : DeleteItem(index);
}

int ClArrPtrAttribListDataItems::SetItem(ClOrvAttribListDataItem* item, int index)
{
    ClOrvAttribListDataItem* target = GetAt(index);
    if (item == nullptr || target == nullptr) {
        return -1;
    }
    // Assigns into the existing object, so pointers obtained from GetAt stay valid. The id is
    // copied too, and later searches find the element under the new id.
    target->Copy(*item);
    return index;
}

int ClArrPtrAttribListDataItems::SetItem(const ClOrvAttribListDataItem* oldItem, ClOrvAttribListDataItem* newItem)
{
    const int index = FindItem(oldItem);
    return index < 0 ? -1 : SetItem(newItem, index);
}

void ClArrPtrAttribListDataItems::Copy(const ClArrPtrAttribListDataItems& other)
{
    // Without this test DeleteAll would destroy the source before it was read.
    if (&other == this) {
        return;
    }
    DeleteAll();
    for (int i = 0; i < other.m_nCount; ++i) {
        // AddItem refuses null, so empty slots in the source are dropped here.
        AddItem(other.m_ppData[i]);
    }
}

void ClArrPtrAttribListDataItems::EmptyAt(int index)
{
    if (index >= 0 && index < m_nCount) {
        delete m_ppData[index];
        m_ppData[index] = nullptr;
    }
}

void ClArrPtrAttribListDataItems::Defrag()
{
    // Moves pointers without deleting anything: the removed slots are null and own no item. The
    // capacity stays as it was.
    ClOrvAttribListDataItem** end = std::remove(m_ppData, m_ppData + m_nCount, nullptr);
    m_nCount = static_cast<int>(end - m_ppData);
}

void ClArrPtrAttribListDataItems::DeleteAll()
{
    for (int i = 0; i < m_nCount; ++i) {
        delete m_ppData[i];
    }
    delete[] m_ppData;
    m_ppData = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
}
