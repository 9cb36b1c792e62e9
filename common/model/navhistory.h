// The back-and-forward history of a document window.
//
// ClOrvHistory keeps items of one class (derived from ClOrvHistoryItem,
// made by run-time class on demand) with a current index, a mark (the last
// reachable index) and a maximum count; when full, adding drops the oldest
// item. Back and Forward (GetPrevHItem, GetNextHItem) only set a pending
// step; the navigation that follows applies it (AddHItem or Sync), so that
// going back moves within the history instead of adding to it.
//
// The history owns its items. Items above the mark may still be stored:
// they are unreachable and are replaced or deleted later.
#pragma once

#include "platform/framework/collections.h"

class ClOrvHistoryItem : public CObject {
public:
    ClOrvHistoryItem() = default;
    // A new item equal to this one.
    virtual ClOrvHistoryItem* Duplicate() const = 0;
};

class ClOrvHistory {
public:
    // growBy, when not -1, is the growth step of the item array.
    ClOrvHistory(const CRuntimeClass* itemClass, LONG maximum);
    ClOrvHistory(const ClOrvHistory& other, LONG growBy = 50);
    virtual ~ClOrvHistory();
    // Reset, then a copy of other; returns a copy of the result.
    ClOrvHistory operator=(const ClOrvHistory& other);

    // Deletes every item; empty again.
    void Reset();
    // 1 when 0 <= index <= mark.
    int TestHItem(LONG index) const { return index >= 0 && index <= m_mark ? 1 : 0; }
    int OkPrev() const { return m_current > 0 ? 1 : 0; }
    int OkNext() const { return m_current < m_mark ? 1 : 0; }
    // With check: null outside 0..mark. Without: any stored index (null
    // outside the stored items).
    ClOrvHistoryItem* GetHItem(LONG index, BOOL check) const;
    ClOrvHistoryItem* GetCurHItem(BOOL check) const { return GetHItem(m_current, check); }
    // Back and Forward: set the pending step and return the item it leads
    // to; null (no step) when there is none.
    ClOrvHistoryItem* GetPrevHItem();
    ClOrvHistoryItem* GetNextHItem();
    // Applies a pending step.
    void Sync();
    // Applies a pending step (1), or makes a new current item after the
    // current one: 1, or 0 without an item class or when none can be made.
    int AddHItem();
    // Deletes the item at a stored index; the later items move down. The
    // current index and the mark stay.
    void RemoveHItem(LONG index);

    LONG GetCurrent() const { return m_current; }
    LONG GetMark() const { return m_mark; }
    LONG GetPendingStep() const { return m_step; }
    LONG GetMaximum() const { return m_maximum; }
    INT_PTR GetStoredCount() const { return m_items.GetSize(); }
    INT_PTR GetGrowBy() const { return m_items.GetGrowBy(); }

protected:
    // Takes other's state and clones its reachable items (unreachable ones
    // become null entries). The array is emptied without deleting: the
    // callers empty it first.
    void Copy(const ClOrvHistory& other);

private:
    ClOrvHistoryItem* StoredAt(INT_PTR index) const { return static_cast<ClOrvHistoryItem*>(m_items.GetAt(index)); }

    const CRuntimeClass* m_pItemClass;
    LONG m_step = 0;
    LONG m_current = -1;
    LONG m_mark = -1;
    LONG m_maximum;
    CPtrArray m_items;
};
