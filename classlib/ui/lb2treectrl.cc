/*
 * Connects the level searches to a live tree control. Each search reads the control's items
 * through m_nav, and SelectNext and SelectPrev pass the item found to SelectFound, which moves the
 * caret. The protected getters expose the single downward and upward steps of those searches for a
 * given item.
 */
#include "classlib/ui/lb2treectrl.h"

IMPLEMENT_DYNCREATE(LB2TreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(LB2TreeCtrl, CTreeCtrl)
END_MESSAGE_MAP()

LB2TreeCtrl::LB2TreeCtrl() = default;

LB2TreeCtrl::~LB2TreeCtrl() = default;

BOOL LB2TreeCtrl::Create(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id)
{
    return CTreeCtrl::Create(style | WS_CHILD, rect, parent, id);
}

BOOL LB2TreeCtrl::IsSelected(HTREEITEM item) const
{
    return item != nullptr && GetSelectedItem() == item ? TRUE : FALSE;
}

int LB2TreeCtrl::GetItemLevel(HTREEITEM item) const
{
    return LB2TreeLevels::GetItemLevel(m_nav, item);
}

HTREEITEM LB2TreeCtrl::FindItemWithData(DWORD_PTR data) const
{
    // A null stop equals no item reached from the root, so no branch is left out.
    return FindItemWithData(TVI_ROOT, data, nullptr);
}

HTREEITEM LB2TreeCtrl::FindItemWithData(HTREEITEM start, DWORD_PTR data, HTREEITEM stop) const
{
    return LB2TreeLevels::FindItemWithData(m_nav, start, data, stop);
}

BOOL LB2TreeCtrl::SelectFound(HTREEITEM found)
{
    // Staying on the caret item counts as no move, so callers can loop until FALSE.
    if (found == nullptr || found == GetSelectedItem())
        return FALSE;
    return SelectItem(found);
}

BOOL LB2TreeCtrl::SelectNext(int level)
{
    return SelectFound(LB2TreeLevels::NextAtLevel(m_nav, GetSelectedItem(), level));
}

BOOL LB2TreeCtrl::SelectPrev(int level)
{
    return SelectFound(LB2TreeLevels::PrevAtLevel(m_nav, GetSelectedItem(), level));
}

void LB2TreeCtrl::SetTreeRedraw(BOOL redraw)
{
    // Only the outermost calls of nested pairs send a message; kNone covers those in between.
    switch (m_redraw.Set(redraw)) {
    case LB2TreeRedraw::kSwitchOff:
        SendMessage(WM_SETREDRAW, FALSE, 0);
        break;
    case LB2TreeRedraw::kSwitchOn:
        SendMessage(WM_SETREDRAW, TRUE, 0);
        break;
    case LB2TreeRedraw::kNone:
        break;
    }
}

HTREEITEM LB2TreeCtrl::GetNextBottomItem(HTREEITEM item, int level) const
{
    return LB2TreeLevels::NextBottom(m_nav, item, GetItemLevel(item), level);
}

HTREEITEM LB2TreeCtrl::GetNextUpItem(HTREEITEM item, int level) const
{
    return LB2TreeLevels::NextUp(m_nav, item, level);
}

HTREEITEM LB2TreeCtrl::GetPrevBottomItem(HTREEITEM item, int level) const
{
    // Gives item itself when it already is at level, unlike GetNextBottomItem, which gives null.
    return LB2TreeLevels::PrevBottom(m_nav, item, GetItemLevel(item), level);
}

HTREEITEM LB2TreeCtrl::GetPrevUpItem(HTREEITEM item, int level) const
{
    // The last argument keeps item from being returned as its own predecessor.
    return LB2TreeLevels::PrevUp(m_nav, item, level, item);
}
