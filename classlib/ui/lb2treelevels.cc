/*
 * Searches a tree for items by data or by level, reading it only through ILB2TreeNav and keeping
 * no state. NextAtLevel and PrevAtLevel are the entry points for moving at a level: the Bottom
 * functions descend into a branch, and the Up functions scan siblings and then climb to the parent
 * to scan there. The depth travels along as a number, so it has to change by one with each step up
 * or down.
 */
#include "classlib/ui/lb2treelevels.h"

int LB2TreeLevels::GetItemLevel(const ILB2TreeNav& tree, HTREEITEM item)
{
    if (item == nullptr)
        return -1;
    int level = 1;
    for (HTREEITEM up = tree.GetNextItem(item, TVGN_PARENT); up != nullptr; up = tree.GetNextItem(up, TVGN_PARENT))
        ++level;
    return level;
}

HTREEITEM LB2TreeLevels::FindItemWithData(const ILB2TreeNav& tree, HTREEITEM start, DWORD_PTR data, HTREEITEM stop)
{
    // Checked on entering a branch: the items below stop are passed over, but stop itself can
    // still be found by its parent's loop, and the siblings after it are searched too.
    if (start == stop)
        return nullptr;
    for (HTREEITEM child = tree.GetNextItem(start, TVGN_CHILD); child != nullptr;
         child = tree.GetNextItem(child, TVGN_NEXT)) {
        // An item is tested before its children, so the first match in display order wins. The
        // start item itself is not tested.
        if (tree.GetItemData(child) == data)
            return child;
        if (tree.ItemHasChildren(child)) {
            if (HTREEITEM found = FindItemWithData(tree, child, data, stop))
                return found;
        }
    }
    return nullptr;
}

HTREEITEM LB2TreeLevels::NextBottom(const ILB2TreeNav& tree, HTREEITEM item, int itemLevel, int level)
{
    if (itemLevel >= level)
        return nullptr;
    for (HTREEITEM child = tree.GetNextItem(item, TVGN_CHILD); child != nullptr;
         child = tree.GetNextItem(child, TVGN_NEXT)) {
        if (itemLevel + 1 == level)
            return child;
        if (HTREEITEM found = NextBottom(tree, child, itemLevel + 1, level))
            return found;
    }
    return nullptr;
}

HTREEITEM LB2TreeLevels::NextUp(const ILB2TreeNav& tree, HTREEITEM item, int level)
{
    for (int depth = GetItemLevel(tree, item); item != nullptr;
         item = tree.GetNextItem(item, TVGN_PARENT), --depth) {
        if (level < depth)
            continue;  // siblings this deep cannot hold the level
        // For an item at level 3 without later siblings, the climb reaches its parent at level 2,
        // and the first level 3 child under the parent's later siblings is the result.
        for (HTREEITEM next = tree.GetNextItem(item, TVGN_NEXT); next != nullptr;
             next = tree.GetNextItem(next, TVGN_NEXT)) {
            if (depth == level)
                return next;
            if (HTREEITEM found = NextBottom(tree, next, depth, level))
                return found;
        }
    }
    return nullptr;
}

HTREEITEM LB2TreeLevels::PrevBottom(const ILB2TreeNav& tree, HTREEITEM item, int itemLevel, int level)
{
    if (itemLevel == level)
        return item;
    if (itemLevel > level)
        return nullptr;
    // The last child is found by walking all of them, since the search must run backwards to meet
    // the nearest preceding item first.
    HTREEITEM last = nullptr;
    for (HTREEITEM child = tree.GetNextItem(item, TVGN_CHILD); child != nullptr;
         child = tree.GetNextItem(child, TVGN_NEXT))
        last = child;
    for (HTREEITEM child = last; child != nullptr; child = tree.GetNextItem(child, TVGN_PREVIOUS)) {
        if (HTREEITEM found = PrevBottom(tree, child, itemLevel + 1, level))
            return found;
    }
    return nullptr;
}

HTREEITEM LB2TreeLevels::PrevUp(const ILB2TreeNav& tree, HTREEITEM item, int level, HTREEITEM skip)
{
    for (int depth = GetItemLevel(tree, item); item != nullptr;
         item = tree.GetNextItem(item, TVGN_PARENT), --depth) {
        // An ancestor precedes its descendants, so it is a valid result; skip rules out the item
        // the search began from.
        if (depth == level && item != skip)
            return item;
        if (level < depth)
            continue;
        for (HTREEITEM prev = tree.GetNextItem(item, TVGN_PREVIOUS); prev != nullptr;
             prev = tree.GetNextItem(prev, TVGN_PREVIOUS)) {
            if (HTREEITEM found = PrevBottom(tree, prev, depth, level))
                return found;
        }
    }
    return nullptr;
}

HTREEITEM LB2TreeLevels::NextAtLevel(const ILB2TreeNav& tree, HTREEITEM item, int level)
{
    if (item == nullptr)
        return nullptr;
    if (level == -1)
        return tree.GetNextItem(item, TVGN_NEXTVISIBLE);
    const int depth = GetItemLevel(tree, item);
    // Items below the current one come next in display order, so they are tried before its
    // siblings.
    if (level > depth) {
        if (HTREEITEM found = NextBottom(tree, item, depth, level))
            return found;
    }
    // From level 3 to level 2 the search starts at the parent and gives the parent's next sibling,
    // not the parent.
    return NextUp(tree, level < depth ? tree.GetNextItem(item, TVGN_PARENT) : item, level);
}

HTREEITEM LB2TreeLevels::PrevAtLevel(const ILB2TreeNav& tree, HTREEITEM item, int level)
{
    if (item == nullptr)
        return nullptr;
    if (level == -1)
        return tree.GetNextItem(item, TVGN_PREVIOUSVISIBLE);
    const int depth = GetItemLevel(tree, item);
    // From level 3 to level 2 this gives the parent itself. For a deeper level the item's own
    // children are left out, because they come after it.
    return PrevUp(tree, level >= depth ? item : tree.GetNextItem(item, TVGN_PARENT), level, item);
}
