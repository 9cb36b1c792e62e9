// The level-navigating tree's searches without a window: item levels, the
// search by item data, the next and previous item at a depth, and the
// nestable redraw counter. LB2TreeCtrl runs them over its own items; tests
// run them over items kept without a display.
//
// Levels: a root item is at level 1, each ancestor adds one; null is -1.
//
// The level searches walk the items in document order (pre-order, every
// child whether its parent is expanded or not):
//  - the next item at level after item is looked for first among item's
//    descendants (when level is deeper than item), then after item's
//    subtree: among the next siblings of item and of each of its
//    ancestors, and their subtrees, nearest first; siblings shallower
//    than level are looked at, deeper ones cannot hold it;
//  - the previous item at level before item is looked for among the
//    previous siblings of item and of each ancestor, nearest first, each
//    subtree from its last child backwards; an ancestor at level is the
//    answer when nothing nearer is found (when level is above item's, that
//    ancestor is always it).
#pragma once

#include "platform/ui/uicommctrl.h"

// What the searches read of a tree.
class ILB2TreeNav {
public:
    virtual ~ILB2TreeNav() = default;
    // TVGN_ codes: TVGN_CHILD (of TVI_ROOT: the first root), TVGN_NEXT,
    // TVGN_PREVIOUS, TVGN_PARENT, TVGN_NEXTVISIBLE, TVGN_PREVIOUSVISIBLE.
    virtual HTREEITEM GetNextItem(HTREEITEM item, UINT code) const = 0;
    // Whether the item says it has children (it may have none yet).
    virtual BOOL ItemHasChildren(HTREEITEM item) const = 0;
    virtual DWORD_PTR GetItemData(HTREEITEM item) const = 0;
};

class LB2TreeLevels {
public:
    static int GetItemLevel(const ILB2TreeNav& tree, HTREEITEM item);
    // The first item below start (TVI_ROOT: the whole tree) in pre-order
    // whose data is data, descending only into items that report
    // children and never below stop; null when start is stop.
    static HTREEITEM FindItemWithData(const ILB2TreeNav& tree, HTREEITEM start, DWORD_PTR data, HTREEITEM stop);

    // The next or previous item at level from item (-1: the next or
    // previous visible item), or null.
    static HTREEITEM NextAtLevel(const ILB2TreeNav& tree, HTREEITEM item, int level);
    static HTREEITEM PrevAtLevel(const ILB2TreeNav& tree, HTREEITEM item, int level);

    // The first item at level among item's descendants, in pre-order
    // (item's own level is itemLevel).
    static HTREEITEM NextBottom(const ILB2TreeNav& tree, HTREEITEM item, int itemLevel, int level);
    // The first item at level after item's subtree, climbing from item.
    static HTREEITEM NextUp(const ILB2TreeNav& tree, HTREEITEM item, int level);
    // The last item at level in item's subtree, item itself included,
    // searched from its last child backwards.
    static HTREEITEM PrevBottom(const ILB2TreeNav& tree, HTREEITEM item, int itemLevel, int level);
    // The nearest item at level before item, climbing from item; skip is
    // never the answer (the item the search started from).
    static HTREEITEM PrevUp(const ILB2TreeNav& tree, HTREEITEM item, int level, HTREEITEM skip);
};

// The nestable redraw switch: off at the first of nested "off" calls, on
// again at the "on" that balances them. Each call says what to do.
class LB2TreeRedraw {
public:
    enum Change { kNone, kSwitchOff, kSwitchOn };
    // FALSE counts down and switches off when the count was 0; TRUE counts
    // up and switches on when it was -1.
    Change Set(BOOL redraw)
    {
        if (!redraw)
            return m_nCount-- == 0 ? kSwitchOff : kNone;
        return m_nCount++ == -1 ? kSwitchOn : kNone;
    }
    int Count() const { return m_nCount; }

private:
    int m_nCount = 0;
};
