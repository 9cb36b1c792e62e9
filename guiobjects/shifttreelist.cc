/*
 * Keeps the one process-wide list in a function-local static, built on first use, and removes
 * entries by comparing pointers.
 */
#include "guiobjects/shifttreelist.h"

#include "guiobjects/shifttreemodel.h"

CNBShiftTreeList& CNBShiftTreeList::Live()
{
    static CNBShiftTreeList live;
    return live;
}

void CNBShiftTreeList::Remove(CNBShiftTreeModel* tree)
{
    for (int i = 0; i < m_trees.GetCount(); ++i) {
        if (m_trees.GetAt(i) == tree) {
            m_trees.RemoveAt(i);
            return;
        }
    }
}
