// ClInqTreeRules: what the search window's inquiry tree lists and what its
// selection and Delete key ask of the search document, without a window
// (the tree control works on its items alone; ClNfInqTreeView shows it).
//
// Levels: 1 the root, the first base of the inquiry's storage (item data
// the base entry, images 0 and 1); 2 the inquiry items in order (item data
// the item, images 0 and 1); 3 the names of an item's sub-conditions
// (image 2, text colour kInqConditionColour, no item data). An item is
// bold and expanded while it has sub-conditions.
//
// Filling picks the item to select: a counter rises for every
// sub-condition of an item whose default flag is clear, and an item whose
// sub-condition is listed while the counter equals 1 becomes the choice (a
// later one replaces an earlier); without one, the first item. So the one
// condition the user entered is shown, and with several the tree keeps to
// the first item. GUI thread only.
#pragma once

#include "classlib/ui/lbnexttreectrl.h"

class ClFindPaneDoc;
class TInquiryItem;
class TSInquiry;

// 0x00BBGGRR: red 0x00, green 0x40, blue 0x80.
constexpr COLORREF kInqConditionColour = 0x804000;

class ClInqTreeRules {
public:
    explicit ClInqTreeRules(LBNextTreeCtrl& tree) : m_tree(tree) {}

    // Lists the inquiry in the empty tree, creating each item's form
    // (EnsureItemForm) after listing it, expands the root and selects the
    // chosen item; that item, or null when nothing was listed (no inquiry,
    // no storage or no base). doc may be null.
    HTREEITEM Fill(TSInquiry* inquiry, ClFindPaneDoc* doc);
    // A new selection: an item shows its form; a sub-condition shows its
    // item's form and selects its 0-based position; the root and null do nothing.
    void OnSelChanged(HTREEITEM item, ClFindPaneDoc* doc);
    // Delete on the selection: the root clears all and is not handled; an
    // item deletes its whole condition (0), a sub-condition its 1-based
    // position; then the selection is handled again. TRUE when handled.
    BOOL OnDeleteKey(ClFindPaneDoc* doc);
    // Brings the sub-condition children of an inquiry item (type 11) in
    // step with the names of its dump: equal texts stay, different ones
    // change, missing children are added and surplus ones deleted, with
    // drawing off while anything changes. Always 0.
    int UpdateItem(TInquiryItem* item);

    // 1 for a root, 2 for its children, 3 below; 0 for null.
    int Level(HTREEITEM item) const;
    // The tree item whose data is item, or null.
    HTREEITEM FindItem(const TInquiryItem* item) const;

private:
    HTREEITEM InsertCondition(HTREEITEM parent, LPCSTR name);
    // The position of item among its siblings, from 0; -1 when it is not there.
    int SiblingIndex(HTREEITEM item) const;

    LBNextTreeCtrl& m_tree;
};
