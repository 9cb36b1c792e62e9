// The list of live shift-tree windows, shared by the process.
//
// Every shift tree joins the process list (Live) when it is made and leaves
// it first thing when it is destroyed, so a walk over the list (the shared
// font's refresh) never reaches a destroyed window. The list never owns or
// deletes a window. GUI thread only: there are no locks.
//
// Storage starts with room for 8 and grows to capacity * 3 / 2 + 2 entries;
// removal keeps the others in the order they joined.
#pragma once

#include "common/model/tfarray.h"

class CNBShiftTreeModel;

class CNBShiftTreeList {
public:
    static CNBShiftTreeList& Live();

    void Add(CNBShiftTreeModel* tree) { m_trees.Add(tree); }
    // Takes out the first entry of tree; a tree not in the list changes nothing.
    void Remove(CNBShiftTreeModel* tree);

    int GetCount() const { return m_trees.GetCount(); }
    int GetCapacity() const { return m_trees.GetCapacity(); }
    CNBShiftTreeModel* GetAt(int index) const { return m_trees.GetAt(index); }

private:
    TFArray<CNBShiftTreeModel> m_trees{false};
};
