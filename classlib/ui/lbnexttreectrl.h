// LBNextTreeCtrl: the level-navigating tree with a look per item (a text
// colour, a font, bold) and plain key notifications for its parent.
//
// Looks. The records are LBNextTreeLooks ("classlib/ui/lbnexttreelooks.h");
// bold is the item's TVIS_BOLD state. The toolkit's tree draws each item
// with its own colour and font; bold makes the item's font weight 700. The
// caret item and a drop-highlighted item keep the control's own highlight
// and font: their records apply again once they are neither.
//
// Keys (TVN_KEYDOWN, reflected): Escape goes to the nearest frame around
// the tree as WM_COMMAND IDCANCEL and answers 1, or answers 0 without a
// frame; every other key goes to the parent as WM_NOTIFY NM_KEYDOWN
// {header, virtual key, flags}, and the parent's answer is the result.
// GUI thread only.
#pragma once

#include "classlib/ui/lb2treectrl.h"
#include "classlib/ui/lbnexttreelooks.h"

class LBNextTreeCtrl : public LB2TreeCtrl {
    DECLARE_DYNCREATE(LBNextTreeCtrl)

public:
    LBNextTreeCtrl();
    ~LBNextTreeCtrl() override;

    void SetItemColor(HTREEITEM item, COLORREF color);
    void SetItemFont(HTREEITEM item, LOGFONT& font);
    void SetItemBold(HTREEITEM item, BOOL bold);
    // -1 for an item without a colour.
    COLORREF GetItemColor(HTREEITEM item) const;
    // TRUE with the item's font when one was set.
    BOOL GetItemFont(HTREEITEM item, LOGFONT* font) const;
    BOOL GetItemBold(HTREEITEM item) const;

    const LBNextTreeLooks& Looks() const { return m_looks; }

protected:
    void ShowItemLook(HTREEITEM item, UINT state) override;
    afx_msg void OnKeyDown(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    LBNextTreeLooks m_looks;
    // The caret item as last shown, shown again without the highlight's
    // look once the caret moves on.
    HTREEITEM m_hShownCaret = nullptr;
};
