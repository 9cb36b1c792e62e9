// LB2TreeCtrl: a tree control that knows its items' levels, finds an item
// by its data, moves the caret to the next or previous item at a level,
// and switches its drawing off and on in nestable pairs. The searches are
// LB2TreeLevels ("classlib/ui/lb2treelevels.h") over this control's items.
// GUI thread only.
#pragma once

#include "classlib/ui/lb2treelevels.h"
#include "platform/ui/uitreectrl.h"

class LB2TreeCtrl : public CTreeCtrl {
    DECLARE_DYNCREATE(LB2TreeCtrl)

public:
    LB2TreeCtrl();
    ~LB2TreeCtrl() override;

    // A child tree with style (WS_CHILD added); the extended style has
    // no effect.
    virtual BOOL Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id);
    using CTreeCtrl::Create;

    // Whether item is the caret item.
    BOOL IsSelected(HTREEITEM item) const;
    // 1 for a root item, one more per ancestor; -1 for null.
    int GetItemLevel(HTREEITEM item) const;
    // The first item of the whole tree, or below start and never below
    // stop, whose item data is data (LB2TreeLevels::FindItemWithData).
    HTREEITEM FindItemWithData(DWORD_PTR data) const;
    HTREEITEM FindItemWithData(HTREEITEM start, DWORD_PTR data, HTREEITEM stop) const;
    // Moves the caret to the next or previous item at level (-1: the next
    // or previous visible item); TRUE when another item was selected.
    BOOL SelectNext(int level);
    BOOL SelectPrev(int level);
    // FALSE switches drawing off, TRUE on again; pairs may nest, and
    // drawing comes back at the TRUE that balances the first FALSE.
    void SetTreeRedraw(BOOL redraw);
    int GetRedrawCount() const { return m_redraw.Count(); }

protected:
    HTREEITEM GetNextBottomItem(HTREEITEM item, int level) const;
    HTREEITEM GetNextUpItem(HTREEITEM item, int level) const;
    HTREEITEM GetPrevBottomItem(HTREEITEM item, int level) const;
    HTREEITEM GetPrevUpItem(HTREEITEM item, int level) const;
    BOOL SelectFound(HTREEITEM found);

    DECLARE_MESSAGE_MAP()

private:
    // The control's items as the searches read them.
    class ClNav : public ILB2TreeNav {
    public:
        explicit ClNav(const CTreeCtrl& tree) : m_tree(tree) {}
        HTREEITEM GetNextItem(HTREEITEM item, UINT code) const override { return m_tree.GetNextItem(item, code); }
        BOOL ItemHasChildren(HTREEITEM item) const override { return m_tree.ItemHasChildren(item); }
        DWORD_PTR GetItemData(HTREEITEM item) const override { return m_tree.GetItemData(item); }

    private:
        const CTreeCtrl& m_tree;
    };

    ClNav m_nav{*this};
    LB2TreeRedraw m_redraw;
};
