/*
 * Keeps a list of owned items with a current position and a last reachable one. Moving back or
 * forward only notes a step and returns the target; the next AddHItem applies that step instead of
 * making an item. Without a pending step, AddHItem creates an item after the current one and cuts
 * off the forward part.
 */
#include "common/model/navhistory.h"

ClOrvHistory::ClOrvHistory(const CRuntimeClass* itemClass, LONG maximum) : m_pItemClass(itemClass), m_maximum(maximum)
{
    // The array stays empty; the maximum serves as its growth step.
    if (maximum != -1)
        m_items.SetSize(0, maximum);
}

ClOrvHistory::ClOrvHistory(const ClOrvHistory& other, LONG growBy)
    : m_pItemClass(other.m_pItemClass), m_maximum(other.m_maximum)
{
    if (growBy != -1)
        m_items.SetSize(0, growBy);
    Copy(other);
}

ClOrvHistory::~ClOrvHistory()
{
    Reset();
}

ClOrvHistory ClOrvHistory::operator=(const ClOrvHistory& other)
{
    if (this != &other) {
        Reset();
        Copy(other);
    }
    // The result is a separate history with its own duplicated items, which the caller's temporary
    // deletes again.
    return ClOrvHistory(*this, 50);
}

void ClOrvHistory::Copy(const ClOrvHistory& other)
{
    m_step = other.m_step;
    m_current = other.m_current;
    m_mark = other.m_mark;
    m_maximum = other.m_maximum;
    m_pItemClass = other.m_pItemClass;
    m_items.SetSize(0);
    for (INT_PTR i = 0; i < other.m_items.GetSize(); ++i) {
        ClOrvHistoryItem* item = other.StoredAt(i);
        // Unreachable items become null entries so that indexes still match: with mark 1 and three
        // stored items, entry 2 is null.
        m_items.Add(item && i <= other.m_mark ? item->Duplicate() : nullptr);
    }
}

void ClOrvHistory::Reset()
{
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
        delete StoredAt(i);
    m_items.SetSize(0);
    m_step = 0;
    m_current = -1;
    m_mark = -1;
}

ClOrvHistoryItem* ClOrvHistory::GetHItem(LONG index, BOOL check) const
{
    if (check && !TestHItem(index))
        return nullptr;
    if (index < 0 || index >= m_items.GetSize())
        return nullptr;
    return StoredAt(index);
}

ClOrvHistoryItem* ClOrvHistory::GetPrevHItem()
{
    if (m_current <= 0)
        return nullptr;
    // The position itself does not move, so asking twice before Sync gives the same item.
    m_step = -1;
    return GetHItem(m_current - 1, TRUE);
}

ClOrvHistoryItem* ClOrvHistory::GetNextHItem()
{
    if (m_current >= m_mark)
        return nullptr;
    m_step = 1;
    return GetHItem(m_current + 1, TRUE);
}

void ClOrvHistory::Sync()
{
    m_current += m_step;
    m_step = 0;
}

int ClOrvHistory::AddHItem()
{
    if (m_step) {
        Sync();
        return 1;
    }
    if (!m_pItemClass)
        return 0;
    CObject* made = m_pItemClass->CreateObject();
    auto* item = dynamic_cast<ClOrvHistoryItem*>(made);
    if (!item) {
        delete made;
        return 0;
    }
    // Moved only once an item exists, so a failed creation leaves the history unchanged.
    ++m_current;
    // With items 0 to 4 and current 2, the new item replaces entry 3 and the mark becomes 3; entry
    // 4 stays stored but out of reach.
    if (m_current < m_items.GetSize()) {
        // The forward part beyond the new item becomes unreachable.
        delete StoredAt(m_current);
        m_items.SetAt(m_current, item);
    } else {
        if (m_items.GetSize() > 0 && m_items.GetSize() >= m_maximum) {
            // Dropping the oldest shifts the rest down, so the index follows: with a maximum of 3
            // and three items, 3 goes back to 2, where Add puts the new one.
            RemoveHItem(0);
            --m_current;
        }
        m_items.Add(item);
    }
    m_mark = m_current;
    return 1;
}

void ClOrvHistory::RemoveHItem(LONG index)
{
    if (index < 0 || index >= m_items.GetSize())
        return;
    // Items above the mark are owned too: deleting them here keeps them
    // from leaking once their entry is gone.
    delete StoredAt(index);
    m_items.RemoveAt(index);
}
